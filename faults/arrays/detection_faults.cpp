// Faults of the questions an array answers about itself: None, text, scalar, contiguity.

#include "faults/arrays/replaced.hpp"
#include "faults/arrays/element_scope.hpp"
#include "faults/planted.hpp"

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>

namespace {

using Question = bool (*)(const Array*);

// A pybind11 array over a null handle, stolen so that no reference count is touched; it tests
// false.
pybind11::array noNumpyArray() { return pybind11::reinterpret_steal<pybind11::array>(pybind11::handle()); }

// What Array() wraps: nothing, or under its fault a one-element array holding 0.0.
pybind11::array defaultElements()
{
    if (!planted::is("none_array_holds_one_zero")) {
        return noNumpyArray();
    }
    // Without a base object the array_t constructor copies the value, so the local zero need not
    // outlive the call.
    const double zero = 0.0;
    return pybind11::array_t<double>(1, &zero);
}

// NumPy's C- and Fortran-contiguity flags, as the int that planted::hasFlag takes.
constexpr int cStyle = pybind11::array::c_style;
constexpr int fortranStyle = pybind11::array::f_style;

}  // namespace

// Delegates to the library's constructor from a NumPy array, which takes a null handle for
// the None array.
Array::Array() : Array(defaultElements()) {}

bool Array::hasString() const
{
    static const auto library = planted::library<Question>("_ZNK5Array9hasStringEv");
    const bool answer = library(this);
    // The fault inverts every answer, for text and non-text arrays alike.
    return planted::is("has_string_inverted") ? !answer : answer;
}

bool Array::isNone() const
{
    static const auto library = planted::library<Question>("_ZNK5Array6isNoneEv");
    const bool answer = library(this);
    // Only the library's false is turned to true; arrays already answered as None go on to the
    // next check.
    if (!answer && planted::is("is_none_always_true")) {
        return true;
    }
    // A zero-size array that exists, answered as if it held data.
    if (answer && pyArray() && planted::is("is_none_misses_empty_arrays")) {
        return false;
    }
    return answer;
}

bool Array::isScalar() const
{
    static const auto library = planted::library<Question>("_ZNK5Array8isScalarEv");
    const bool answer = library(this);
    // A one-element array of bytes or Unicode text that the library answers false for is answered
    // as a scalar.
    if (!answer && size() == 1 && planted::holdsText(*this) && planted::is("is_scalar_ignores_text")) {
        return true;
    }
    // Any bool array that the library calls a scalar is denied, whatever its size.
    if (answer && planted::holds<bool>(*this) && planted::is("is_scalar_denied_for_bool")) {
        return false;
    }
    return answer;
}

bool Array::isContiguousInStyleC() const
{
    static const auto library = planted::library<Question>("_ZNK5Array20isContiguousInStyleCEv");
    const bool answer = library(this);
    // Each check below flips the library's answer one way only, for one dimension count and
    // element type, and returns at once, so at most one fault applies per call. For example, a
    // Fortran-ordered 2-D int16 array answered false is claimed C-contiguous.
    if (!answer && dimensions() > 1 && planted::hasFlag(*this, fortranStyle) && planted::holds<short>(*this)
        && planted::is("c_style_claimed_for_fortran_int16_matrices")) {
        return true;
    }
    // A three-dimensional bool array answered C-contiguous is answered false.
    if (answer && dimensions() == 3 && planted::holds<bool>(*this) && planted::is("c_style_denied_for_bool_cubes")) {
        return false;
    }
    if (answer && dimensions() == 1 && planted::holds<double>(*this)
        && planted::is("c_style_denied_for_double_vectors")) {
        return false;
    }
    if (answer && dimensions() == 2 && planted::holds<unsigned short>(*this)
        && planted::is("c_style_denied_for_uint16_matrices")) {
        return false;
    }
    // This needs the Fortran flag as well as the library's false, so a non-contiguous double cube
    // keeps its answer.
    if (!answer && dimensions() == 3 && planted::hasFlag(*this, fortranStyle) && planted::holds<double>(*this)
        && planted::is("c_style_claimed_for_fortran_double_cubes")) {
        return true;
    }
    return answer;
}

bool Array::isContiguousInStyleFortran() const
{
    static const auto library = planted::library<Question>("_ZNK5Array26isContiguousInStyleFortranEv");
    const bool answer = library(this);
    if (answer && dimensions() == 1 && planted::holds<float>(*this)
        && planted::is("fortran_style_denied_for_float_vectors")) {
        return false;
    }
    // Any uint8 array of two or more dimensions that carries the C flag and is answered false is
    // claimed Fortran-contiguous.
    if (!answer && dimensions() > 1 && planted::hasFlag(*this, cStyle) && planted::holds<unsigned char>(*this)
        && planted::is("fortran_style_claimed_for_c_ordered_uint8_matrices")) {
        return true;
    }
    if (answer && dimensions() == 2 && planted::holds<unsigned long>(*this)
        && planted::is("fortran_style_denied_for_uint64_matrices")) {
        return false;
    }
    if (answer && dimensions() == 3 && planted::holds<signed char>(*this)
        && planted::is("fortran_style_denied_for_int8_cubes")) {
        return false;
    }
    if (!answer && dimensions() == 3 && planted::hasFlag(*this, cStyle) && planted::holds<bool>(*this)
        && planted::is("fortran_style_claimed_for_c_ordered_bool_cubes")) {
        return true;
    }
    return answer;
}

bool Array::isContiguous() const
{
    static const auto library = planted::library<Question>("_ZNK5Array12isContiguousEv");
    const bool answer = library(this);
    // Only a matrix answered contiguous without NumPy's C flag is denied; int64 matrices with the
    // C flag keep their answer.
    if (answer && dimensions() == 2 && !planted::hasFlag(*this, cStyle) && planted::holds<long>(*this)
        && planted::is("contiguous_denied_for_fortran_int64_matrices")) {
        return false;
    }
    // Any uint32 array answered non-contiguous, of any dimension, is claimed contiguous.
    if (!answer && planted::holds<unsigned int>(*this) && planted::is("contiguous_claimed_for_uint32_views")) {
        return true;
    }
    if (answer && dimensions() == 1 && planted::holds<int>(*this)
        && planted::is("contiguous_denied_for_int32_vectors")) {
        return false;
    }
    if (answer && dimensions() == 3 && planted::holds<float>(*this)
        && planted::is("contiguous_denied_for_float_cubes")) {
        return false;
    }
    return answer;
}
