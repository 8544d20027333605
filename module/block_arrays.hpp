#pragma once

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>

#include <algorithm>
#include <vector>

// A new array of `shape` holding a copy of the row-major block at `data`, or a writable
// view of the block itself that nothing owns (base None), so that the block must outlive it.
// The view writes into the block, hence a pointer to modifiable elements.
template <class T>
Array arrayFromBlock(T* data, const std::vector<pybind11::ssize_t>& shape, bool copy)
{
    if (copy) {
        pybind11::array_t<T> copied(shape);
        std::copy_n(data, copied.size(), copied.mutable_data());
        return Array(copied);
    }
    return Array(pybind11::array(pybind11::dtype::of<T>(), shape, data, pybind11::none()));
}
