#pragma once

// What a test makes sure of before it reads an array's elements through the data pointer:
// that they are of the type it reads them as, that they lie in one block where it reads more
// than the first one, and that the pointer is there and aligned for that type. Otherwise the
// reads would leave the array's memory or load misaligned values.

#include "module/element_types.hpp"

#include <core_shared/array.hpp>

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

namespace factory_tests {

// `failure` begins the message, such as "zeros C-order: "; it may be empty.
template <class T>
void requireElementsOfType(const Array& array, const std::string& failure)
{
    if (!array.hasDataOfType<T>()) {
        throw pybind11::value_error(failure + "elements are not of type " + dataTypeName<T>());
    }
}

inline void requireElementsInOneBlock(const Array& array, const std::string& failure)
{
    if (!array.isContiguous()) {
        throw pybind11::value_error(failure + "elements are not contiguous");
    }
}

// The data pointer, which a library may fail to give, or give misaligned for T.
template <class T>
T* dataPointerOf(Array& array, const std::string& failure)
{
    T* const elements = array.getPointerOfModifiableDataFast<T>();
    if (elements == nullptr) {
        throw pybind11::value_error(failure + "no pointer to the elements");
    }
    if (reinterpret_cast<std::uintptr_t>(elements) % alignof(T) != 0) {
        throw pybind11::value_error(failure + "elements are not aligned for " + dataTypeName<T>());
    }
    return elements;
}

// The elements in storage order, for an array whose size the caller has checked.
template <class T>
const T* readableElements(Array& array, const std::string& failure)
{
    requireElementsOfType<T>(array, failure);
    requireElementsInOneBlock(array, failure);
    return dataPointerOf<T>(array, failure);
}

}  // namespace factory_tests
