#pragma once

// zeros, ones, full and empty in C and Fortran order: element count, every element's value
// and the byte strides. The check and the expectations of each family are defined here, so
// that the check can be run on arrays made elsewhere.

#include "factory/readable_elements.hpp"
#include "module/element_types.hpp"
#include "module/value_checks.hpp"

#include <core_shared/array.hpp>

#include <pybind11/pybind11.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace factory_tests {

template <class T>
void zeros_c_order();
template <class T>
void zeros_f_order();
template <class T>
void ones_c_order();
template <class T>
void ones_f_order();
template <class T>
void full_c_order();
template <class T>
void full_f_order();
template <class T>
void empty_c_order();
template <class T>
void empty_f_order();

struct FilledArray {
    // The beginning of every message of the family, such as "zeros C-order".
    const char* family;
    size_t shape[2];
    char order;
    size_t count;
    // The two strides, in elements of the array's type.
    size_t strides[2];
    // Followed by the index of the first wrong element; none when the elements are not read.
    const char* wrongElement;
    // Every element's value, converted to the element type; for full, the fill value.
    long value;
};

constexpr FilledArray zerosInCOrder{"zeros C-order", {3, 2}, 'C', 6, {2, 1}, "non-zero value found at index ", 0};
constexpr FilledArray zerosInFOrder{"zeros F-order", {3, 2}, 'F', 6, {1, 3}, "non-zero value found at index ", 0};
constexpr FilledArray onesInCOrder{"ones C-order", {2, 3}, 'C', 6, {3, 1}, "non-one value found at index ", 1};
constexpr FilledArray onesInFOrder{"ones F-order", {2, 3}, 'F', 6, {1, 2}, "non-one value found at index ", 1};
constexpr FilledArray fullInCOrder{"full C-order", {2, 2}, 'C', 4, {2, 1}, "incorrect value at index ", 42};
constexpr FilledArray fullInFOrder{"full F-order", {2, 2}, 'F', 4, {1, 2}, "incorrect value at index ", -1};
constexpr FilledArray emptyInCOrder{"empty C-order", {2, 3}, 'C', 6, {3, 1}, nullptr, 0};
constexpr FilledArray emptyInFOrder{"empty F-order", {2, 3}, 'F', 6, {1, 2}, nullptr, 0};

// The two strides, which must be those of the family's order. Only strides that the array
// has are read.
template <class T>
void requireFilledArrayStrides(const Array& array, const FilledArray& expected, const std::string& family)
{
    const std::vector<size_t> strides = array.strides();
    for (size_t axis = 0; axis < 2; ++axis) {
        if (axis >= strides.size() || strides[axis] != expected.strides[axis] * sizeof(T)) {
            throw pybind11::value_error(family + "incorrect strides");
        }
    }
}

// Count first, then the elements in storage order, then the first and the second stride.
// An element that cannot be read from the data pointer is not: the strides, checked then,
// report the fault where they are not the expected ones.
template <class T>
void requireFilledArray(Array& array, const FilledArray& expected)
{
    const std::string family = std::string(expected.family) + ": ";
    if (array.size() != expected.count) {
        throw pybind11::value_error(family + "wrong size");
    }
    if (expected.wrongElement != nullptr) {
        const T* elements = array.getPointerOfModifiableDataFast<T>();
        const T value = static_cast<T>(expected.value);
        for (size_t i = 0; i < array.size(); ++i) {
            const std::string problem = whyUnreadable(array, elements, i, 1);
            if (!problem.empty()) {
                requireFilledArrayStrides<T>(array, expected, family);
                throw pybind11::value_error(family + problem);
            }
            if (!matchesExpected(elements[i], value)) {
                throw pybind11::value_error(family + expected.wrongElement + std::to_string(i));
            }
        }
    }
    requireFilledArrayStrides<T>(array, expected, family);
}

}  // namespace factory_tests
