// Faults of the equality operators: arrays with arrays, with texts and with scalars. Where a
// fault changes what == answers, != answers its negation, as in a library that derives one
// from the other, unless the fault is one of != itself.

#include "faults/operations/replaced.hpp"
#include "faults/operations/numpy_edits.hpp"
#include "faults/planted.hpp"

#include <core_shared/array.hpp>

#include <algorithm>
#include <string>

using operations_faults::isNumeric;
using operations_faults::numpy;

namespace {

// Only arrays with more than one dimension that are contiguous in Fortran order but not in C order
// count. A C-ordered 2x3 array therefore differs from a Fortran-ordered one. One-dimensional
// arrays are contiguous in both orders and never differ.
bool differInMemoryOrder(const Array& a, const Array& b)
{
    const auto onlyFortran = [](const Array& array) {
        return array.dimensions() > 1 && !array.isContiguousInStyleC() && array.isContiguousInStyleFortran();
    };
    return onlyFortran(a) != onlyFortran(b);
}

// The first `count` elements in row-major order.
Array leadingElements(const Array& array, size_t count)
{
    const pybind11::array values = operations_faults::rowMajorValues(array);
    // Taking 2 from [[1, 2], [3, 4]] gives [1, 2], and the result is always one-dimensional.
    return Array(pybind11::array(values[pybind11::slice(0, static_cast<pybind11::ssize_t>(count), 1)]));
}

// operator!= negates == exactly when one of these faults is planted, so this list must name every
// fault of array ==.
bool arrayEqualityFaultPlanted()
{
    return planted::is("array_equality_compares_element_counts_only")
           || planted::is("array_equality_compares_memory_order") || planted::is("array_equality_compares_shapes")
           || planted::is("text_array_equality_compares_addresses");
}

// The text counterpart, used by operator!= with a string.
bool textEqualityFaultPlanted()
{
    return planted::is("unicode_text_unequal_to_itself") || planted::is("text_equality_compares_byte_counts_only");
}

}  // namespace

bool Array::operator==(const Array& other) const
{
    static const auto library = planted::library<bool (*)(const Array*, const Array&)>("_ZNK5ArrayeqERKS_");
    // The three numeric faults need both sides numeric, and the first one planted that applies
    // decides the answer.
    if (isNumeric(*this) && isNumeric(other)) {
        // Arrays [1, 2] and [3, 4] compare equal, and so do arrays of shapes 2x3 and 3x2.
        if (size() == other.size() && planted::is("array_equality_compares_element_counts_only")) {
            return true;
        }
        if (differInMemoryOrder(*this, other) && planted::is("array_equality_compares_memory_order")) {
            return false;
        }
        if (shape() != other.shape() && planted::is("array_equality_compares_shapes")) {
            return false;
        }
    }
    if (hasString() && other.hasString() && planted::is("text_array_equality_compares_addresses")) {
        // Compares buffer start addresses, so two arrays with equal texts but separate buffers
        // compare unequal.
        return pyArray().data() == other.pyArray().data();
    }
    return library(this, other);
}

bool Array::operator!=(const Array& other) const
{
    static const auto library = planted::library<bool (*)(const Array*, const Array&)>("_ZNK5ArrayneERKS_");
    // Checked first, so it overrides every other fault, including those derived from ==.
    if (planted::is("array_inequality_always_true")) {
        return true;
    }
    if (isNumeric(*this) && isNumeric(other) && size() != other.size()
        && planted::is("array_inequality_compares_the_shorter_length_only")) {
        const size_t shorter = std::min(size(), other.size());
        const Array left = leadingElements(*this, shorter);
        // [1, 2, 3] != [1, 2] compares [1, 2] with [1, 2] and answers false.
        return library(&left, leadingElements(other, shorter));
    }
    if (arrayEqualityFaultPlanted()) {
        // A fault of == therefore shows in != too; with none planted, the library's own !=
        // answers.
        return !(*this == other);
    }
    return library(this, other);
}

