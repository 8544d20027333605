/*
 * Checks that text becomes a one-element string array: ASCII text through arrayFromString, UTF-8
 * text through arrayFromUnicodeString. Each test checks the array's kind, its size of 1 and that
 * extracting the string gives back the original bytes.
 */
#include "factory/text_factories.hpp"

#include <core_shared/arrayfactory.hpp>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <stdexcept>
#include <string>

namespace factory_tests {

void arrayFromString()
{
    const std::string text = "test string";
    Array array = arrayfactory::arrayFromString(text);
    if (!array.hasString()) {
        throw std::runtime_error("arrayFromString failed: wrong dtype");
    }
    if (array.size() != 1) {
        throw std::runtime_error("arrayFromString failed: wrong size");
    }
    if (array.extractString() != text) {
        throw std::runtime_error("arrayFromString failed: incorrect string");
    }
}

void arrayFromUnicodeString()
{
    // rho and omega in UTF-8
    const std::string text = "\xCF\x81\xCF\x89";
    Array array = arrayfactory::arrayFromUnicodeString(text);
    const pybind11::array numpyArray = array.pyArray();
    // The None array has no NumPy array, hence no dtype to ask for its kind.
    if (!numpyArray || numpyArray.dtype().kind() != 'U') {
        // NumPy's kind 'U' marks a Unicode string dtype; any other kind, or no NumPy array at all,
        // fails here.
        throw pybind11::value_error("arrayFromUnicodeString failed: wrong dtype");
    }
    if (array.size() != 1) {
        throw pybind11::value_error("arrayFromUnicodeString failed: wrong size");
    }
    if (array.extractString() != text) {
        throw pybind11::value_error("arrayFromUnicodeString failed: incorrect string");
    }
}

}  // namespace factory_tests
