/*
 * Exercises the checks reached through Array::must(): element type, number of dimensions, equal
 * element count, and the library's check before a scalar is set. A check that passes returns
 * without throwing. Each refusal runs inside expectTypeError, with a matcher on the start or the
 * whole of the message. The size tests compare a four-element int range with a vector of float, an
 * Array of signed char and a NumPy int array, the three kinds for which assertion_checks.cpp
 * instantiates haveSameSizeAs.
 */
#include "array/assertion_tests.hpp"

#include "array/expected_errors.hpp"
#include "array/operation_checks.hpp"
#include "module/element_types.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <string>
#include <vector>

namespace array_tests {

namespace {

// The size tests compare these four elements with four, then with three.
Array rangeOfFour() { return arrayfactory::uniformFromStep<int>(1.0, 5.0, 1.0); }

}  // namespace

void assertSameSizeAsVector()
{
    const Array a = rangeOfFour();
    // The float elements do not matter: only the counts are compared, four against four and then
    // four against three.
    expectSizeCheckToAcceptThenRefuse(
        a, [] { return std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}; },
        [] { return std::vector<float>{1.0f, 2.0f, 3.0f}; });
}

void assertSameSizeAsArray()
{
    const Array a = rangeOfFour();
    expectSizeCheckToAcceptThenRefuse(
        a, [] { return arrayfactory::uniformFromStep<signed char>(1.0, 5.0, 1.0); },
        [] { return arrayfactory::uniformFromStep<signed char>(1.0, 4.0, 1.0); });
}

void assertSameSizeAsPyArray()
{
    const Array a = rangeOfFour();
    expectSizeCheckToAcceptThenRefuse(
        a, [] { return numpyCopyOf<int>({1, 2, 3, 4}); }, [] { return numpyCopyOf<int>({1, 2, 3}); });
}

template <class T>
void mustHaveDataOfTypeAndDimensions()
{
    // One, two and three dimensions, so haveDataOfDimensions is asked for 1, 2 and 3 in turn.
    const std::vector<std::vector<size_t>> shapes = {{3}, {3, 3}, {3, 3, 3}};
    for (const std::vector<size_t>& shape : shapes) {
        const Array a = arrayfactory::zeros<T>(shape, 'C');
        const Array::Assertions& must = a.must();
        must.haveDataOfType<T>();
        must.haveDataOfDimensions(shape.size());
    }
}

template <class T>
void mustHaveDataOfType()
{
    const Array a = arrayfactory::zeros<T>({3}, 'C');
    a.must().haveDataOfType<T>();
}

void mustHaveDataOfTypeCatchExpectedError()
{
    expectTypeError(
        [] {
            const Array a = arrayfactory::zeros<int>({3}, 'C');
            // An int array is asked for float. Only the prefix is matched, because the type's name
            // follows it in the message.
            a.must().haveDataOfType<float>();
        },
        messageStartingWith("Wrong requested type"));
}

void mustHaveDataOfDimensions()
{
    const std::vector<std::vector<size_t>> shapes = {{2}, {2, 2}, {2, 2, 2}};
    for (const std::vector<size_t>& shape : shapes) {
        const Array a = arrayfactory::zeros<bool>(shape, 'C');
        a.must().haveDataOfDimensions(shape.size());
    }
}

void mustHaveDataOfDimensionsCatchExpectedError()
{
    const Array a = arrayfactory::zeros<bool>({2}, 'C');
    // A one-dimensional array is asked for two dimensions.
    expectTypeError([&] { a.must().haveDataOfDimensions(2); }, messageStartingWith("Expected dimensions"));
}

template <class T>
void mustHaveValidDataTypeForSettingScalar()
{
    const Array a = arrayfactory::zeros<T>({3}, 'C');
    a.must().haveValidDataTypeForSettingScalar<T>();
}

void mustHaveValidDataTypeForSettingScalarCatchExpectedError()
{
    const Array a(std::string("a string"));
    // Even an int scalar is refused for an array built from text.
    expectTypeError([&] { a.must().haveValidDataTypeForSettingScalar<int>(); },
                    messageEqualTo("cannot assign a scalar to an array containing a string"));
}

INSTANTIATE_TEST_FAMILY(AllTypes, mustHaveDataOfTypeAndDimensions, ())
INSTANTIATE_TEST_FAMILY(AllTypes, mustHaveDataOfType, ())
INSTANTIATE_TEST_FAMILY(AllTypes, mustHaveValidDataTypeForSettingScalar, ())

}  // namespace array_tests
