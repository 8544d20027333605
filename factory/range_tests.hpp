#pragma once

// Ranges by step and by count. The checks that take the range as an argument are defined
// here, so that they can be run on ranges made elsewhere.

#include "factory/readable_elements.hpp"
#include "module/value_checks.hpp"

#include <core_shared/array.hpp>

#include <pybind11/pybind11.h>

#include <cstddef>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace factory_tests {

template <class T>
void uniformFromCount_positive_step();
template <class T>
void uniformFromCount_negative_step();
void uniformFromCount_zero_step();
void uniformFromCount_incoherent_step();
template <class T>
void uniformFromCount_endpoint_true();
template <class T>
void uniformFromCount_endpoint_false();
template <class T>
void uniformFromCount_num_zero();
template <class T>
void uniformFromCount_num_one();
template <class T>
void uniformFromCount_floating_point_values();

struct StepRange {
    const char* direction;
    double start;
    double stop;
    double step;
    int values[5];
};

constexpr StepRange positiveStep{"positive", 0.0, 10.0, 2.0, {0, 2, 4, 6, 8}};
constexpr StepRange negativeStep{"negative", 10.0, 0.0, -2.0, {10, 8, 6, 4, 2}};

// Writes each element on a line of its own before comparing it, so that the output shows
// the range up to the first wrong element. Nothing is written before the count is checked;
// each element is refused only when it cannot be read.
template <class T>
void requireStepRange(Array& range, const StepRange& expected)
{
    const std::vector<T> values(std::begin(expected.values), std::end(expected.values));
    const std::string direction = std::string(" for ") + expected.direction + " step";
    if (range.size() != values.size()) {
        throw pybind11::value_error("uniformFromStep failed: wrong size" + direction);
    }
    const T* elements = range.getPointerOfModifiableDataFast<T>();
    for (size_t i = 0; i < values.size(); ++i) {
        const T element = elementAt(range, elements, i, "uniformFromStep failed: ");
        std::cout << element << std::endl;
        if (!matchesExpected(element, values[i])) {
            throw pybind11::value_error("uniformFromStep failed: incorrect values" + direction);
        }
    }
}

// The five values 0, 0.5, 1, 1.5 and 2, read whatever the size that the range reports, as long
// as they lie in its memory.
template <class T>
void requireHalfSteps(Array& range)
{
    const size_t count = 5;
    const T* elements = readableElements<T>(range, count, "uniformFromCount floating point: ");
    for (size_t i = 0; i < count; ++i) {
        if (!matchesExpected(elements[i], static_cast<T>(i) * T(0.5))) {
            throw pybind11::value_error("uniformFromCount floating point: incorrect value at index " + std::to_string(i));
        }
    }
}

}  // namespace factory_tests
