#pragma once

// What a replacement asks of an array to decide whether its fault applies to it, read from
// the NumPy array itself, so that the answer never depends on the functions being replaced.

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>

namespace planted {

// True when the array holds elements of T (same kind and width as NumPy's dtype of T).
template <class T>
bool holds(const Array& array)
{
    const pybind11::array elements = array.pyArray();
    if (!elements) {
        return false;
    }
    const pybind11::dtype wanted = pybind11::dtype::of<T>();
    return elements.dtype().kind() == wanted.kind() && elements.itemsize() == wanted.itemsize();
}

inline bool holdsText(const Array& array)
{
    const pybind11::array elements = array.pyArray();
    return elements && (elements.dtype().kind() == 'S' || elements.dtype().kind() == 'U');
}

inline bool hasFlag(const Array& array, int flag)
{
    const pybind11::array elements = array.pyArray();
    return elements && (elements.flags() & flag) != 0;
}

}  // namespace planted
