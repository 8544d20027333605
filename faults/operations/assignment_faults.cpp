// Faults of scalar assignment and of the check that comes before it.

#include "faults/operations/replaced.hpp"
#include "faults/operations/numpy_edits.hpp"
#include "faults/planted.hpp"

#include <core_shared/array.hpp>

using operations_faults::numpy;

namespace {

// Both wrong refusals share this text and differ only in exception type or a trailing full stop.
const char* const textRefusal = "cannot assign a scalar to an array containing a string";

// The refusals of a scalar for a text array that differ from the right one.
void refuseTextAsTheFaultSays()
{
    // When neither fault is planted this returns, and the caller goes on to the library, which
    // raises its own refusal.
    if (planted::is("text_refusal_of_scalars_ends_with_full_stop")) {
        throw pybind11::type_error(std::string(textRefusal) + ".");
    }
    if (planted::is("text_refusal_of_scalars_raised_as_value_error")) {
        throw pybind11::value_error(textRefusal);
    }
}

// Under its fault the setting-scalar check refuses bool for an array of bool, where the tests
// call it and where scalar assignment makes it.
void refuseBoolForBoolArrays(const Array& array)
{
    if (array.hasDataOfType<bool>() && planted::is("bool_arrays_refuse_bool_scalars")) {
        throw pybind11::type_error("Wrong requested type bool");
    }
}

}  // namespace

template <>
void Array::Assertions::haveValidDataTypeForSettingScalar<int>() const
{
    // The library's check runs after the fault checks, so with no fault planted the behaviour is
    // the library's alone.
    static const auto library = planted::library<void (*)(const Array::Assertions*)>(
        "_ZNK5Array10Assertions33haveValidDataTypeForSettingScalarIiEEvv");
    if (array->hasString()) {
        refuseTextAsTheFaultSays();
    }
    library(this);
}

template <>
void Array::Assertions::haveValidDataTypeForSettingScalar<bool>() const
{
    static const auto library = planted::library<void (*)(const Array::Assertions*)>(
        "_ZNK5Array10Assertions33haveValidDataTypeForSettingScalarIbEEvv");
    // Runs before the library, so the refusal comes even where the library would accept the value.
    refuseBoolForBoolArrays(*array);
    library(this);
}

template <>
Array& Array::operator=<bool>(const bool& value)
{
    static const auto library = planted::library<Array& (*)(Array*, const bool&)>("_ZN5ArrayaSIbEERS_RKT_");
    refuseBoolForBoolArrays(*this);
    return library(this, value);
}

template <>
Array& Array::operator=<int>(const int& value)
{
    static const auto library = planted::library<Array& (*)(Array*, const int&)>("_ZN5ArrayaSIiEERS_RKT_");
    if (hasString()) {
        // Returns before the library is called, so the text array keeps its contents and nothing
        // is raised.
        if (planted::is("text_array_takes_int_scalars_silently")) {
            return *this;
        }
        refuseTextAsTheFaultSays();
    }
    return library(this, value);
}

template <>
Array& Array::operator=<double>(const double& value)
{
    static const auto library = planted::library<Array& (*)(Array*, const double&)>("_ZN5ArrayaSIdEERS_RKT_");
    // Only int arrays see these three faults, and the first one planted in this order wins.
    if (hasDataOfType<int>()) {
        if (planted::is("double_assigned_to_int_array_is_converted")) {
            // NumPy's fill casts the value to the array's type, so 2.7 stored in an int32 array
            // becomes 2.
            pyArray().attr("fill")(value);
            return *this;
        }
        if (planted::is("wrong_scalar_type_refused_in_other_words")) {
            throw pybind11::type_error("cannot store a double in an array of int32");
        }
        if (planted::is("wrong_scalar_type_refused_as_value_error")) {
            throw pybind11::value_error("Wrong requested type double");
        }
    }
    return library(this, value);
}

template <>
Array& Array::operator=<short>(const short& value)
{
    static const auto library = planted::library<Array& (*)(Array*, const short&)>("_ZN5ArrayaSIsEERS_RKT_");
    // Empty arrays go straight to the library, since they have no last element to keep.
    if (!hasDataOfType<short>() || size() == 0 || !planted::is("int16_scalar_assignment_skips_last_element")) {
        return library(this, value);
    }
    // The last element is saved before the library writes: [1, 2, 3] assigned 9 becomes [9, 9, 9],
    // then [9, 9, 3] once the last value is put back.
    const pybind11::object last = operations_faults::rowMajorValues(*this)[pybind11::int_(-1)];
    library(this, value);
    // The copy keeps the edit apart from the array's own buffer until overwrite writes it back in
    // the array's shape.
    const pybind11::array written = numpy().attr("array")(operations_faults::rowMajorValues(*this));
    written[pybind11::int_(-1)] = last;
    operations_faults::overwrite(*this, written);
    return *this;
}
