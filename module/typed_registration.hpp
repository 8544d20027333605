#pragma once

#include "module/element_types.hpp"

#include <pybind11/pybind11.h>

#include <string>

template <class T>
struct ElementType {
    using type = T;
};

// A typed test family as defineTypedTest takes it: given an element type, the instance of
// the function template for that type.
#define TEST_FAMILY(function) [](auto element) { return &function<typename decltype(element)::type>; }

template <class... T, class Family>
void defineTypedTestOver(TypeList<T...>, pybind11::module_& module, const std::string& baseName, Family family)
{
    (module.def((baseName + "_" + dataTypeName<T>()).c_str(), family(ElementType<T>{})), ...);
}

// Binds the family's instance for each type of List, in the list's order, under the base
// name, "_" and the type's name.
template <class List, class Family>
void defineTypedTest(pybind11::module_& module, const std::string& baseName, Family family)
{
    defineTypedTestOver(List{}, module, baseName, family);
}
