#pragma once

// What the faults of the array operations do to an array: they work on its NumPy array
// through NumPy itself, so that every wrong result is made of values NumPy computed and no
// fault reads or writes memory on its own.

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>

namespace operations_faults {

inline pybind11::module_ numpy() { return pybind11::module_::import("numpy"); }

// The elements of `array` in row-major order, as a new one-dimensional NumPy array.
inline pybind11::array rowMajorValues(const Array& array) { return numpy().attr("ravel")(array.pyArray(), "C"); }

// Writes `values` into every element of `array`, in row-major order, as NumPy assigns.
inline void overwrite(const Array& array, const pybind11::handle& values)
{
    array.pyArray()[pybind11::ellipsis()] = numpy().attr("reshape")(values, array.pyArray().attr("shape"));
}

inline bool isNumeric(const Array& array) { return !array.isNone() && !array.hasString(); }

inline bool holdsNonAscii(const std::string& text)
{
    for (const char byte : text) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            return true;
        }
    }
    return false;
}

}  // namespace operations_faults
