// Faults of the text factories: numbers instead of text, bytes instead of Unicode, one
// element per letter, a letter lost, and the None array.

#include "faults/factory/replaced.hpp"
#include "faults/planted.hpp"

#include <core_shared/arrayfactory.hpp>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>

namespace {

using TextFactory = Array (*)(const std::string&);

// Builds a Python str from the bytes, which pybind11 decodes as UTF-8, so letters are counted as
// code points, not bytes.
pybind11::str decoded(const std::string& utf8) { return pybind11::str(utf8); }

}  // namespace

namespace arrayfactory {

CORE_API Array arrayFromString(const std::string& text)
{
    static const auto library = planted::library<TextFactory>(
        "_ZN12arrayfactory15arrayFromStringERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
    // This is checked first, so it overrides every other text fault. The Unicode factory checks
    // the same switch.
    if (planted::is("text_arrays_are_none")) {
        return Array();
    }
    if (planted::is("text_array_holds_a_number")) {
        // A one-element int32 array of zero: an array that holds a number instead of text.
        return zeros<int>({1}, 'C');
    }
    if (planted::is("text_array_holds_one_letter_per_element")) {
        // Each byte becomes one S1 element with a stride of 1, so a multi-byte UTF-8 letter spans
        // several elements.
        const auto letters = static_cast<pybind11::ssize_t>(text.size());
        // Without a base object NumPy copies the letters.
        return Array(pybind11::array(pybind11::dtype("S1"), {letters}, {pybind11::ssize_t{1}}, text.data()));
    }
    if (!text.empty() && planted::is("text_array_loses_its_last_byte")) {
        // Drops the last byte. If the text ends in a multi-byte UTF-8 letter, this splits that
        // letter.
        return library(text.substr(0, text.size() - 1));
    }
    return library(text);
}

CORE_API Array arrayFromUnicodeString(const std::string& text)
{
    static const auto library = planted::library<TextFactory>(
        "_ZN12arrayfactory22arrayFromUnicodeStringERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
    if (planted::is("text_arrays_are_none")) {
        return Array();
    }
    if (planted::is("unicode_array_holds_bytes")) {
        // The call goes through arrayFromString, so the byte faults planted there apply as well.
        return arrayFromString(text);
    }
    if (planted::is("unicode_array_holds_one_letter_per_element")) {
        // list() of a str splits it into one-letter strings, and numpy.array with "U1" stores each
        // one as its own element.
        return Array(pybind11::module_::import("numpy").attr("array")(pybind11::list(decoded(text)), "U1").cast<pybind11::array>());
    }
    if (!text.empty() && planted::is("unicode_array_drops_its_last_letter")) {
        const pybind11::str letters = decoded(text);
        // Slicing the decoded string drops a whole code point: "héé" loses its final "é", not one
        // of that letter's two bytes. The cast encodes the shorter str back to UTF-8.
        const auto shorter = letters[pybind11::slice(0, static_cast<pybind11::ssize_t>(pybind11::len(letters)) - 1, 1)];
        return library(shorter.cast<std::string>());
    }
    return library(text);
}

}  // namespace arrayfactory
