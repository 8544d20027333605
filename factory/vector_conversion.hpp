#pragma once

// Conversion of std::vector data into Arrays. Only a flat vector of numbers holds its
// elements as one block that an array can view; a std::vector<bool> packs its elements as
// bits and every row of a nested vector has a block of its own, so those are copied, and
// sharing them is refused. The sources are taken as modifiable, as a shared array writes
// into them.

#include "factory/conversion_protocol.hpp"

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>
#include <type_traits>
#include <vector>

namespace factory_tests {

template <class T>
Array arrayFromVector(std::vector<T>& source, bool copy)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (!copy) {
            throw pybind11::attribute_error("Cannot share memory for std::vector<bool>, use int8_t or copy=true.");
        }
        // The bits go through a buffer of bytes, 1 and 0, into an array of unsigned bytes.
        const std::vector<unsigned char> bytes(source.begin(), source.end());
        return Array(pybind11::array_t<unsigned char>(static_cast<pybind11::ssize_t>(bytes.size()), bytes.data()));
    } else {
        return arrayFromBlock<T>(source.data(), {static_cast<pybind11::ssize_t>(source.size())}, copy);
    }
}

namespace detail {

// Nested rows are copied to the positions that the extents of the first row and plane give,
// so a ragged source is refused before anything is copied.
inline void requireLengthOfTheFirst(const char* source, const std::string& part, size_t length, const char* unit,
                                    size_t firstLength)
{
    if (length != firstLength) {
        throw pybind11::value_error(std::string("cannot copy a ragged ") + source + ": " + part + " holds "
                                    + std::to_string(length) + " " + unit + ", the first " + part.substr(0, part.find(' '))
                                    + " " + std::to_string(firstLength));
    }
}

}  // namespace detail

template <class T>
Array arrayFromVector(std::vector<std::vector<T>>& source, bool copy)
{
    if (!copy) {
        throw pybind11::attribute_error(
            "cannot share memory for                 std::vector<std::vector> due to non-contiguity, please set copy=true");
    }
    const size_t rows = source.size();
    const size_t columns = rows > 0 ? source[0].size() : 0;
    for (size_t row = 0; row < rows; ++row) {
        detail::requireLengthOfTheFirst("std::vector<std::vector>", "row " + std::to_string(row), source[row].size(),
                                        "elements", columns);
    }
    pybind11::array_t<T> copied({rows, columns});
    copyRows(source, columns, copied.mutable_data());
    return Array(copied);
}

template <class T>
Array arrayFromVector(std::vector<std::vector<std::vector<T>>>& source, bool copy)
{
    if (!copy) {
        throw pybind11::attribute_error(
            "Cannot share memory for non-contiguous std::vector<std::vector<std::vector>>. Set copy=true.");
    }
    const char* const kind = "std::vector<std::vector<std::vector>>";
    const size_t planes = source.size();
    const size_t rows = planes > 0 ? source[0].size() : 0;
    const size_t columns = rows > 0 ? source[0][0].size() : 0;
    for (size_t plane = 0; plane < planes; ++plane) {
        const std::string ofPlane = " of plane " + std::to_string(plane);
        detail::requireLengthOfTheFirst(kind, "plane " + std::to_string(plane), source[plane].size(), "rows", rows);
        for (size_t row = 0; row < rows; ++row) {
            detail::requireLengthOfTheFirst(kind, "row " + std::to_string(row) + ofPlane, source[plane][row].size(),
                                            "elements", columns);
        }
    }
    pybind11::array_t<T> copied({planes, rows, columns});
    copyPlanes(source, rows, columns, copied.mutable_data());
    return Array(copied);
}

}  // namespace factory_tests
