#pragma once

// The check that comes before a test reads an array's elements as a block of values of T
// starting at its data pointer, as the factory tests read the arrays they make.

#include "module/element_types.hpp"

#include <core_shared/array.hpp>

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

// Refuses with `prefix` and the fault an array whose size() elements are not values of T
// lying one after another, aligned for T, from its data pointer: reading them so would
// read other memory or misaligned values. `scattered` names the fault of an array that is
// contiguous in neither order.
template <class T>
void requireElementBlock(const Array& array, const std::string& prefix,
                         const std::string& scattered = "elements do not lie one after another in memory")
{
    if (!array.hasDataOfType<T>()) {
        throw pybind11::value_error(prefix + "elements are not of type " + dataTypeName<T>());
    }
    if (!array.isContiguous()) {
        throw pybind11::value_error(prefix + scattered);
    }
    if (reinterpret_cast<std::uintptr_t>(array.pyArray().data()) % alignof(T) != 0) {
        throw pybind11::value_error(prefix + "elements are not aligned for " + dataTypeName<T>());
    }
}
