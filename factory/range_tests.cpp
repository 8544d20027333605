/*
 * Tests the factory's ranges: by step, with positive, negative, zero and incoherent steps, and by
 * count, with and without the endpoint, with counts of zero and one, and with fractional values.
 * Step ranges are checked against their direction's expected values for each numeric type; the
 * count tests run for floating-point types only. Invalid steps must be refused with
 * std::invalid_argument.
 */
#include "factory/range_tests.hpp"

#include "factory/readable_elements.hpp"
#include "module/element_types.hpp"

#include <core_shared/arrayfactory.hpp>

#include <stdexcept>

namespace factory_tests {

namespace {

// The call must be refused with std::invalid_argument, whatever its message.
void requireInvalidStep(const double& start, const double& stop, const double& step, const char* which)
{
    try {
        arrayfactory::uniformFromStep<int>(start, stop, step);
    } catch (const std::invalid_argument&) {
        return;
    }
    // Reaching this line means the call returned a range instead of refusing the step; any
    // exception other than std::invalid_argument passes through.
    throw pybind11::value_error(std::string("uniformFromStep failed: did not throw exception for ") + which + " step");
}

// Any result will do, and so will a refusal with std::invalid_argument.
template <class T>
void callTolerantlyWithCount(const size_t& count)
{
    // Counts of zero and one only have to return or throw std::invalid_argument; the result is not
    // looked at.
    try {
        arrayfactory::uniformFromCount<T>(0.0, 1.0, count, true);
    } catch (const std::invalid_argument&) {
    }
}

}  // namespace

template <class T>
void uniformFromCount_positive_step()
{
    Array range = arrayfactory::uniformFromStep<T>(positiveStep.start, positiveStep.stop, positiveStep.step);
    requireStepRange<T>(range, positiveStep);
}

template <class T>
void uniformFromCount_negative_step()
{
    Array range = arrayfactory::uniformFromStep<T>(negativeStep.start, negativeStep.stop, negativeStep.step);
    requireStepRange<T>(range, negativeStep);
}

// A step of 0 from 0 to 10 must be refused.
void uniformFromCount_zero_step() { requireInvalidStep(0.0, 10.0, 0.0, "zero"); }

// Going from 10 down to 0 with a step of +1 moves away from the stop, so this call must be refused
// as well.
void uniformFromCount_incoherent_step() { requireInvalidStep(10.0, 0.0, 1.0, "incoherent"); }

template <class T>
void uniformFromCount_endpoint_true()
{
    const size_t count = 5;
    // With the endpoint, 5 values from 0 to 1 must begin at 0 and end at 1; only these two are
    // checked.
    Array range = arrayfactory::uniformFromCount<T>(0.0, 1.0, count, true);
    if (range.size() != count) {
        throw pybind11::value_error("uniformFromCount endpoint=true: wrong size");
    }
    const T* elements = range.getPointerOfModifiableDataFast<T>();
    const std::string failure = "uniformFromCount endpoint=true: ";
    // The first element decides before the last one is read.
    if (!matchesExpected(elementAt(range, elements, 0, failure), T(0))
        || !matchesExpected(elementAt(range, elements, count - 1, failure), T(1))) {
        throw pybind11::value_error("uniformFromCount endpoint=true: incorrect first or last value");
    }
}

template <class T>
void uniformFromCount_endpoint_false()
{
    const size_t count = 5;
    // Without the endpoint the last of the 5 values must differ from the stop, 1.
    Array range = arrayfactory::uniformFromCount<T>(0.0, 1.0, count, false);
    if (range.size() != count) {
        throw pybind11::value_error("uniformFromCount endpoint=false: wrong size");
    }
    const T* elements = range.getPointerOfModifiableDataFast<T>();
    if (matchesExpected(elementAt(range, elements, count - 1, "uniformFromCount endpoint=false: "), T(1))) {
        throw pybind11::value_error("uniformFromCount endpoint=false: last value should not be 1.0");
    }
}

template <class T>
void uniformFromCount_num_zero()
{
    callTolerantlyWithCount<T>(0);
}

template <class T>
void uniformFromCount_num_one()
{
    callTolerantlyWithCount<T>(1);
}

template <class T>
void uniformFromCount_floating_point_values()
{
    // Five values from 0 to 2 with the endpoint must be the half steps that requireHalfSteps
    // expects.
    Array range = arrayfactory::uniformFromCount<T>(0.0, 2.0, 5, true);
    requireHalfSteps<T>(range);
}

INSTANTIATE_TEST_FAMILY(NumericTypes, uniformFromCount_positive_step, ())
INSTANTIATE_TEST_FAMILY(NumericTypes, uniformFromCount_negative_step, ())
INSTANTIATE_TEST_FAMILY(FloatingPointTypes, uniformFromCount_endpoint_true, ())
INSTANTIATE_TEST_FAMILY(FloatingPointTypes, uniformFromCount_endpoint_false, ())
INSTANTIATE_TEST_FAMILY(FloatingPointTypes, uniformFromCount_num_zero, ())
INSTANTIATE_TEST_FAMILY(FloatingPointTypes, uniformFromCount_num_one, ())
INSTANTIATE_TEST_FAMILY(FloatingPointTypes, uniformFromCount_floating_point_values, ())

}  // namespace factory_tests
