/*
 * Round-trips an ASCII text and a UTF-8 text through one-element text arrays, and requires
 * extractString to give back the same bytes.
 */
#include "array/text_extraction_tests.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <pybind11/pybind11.h>

#include <string>

namespace py = pybind11;

namespace array_tests {

void extractStringAscii()
{
    Array array = arrayfactory::arrayFromString(std::string("rho omega"));
    if (array.extractString() != "rho omega") {
        throw py::value_error("extracted string is not correct");
    }
}

void extractStringUnicode()
{
    // The Greek small letters rho and omega in UTF-8.
    const std::string rhoOmega = "\xcf\x81\xcf\x89";
    // The factory takes UTF-8 and extractString returns UTF-8, so both two-byte letters must come
    // back unchanged.
    Array array = arrayfactory::arrayFromUnicodeString(rhoOmega);
    if (array.extractString() != rhoOmega) {
        throw py::value_error("extracted unicode string is not correct");
    }
}

}  // namespace array_tests
