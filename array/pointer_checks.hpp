#pragma once

// What the data pointer tests make sure of before they write or print both elements of their
// two-element array through the pointer, which they check nothing of otherwise.

#include "module/element_memory.hpp"
#include "module/element_types.hpp"

#include <core_shared/array.hpp>

#include <pybind11/pybind11.h>

namespace array_tests {

// Only what would go wrong is refused: a null pointer, one that does not address two elements
// of T within the array's memory, or one misaligned for T; and, where they are read, bytes
// that no bool holds. Whatever the array's element type or layout, two elements of T within
// its memory are written and read without harm: the tests do not depend on the pointer
// operations checking the element type.
template <class T>
void requireTwoElementsBehind(const Array& array, const T* pointer, bool read)
{
    constexpr size_t count = 2;
    if (pointer == nullptr) {
        throw pybind11::value_error("pointer of data should not have been null");
    }
    if (!ElementMemory(array.pyArray()).holds(pointer, count)) {
        throw pybind11::value_error("pointer of data should have addressed 2 elements of the array");
    }
    if (!alignedFor(pointer)) {
        throw pybind11::value_error("pointer of data should have been aligned for " + dataTypeName<T>());
    }
    if (read && !loadableAs(pointer, count)) {
        throw pybind11::value_error("pointer of data should have addressed 2 values of type " + dataTypeName<T>());
    }
}

}  // namespace array_tests
