#pragma once

// What a test makes sure of before it reads elements through the data pointer: only what
// would make the reads go wrong. The pointer must be there, aligned for the type it reads the
// elements as, and the elements it reads must lie within the array's memory and, read as
// bool, hold 0 or 1. The element type and the layout are the tests' to judge: elements of
// another type are read as T, as the tests read them.

#include "module/element_memory.hpp"
#include "module/element_types.hpp"

#include <core_shared/array.hpp>

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>

namespace factory_tests {

// Why the `count` elements of T from the element `from` places after `elements`, the array's
// data pointer, cannot be read; empty when they can.
template <class T>
std::string whyUnreadable(const Array& array, const T* elements, size_t from, size_t count)
{
    if (elements == nullptr) {
        return "no pointer to the elements";
    }
    // `from` and `count` stay within the few elements a test reads: their sum cannot overflow.
    if (from + count > ElementMemory(array.pyArray()).elementsFrom(elements)) {
        return "elements of " + dataTypeName<T>() + " read from the data pointer would leave the array's memory";
    }
    if (!alignedFor(elements)) {
        return "elements are not aligned for " + dataTypeName<T>();
    }
    if (!loadableAs(elements + from, count)) {
        return "elements hold bytes that are no " + dataTypeName<T>() + " values";
    }
    return "";
}

// The data pointer, from which `count` elements of T are read. `failure` begins the message
// when they cannot be, such as "uniformFromStep failed: "; it may be empty.
template <class T>
const T* readableElements(Array& array, size_t count, const std::string& failure)
{
    const T* const elements = array.getPointerOfModifiableDataFast<T>();
    const std::string problem = whyUnreadable(array, elements, 0, count);
    if (!problem.empty()) {
        throw pybind11::value_error(failure + problem);
    }
    return elements;
}

// The element `index` places after `elements`, the array's data pointer, for a test that reads
// its elements one at a time: each read is refused only when it cannot be made, with
// `failure` at the beginning of the message.
template <class T>
T elementAt(const Array& array, const T* elements, size_t index, const std::string& failure)
{
    const std::string problem = whyUnreadable(array, elements, index, 1);
    if (!problem.empty()) {
        throw pybind11::value_error(failure + problem);
    }
    return elements[index];
}

}  // namespace factory_tests
