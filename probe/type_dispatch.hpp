#pragma once

#include "module/element_types.hpp"
#include "module/typed_registration.hpp"

#include <pybind11/pybind11.h>

#include <string>
#include <type_traits>

// Calls visit(ElementType<T>{}) for the type T of the list whose name is `typeName`, and
// returns what it returns (None for a visitor that returns nothing).
template <class... T, class Visit>
pybind11::object visitTypeNamed(TypeList<T...>, const std::string& typeName, Visit visit)
{
    pybind11::object result = pybind11::none();
    bool found = false;
    const auto tryType = [&](auto element) {
        if (found || dataTypeName<typename decltype(element)::type>() != typeName) {
            return;
        }
        found = true;
        if constexpr (std::is_void_v<decltype(visit(element))>) {
            visit(element);
        } else {
            result = visit(element);
        }
    };
    (tryType(ElementType<T>{}), ...);
    if (!found) {
        throw pybind11::value_error("no element type named '" + typeName + "'");
    }
    return result;
}
