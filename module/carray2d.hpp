#pragma once

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>

#include <algorithm>
#include <cstddef>

// An Array of shape {rows, columns} from a row-major block of elements: a copy of them, or
// a writable view of the caller's memory that nothing owns (its base object is None), so
// the block must outlive the result.
template <class T>
Array arrayFromCArray2D(const T* data, const size_t& rows, const size_t& columns, bool copy)
{
    if (copy) {
        pybind11::array_t<T> copied({rows, columns});
        std::copy_n(data, rows * columns, static_cast<T*>(copied.pybind11::array::mutable_data()));
        return Array(copied);
    }
    return Array(pybind11::array(pybind11::dtype::of<T>(), {rows, columns}, data, pybind11::none()));
}

extern template Array arrayFromCArray2D<int>(const int*, const size_t&, const size_t&, bool);