bool Array::operator==(const std::string& text) const
{
    static const auto library = planted::library<bool (*)(const Array*, const std::string&)>(
        "_ZNK5ArrayeqERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
    if (hasString()) {
        // Any byte at or above 0x80 counts, so a UTF-8 text such as "é" is unequal even to the
        // array holding it, while ASCII texts go on.
        if (operations_faults::holdsNonAscii(text) && planted::is("unicode_text_unequal_to_itself")) {
            return false;
        }
        if (planted::is("text_equality_compares_byte_counts_only")) {
            // Only lengths in bytes are compared, so "abc" equals "xyz".
            return extractString().size() == text.size();
        }
    }
    return library(this, text);
}

bool Array::operator!=(const std::string& text) const
{
    static const auto library = planted::library<bool (*)(const Array*, const std::string&)>(
        "_ZNK5ArrayneERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
    if (hasString() && planted::is("text_inequality_counts_a_trailing_nul")) {
        // The text passed to the library ends in one extra NUL byte; what the library makes of it
        // is up to its own comparison.
        return library(this, text + std::string(1, '\0'));
    }
    // Applies to every numeric array, whatever the text.
    if (isNumeric(*this) && planted::is("numeric_arrays_never_different_to_text")) {
        return false;
    }
    if (textEqualityFaultPlanted()) {
        return !(*this == text);
    }
    return library(this, text);
}

template <>
bool Array::operator==<short>(const short& value) const
{
    static const auto library = planted::library<bool (*)(const Array*, const short&)>("_ZNK5ArrayeqIsEEbRKT_");
    if (hasDataOfType<short>() && planted::is("int16_scalar_equality_holds_when_any_element_does")) {
        // Any match suffices: [1, 7] == 7 is true.
        return numpy().attr("any")(numpy().attr("equal")(pyArray(), value)).cast<bool>();
    }
    if (hasDataOfType<short>() && size() > 0
        && planted::is("int16_scalar_equality_holds_when_the_first_element_does")) {
        // Only the first row-major element is compared: [7, 1] == 7 is true, [1, 7] == 7 is false.
        return operations_faults::rowMajorValues(*this)[pybind11::int_(0)].cast<short>() == value;
    }
    // No type check comes first, so an array of any type equals 7 under this fault.
    if (value == 7 && planted::is("int16_arrays_equal_seven")) {
        return true;
    }
    return library(this, value);
}

template <>
bool Array::operator!=<short>(const short& value) const
{
    static const auto library = planted::library<bool (*)(const Array*, const short&)>("_ZNK5ArrayneIsEEbRKT_");
    // These conditions repeat those of operator==<short>, so != is derived exactly when == was
    // faulted. Both must change together.
    if ((hasDataOfType<short>() && planted::is("int16_scalar_equality_holds_when_any_element_does"))
        || (hasDataOfType<short>() && size() > 0
            && planted::is("int16_scalar_equality_holds_when_the_first_element_does"))
        || (value == 7 && planted::is("int16_arrays_equal_seven"))) {
        return !(*this == value);
    }
    return library(this, value);
}

template <>
bool Array::operator==<float>(const float& value) const
{
    static const auto library = planted::library<bool (*)(const Array*, const float&)>("_ZNK5ArrayeqIfEEbRKT_");
    // With != also answering false, the array is then neither equal nor unequal to the value.
    if (hasDataOfType<float>() && planted::is("float_scalar_comparisons_answer_false")) {
        return false;
    }
    return library(this, value);
}

template <>
bool Array::operator!=<float>(const float& value) const
{
    static const auto library = planted::library<bool (*)(const Array*, const float&)>("_ZNK5ArrayneIfEEbRKT_");
    if (hasDataOfType<float>() && planted::is("float_scalar_comparisons_answer_false")) {
        return false;
    }
    return library(this, value);
}

template <>
bool Array::operator==<int>(const int& value) const
{
    static const auto library = planted::library<bool (*)(const Array*, const int&)>("_ZNK5ArrayeqIiEEbRKT_");
    // With != also answering true, the array is then both equal and unequal to the value.
    if (hasDataOfType<int>() && planted::is("int32_scalar_comparisons_answer_true")) {
        return true;
    }
    return library(this, value);
}

template <>
bool Array::operator!=<int>(const int& value) const
{
    static const auto library = planted::library<bool (*)(const Array*, const int&)>("_ZNK5ArrayneIiEEbRKT_");
    if (hasDataOfType<int>() && planted::is("int32_scalar_comparisons_answer_true")) {
        return true;
    }
    return library(this, value);
}
