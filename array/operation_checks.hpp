#pragma once

// What the assignment and arithmetic tests share: arrays of literal values, and the check of
// an array after the operation.

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <vector>

namespace array_tests {

// A new NumPy array that holds a copy of `values`.
template <class T>
pybind11::array_t<T> numpyCopyOf(const std::vector<T>& values)
{
    return pybind11::array_t<T>(static_cast<pybind11::ssize_t>(values.size()), values.data());
}

template <class T>
Array arrayOfValues(const std::vector<T>& values)
{
    return Array(numpyCopyOf(values));
}

// `expected` is a scalar that every element must equal, or an array of the expected values.
template <class Expected>
void expectResult(const Array& result, const Expected& expected)
{
    if (result != expected) {
        throw pybind11::value_error("did not get the expected result");
    }
}

}  // namespace array_tests
