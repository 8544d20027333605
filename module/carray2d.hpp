#pragma once

#include "module/block_arrays.hpp"

#include <core_shared/array.hpp>

#include <cstddef>

// An Array of shape {rows, columns} from a row-major block of elements: a copy of them, or
// a writable view of the caller's memory that nothing owns (its base object is None), so
// the block must outlive the result.
template <class T>
Array arrayFromCArray2D(T* data, const size_t& rows, const size_t& columns, bool copy)
{
    return arrayFromBlock(data, {static_cast<pybind11::ssize_t>(rows), static_cast<pybind11::ssize_t>(columns)}, copy);
}

extern template Array arrayFromCArray2D<int>(int*, const size_t&, const size_t&, bool);
