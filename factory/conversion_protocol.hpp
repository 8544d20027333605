#pragma once

// What the conversion tests share: the values of their sources, the conversion of one block
// of elements, the copy of nested rows, and the checks of element count and sharing.

#include "factory/readable_elements.hpp"
#include "module/block_arrays.hpp"
#include "module/value_checks.hpp"

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

namespace factory_tests {

// The values of every source of a dimension, whatever its kind, row by row.
constexpr int sourceValues1D[2] = {0, 1};
constexpr int sourceValues2D[2][3] = {{0, 1, 0}, {1, 0, 1}};
constexpr int sourceValues3D[2][3][4] = {{{0, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}},
                                         {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 0, 1, 0}}};

// Assigns `values` element by element to a source of the same extents (a C array, a
// std::array or a sized std::vector, nested or not), converting each to the element type.
// The destination is a forwarding reference so that std::vector<bool>'s element proxies work.
template <class Destination, class Values>
void assignElements(Destination&& destination, const Values& values)
{
    if constexpr (std::is_arithmetic_v<Values>) {
        destination = values;
    } else {
        for (size_t i = 0; i < std::size(values); ++i) {
            assignElements(destination[i], values[i]);
        }
    }
}

// Copies the rows of a nested source one at a time, row r to element position r * columns
// of `destination`; each row is copied with its own elements.
template <class Rows, class T>
void copyRows(const Rows& rows, size_t columns, T* destination)
{
    for (size_t row = 0; row < std::size(rows); ++row) {
        std::copy(std::begin(rows[row]), std::end(rows[row]), destination + row * columns);
    }
}

template <class Planes, class T>
void copyPlanes(const Planes& planes, size_t rows, size_t columns, T* destination)
{
    for (size_t plane = 0; plane < std::size(planes); ++plane) {
        copyRows(planes[plane], columns, destination + plane * rows * columns);
    }
}

inline void requireCount1D(const Array& array, size_t expected)
{
    if (array.size() != expected) {
        throw pybind11::value_error("expected " + std::to_string(expected) + " items, but got "
                                    + std::to_string(array.size()));
    }
}

inline void requireCount(const Array& array, size_t expected)
{
    if (array.size() != expected) {
        throw pybind11::value_error("wrong array size");
    }
}

// The array's first element in memory, for an array whose count has been checked.
template <class T>
T firstElement(Array& array)
{
    return readableElements<T>(array, 1, "")[0];
}

// Whether the array's first element shows the value just written into the source's first
// element.
template <class T>
bool seesSourceWrite(Array& array, T writtenValue)
{
    return matchesExpected(firstElement<T>(array), writtenValue);
}

constexpr const char* copySeesWriteMessage = "did not expected modification of array";

// A copy must not see the write into its source, an array over the source must.
inline void requireSharingAsAsked(bool seesWrite, bool copy, const char* copySeesWrite = copySeesWriteMessage)
{
    if (copy && seesWrite) {
        throw pybind11::value_error(copySeesWrite);
    }
    if (!copy && !seesWrite) {
        throw pybind11::value_error("expected shared data, hence modification of both carray and array");
    }
}

}  // namespace factory_tests
