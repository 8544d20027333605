#pragma once

// The typed two-dimensional accessors of an Array, checked element by element against the
// array's flat index.

#include "module/value_checks.hpp"

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>

#include <string>
#include <vector>

namespace array_tests {

template <class T>
void getAccessorOfReadOnlyData();
template <class T>
void getAccessorOfModifiableData();

namespace detail {

inline std::string shapeText(const std::vector<size_t>& shape)
{
    std::string text = "(";
    for (size_t axis = 0; axis < shape.size(); ++axis) {
        text += (axis == 0 ? "" : ", ") + std::to_string(shape[axis]);
    }
    return text + ")";
}

}  // namespace detail

// Visits the elements of a two-dimensional array in row order and requires that the accessor
// reads at (i, j) the value that `expected` holds at the flat index of {i, j}. The array must
// have the shape that `expected` was laid out in, and the accessor the same extents, and each
// flat index must lie among the expected values: nothing is read outside its bounds.
template <class T>
void requireAccessorAgreesWithFlatIndex(const Array& array, const pybind11::detail::unchecked_reference<T, 2>& accessor,
                                        const std::vector<T>& expected, const std::vector<size_t>& layoutShape)
{
    if (array.shape() != layoutShape) {
        throw pybind11::value_error("the array has shape " + detail::shapeText(array.shape()) + ", not the "
                                    + detail::shapeText(layoutShape) + " of its values");
    }
    const std::vector<size_t> accessorShape{static_cast<size_t>(accessor.shape(0)),
                                            static_cast<size_t>(accessor.shape(1))};
    if (accessorShape != layoutShape) {
        throw pybind11::value_error("the accessor has shape " + detail::shapeText(accessorShape) + ", not the "
                                    + detail::shapeText(layoutShape) + " of the array");
    }
    for (size_t i = 0; i < array.shape()[0]; ++i) {
        for (size_t j = 0; j < array.shape()[1]; ++j) {
            const size_t flat = array.getFlatIndex({i, j});
            if (flat >= expected.size()) {
                throw pybind11::value_error("flat index " + std::to_string(flat) + " of (" + std::to_string(i) + ","
                                            + std::to_string(j) + ") lies outside the "
                                            + std::to_string(expected.size()) + " values");
            }
            const T e = expected[flat];
            const T a = accessor(i, j);
            if (!matchesExpected(a, e)) {
                throw pybind11::value_error("data(" + std::to_string(i) + "," + std::to_string(j) + ")=" + valueText(a)
                                            + " != expected[" + std::to_string(flat) + "]=" + valueText(e));
            }
        }
    }
}

}  // namespace array_tests
