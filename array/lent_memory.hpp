#pragma once

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>

// An Array over `count` elements of the caller's own memory: with None as base object NumPy
// neither copies nor owns the memory, which must outlive the array.
// GCC cannot tell that None is never a NumPy array, and warns of reading None's array flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
template <class T>
Array arrayOverLentMemory(T* elements, pybind11::ssize_t count)
{
    return Array(pybind11::array(pybind11::dtype::of<T>(), count, elements, pybind11::none()));
}
#pragma GCC diagnostic pop
