// zeros, ones, empty and full: new NumPy arrays of the given shape, contiguous in C or
// Fortran memory order, with their byte strides computed here.

#include "element_types.hpp"

#include <core_shared/arrayfactory.hpp>

#include <algorithm>
#include <stdexcept>

namespace {

// Computes strides for a contiguous layout by walking the axes last to first for 'C' and first to
// last for 'F'. Each stride is itemsize times the extents of the axes walked before it. For shape
// {2, 3} with itemsize 8, 'C' gives {24, 8} and 'F' gives {8, 16}.
std::vector<pybind11::ssize_t> contiguousByteStrides(const std::vector<size_t>& shape, char order, size_t itemsize)
{
    // Any other order is refused before anything is allocated.
    if (order != 'C' && order != 'F') {
        throw std::invalid_argument(std::string("unknown memory order '") + order + "': expected 'C' or 'F'");
    }
    std::vector<pybind11::ssize_t> strides(shape.size());
    auto stride = static_cast<pybind11::ssize_t>(itemsize);
    for (size_t step = 0; step < shape.size(); ++step) {
        const size_t axis = order == 'C' ? shape.size() - 1 - step : step;
        strides[axis] = stride;
        // An extent of 0 counts as 1, so axes walked later keep nonzero strides; the array holds
        // no elements either way.
        stride *= static_cast<pybind11::ssize_t>(std::max<size_t>(shape[axis], 1));
    }
    return strides;
}

template <class T>
pybind11::array uninitialised(const std::vector<size_t>& shape, char order)
{
    const std::vector<pybind11::ssize_t> extents(shape.begin(), shape.end());
    // The elements are left as allocated, unfilled.
    return pybind11::array(pybind11::dtype::of<T>(), extents, contiguousByteStrides(shape, order, sizeof(T)));
}

template <class T>
Array filledWith(const std::vector<size_t>& shape, T value, char order)
{
    pybind11::array array = uninitialised<T>(shape, order);
    // array.size() counts elements, so every element of the contiguous buffer is written, in
    // either order.
    std::fill_n(static_cast<T*>(array.mutable_data()), array.size(), value);
    return Array(array);
}

}  // namespace

namespace arrayfactory {

template <class T>
Array zeros(const std::vector<size_t>& shape, char order)
{
    return filledWith<T>(shape, T(0), order);
}

template <class T>
Array ones(const std::vector<size_t>& shape, char order)
{
    return filledWith<T>(shape, T(1), order);
}

template <class T>
Array empty(const std::vector<size_t>& shape, char order)
{
    return Array(uninitialised<T>(shape, order));
}

template <class T>
Array full(const std::vector<size_t>& shape, T value, char order)
{
    return filledWith<T>(shape, value, order);
}

// Instantiates the four factories for bool and each numeric element type.
#define INSTANTIATE(T)                                                  \
    template Array zeros<T>(const std::vector<size_t>&, char);          \
    template Array ones<T>(const std::vector<size_t>&, char);           \
    template Array empty<T>(const std::vector<size_t>&, char);          \
    template Array full<T>(const std::vector<size_t>&, T, char);
CORE_FOR_EACH_ELEMENT_TYPE(INSTANTIATE)
#undef INSTANTIATE

}  // namespace arrayfactory
