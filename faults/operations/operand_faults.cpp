// Faults in what the assertion, assignment and arithmetic tests build their operands with:
// the element-type query, and factory arrays of a wrong shape, length or value.

#include "faults/operations/replaced.hpp"
#include "faults/operations/numpy_edits.hpp"
#include "faults/planted.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <string>
#include <vector>

using operations_faults::numpy;

namespace {

using Shape = std::vector<size_t>;
using Filled = Array (*)(const Shape&, char);
using Range = Array (*)(const double&, const double&, const double&);

// The numpy dtype's str, used to name the element type in an error message, for example "cannot
// compare int32 elements with float".
std::string elementTypeOf(const Array& array) { return pybind11::str(array.pyArray().dtype()).cast<std::string>(); }

// The library's own answer, resolved once into a function-local static and used by every uint16
// replacement below.
bool libraryHoldsUint16(const Array& array)
{
    static const auto library = planted::library<bool (*)(const Array*)>("_ZNK5Array13hasDataOfTypeItEEbv");
    return library(&array);
}

// Under its fault the library does not recognise uint16 elements, in the checks of its own
// that the tests call as well as in the query itself.
bool uint16Unrecognised(const Array& array)
{
    // The library's answer is tested first, so planted::is, which counts a use on each true
    // answer, runs only for arrays that really hold uint16. That way a use is counted only when an
    // answer is about to change.
    return libraryHoldsUint16(array) && planted::is("uint16_arrays_not_reported_as_uint16");
}

// Shared by the scalar check and compound addition, so both refuse with the same text.
const char* const uint16Refused = "Wrong requested type uint16";

}  // namespace

// Under the fault a uint16 array reads as not uint16. Without the fault this is the library's
// answer.
template <>
bool Array::hasDataOfType<unsigned short>() const
{
    return !uint16Unrecognised(*this) && libraryHoldsUint16(*this);
}

template <>
void Array::Assertions::haveValidDataTypeForSettingScalar<unsigned short>() const
{
    static const auto library = planted::library<void (*)(const Array::Assertions*)>(
        "_ZNK5Array10Assertions33haveValidDataTypeForSettingScalarItEEvv");
    // The refusal comes before forwarding, so under the fault the library's own check never runs.
    if (uint16Unrecognised(*array)) {
        throw pybind11::type_error(uint16Refused);
    }
    library(this);
}

template <>
Array& Array::operator+=<unsigned short>(const unsigned short& value)
{
    static const auto library = planted::library<Array& (*)(Array*, const unsigned short&)>("_ZN5ArraypLItEERS_RKT_");
    // Thrown before the library adds anything, so a refused addition leaves the array unchanged.
    if (uint16Unrecognised(*this)) {
        throw pybind11::type_error(uint16Refused);
    }
    return library(this, value);
}

template <>
bool Array::hasDataOfType<float>() const
{
    static const auto library = planted::library<bool (*)(const Array*)>("_ZNK5Array13hasDataOfTypeIfEEbv");
    // Throws only when the library says the elements are not float and the array is numeric. For
    // example, an int32 array is refused instead of answering false, while a float array still
    // answers true.
    if (!library(this) && operations_faults::isNumeric(*this)
        && planted::is("float_type_query_throws_for_other_types")) {
        throw pybind11::type_error("cannot compare " + elementTypeOf(*this) + " elements with float");
    }
    return library(this);
}

namespace arrayfactory {

template <>
Array zeros<bool>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filled>("_ZN12arrayfactory5zerosIbEE5ArrayRKSt6vectorImSaImEEc");
    // This fault throws before any array is made, whatever the shape.
    if (planted::is("bool_zeros_refused_with_a_dimension_error")) {
        throw pybind11::type_error("Expected dimensions to be given as a list");
    }
    const Array made = library(shape, order);
    if (!planted::is("bool_zeros_get_a_leading_dimension")) {
        return made;
    }
    // A 1 is put in front of the requested extents, so shape {2, 3} is reshaped to [1, 2, 3]: the
    // same six zeros under an extra leading axis.
    pybind11::list extents;
    extents.append(1);
    for (const size_t extent : shape) {
        extents.append(extent);
    }
    return Array(pybind11::array(numpy().attr("reshape")(made.pyArray(), extents)));
}

template <>
Array zeros<int>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filled>("_ZN12arrayfactory5zerosIiEE5ArrayRKSt6vectorImSaImEEc");
    if (planted::is("int32_zeros_refused_as_wrong_requested_type")) {
        throw pybind11::type_error("Wrong requested type int32");
    }
    return library(shape, order);
}

template <>
Array ones<float>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filled>("_ZN12arrayfactory4onesIfEE5ArrayRKSt6vectorImSaImEEc");
    const Array made = library(shape, order);
    // The size check keeps an empty array, which has no last element, out of the edit.
    if (made.size() > 0 && planted::is("float_ones_end_with_zero")) {
        // The values are taken in row-major order, so for a 2x2 array it is the element at [1][1]
        // that becomes 0.
        const pybind11::array values = numpy().attr("array")(operations_faults::rowMajorValues(made));
        values[pybind11::int_(-1)] = 0.0f;
        operations_faults::overwrite(made, values);
    }
    return made;
}

template <>
Array uniformFromStep<int>(const double& start, const double& stop, const double& step)
{
    static const auto library = planted::library<Range>("_ZN12arrayfactory15uniformFromStepIiEE5ArrayRKdS3_S3_");
    // A zero step is passed on unchanged. Otherwise the stop is pushed out by one step, so start
    // 0, stop 5, step 1 reaches the library as 0, 6, 1.
    if (step != 0.0 && planted::is("int32_ranges_include_their_stop")) {
        return library(start, stop + step, step);
    }
    return library(start, stop, step);
}

template <>
Array uniformFromStep<signed char>(const double& start, const double& stop, const double& step)
{
    static const auto library = planted::library<Range>("_ZN12arrayfactory15uniformFromStepIaEE5ArrayRKdS3_S3_");
    // The given stop is ignored. Start 2 with step 3 reaches the library with stop 14, whatever
    // stop was asked for.
    if (step != 0.0 && planted::is("int8_ranges_always_hold_four_values")) {
        return library(start, start + 4 * step, step);
    }
    return library(start, stop, step);
}

}  // namespace arrayfactory
