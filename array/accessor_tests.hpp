#pragma once

// The typed two-dimensional accessors of an Array, checked element by element against the
// array's flat index.

#include "module/element_memory.hpp"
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

// The extent of the array's shape along `axis`, read afresh on each call as the loop bounds
// are; a shape of fewer than two extents has none to read.
inline size_t extentOf(const Array& array, size_t axis)
{
    const std::vector<size_t> shape = array.shape();
    if (shape.size() < 2) {
        throw pybind11::value_error("the array has shape " + shapeText(shape) + ", not two dimensions");
    }
    return shape[axis];
}

}  // namespace detail

// Visits the elements of a two-dimensional array in row order, within the extents of the
// array's shape, and requires that the accessor reads at (i, j) the value that `expected`
// holds at the flat index of {i, j}. Only what would read outside memory is refused before
// that comparison: a shape without two extents, a flat index past the expected values, and an
// element of the accessor outside `accessed`, the NumPy array whose memory it must read.
// Whatever else the layout, the comparison decides.
template <class T>
void requireAccessorAgreesWithFlatIndex(const Array& array, const pybind11::detail::unchecked_reference<T, 2>& accessor,
                                        const std::vector<T>& expected, const pybind11::array& accessed)
{
    const ElementMemory memory(accessed);
    for (size_t i = 0; i < detail::extentOf(array, 0); ++i) {
        for (size_t j = 0; j < detail::extentOf(array, 1); ++j) {
            const size_t flat = array.getFlatIndex({i, j});
            if (flat >= expected.size()) {
                throw pybind11::value_error("flat index " + std::to_string(flat) + " of (" + std::to_string(i) + ","
                                            + std::to_string(j) + ") lies outside the "
                                            + std::to_string(expected.size()) + " values");
            }
            const auto row = static_cast<pybind11::ssize_t>(i);
            const auto column = static_cast<pybind11::ssize_t>(j);
            const T* element = accessor.data(row, column);
            if (!memory.holds(element, 1)) {
                throw pybind11::value_error("data(" + std::to_string(i) + "," + std::to_string(j)
                                            + ") lies outside the elements of the array");
            }
            const T e = expected[flat];
            const T a = accessor(row, column);
            if (!matchesExpected(a, e)) {
                throw pybind11::value_error("data(" + std::to_string(i) + "," + std::to_string(j) + ")=" + valueText(a)
                                            + " != expected[" + std::to_string(flat) + "]=" + valueText(e));
            }
        }
    }
}

}  // namespace array_tests
