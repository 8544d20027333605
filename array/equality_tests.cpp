/*
 * Checks Array's == and != against another array, a scalar and text. Each case goes through
 * expectAnswers or expectTextAnswers, which take both answers and pass them to judgeAnswers with
 * the expected outcome and one message per operator. The cases show what equality ignores: element
 * type, memory order, and shape when the counts match. They also show what it does not ignore: a
 * differing size or value. The templated cases run once per type of the AllTypes family.
 */
#include "array/equality_tests.hpp"

#include "module/element_types.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <pybind11/pybind11.h>

#include <string>

namespace array_tests {

namespace {

// "ρω" in UTF-8.
const char* const greekText = "\xCF\x81\xCF\x89";

// Every comparison asks both operators before it looks at either answer, so that each is
// checked against the other as well as against the expectation; `==` is reported first.
void judgeAnswers(bool equal, bool different, bool expectedEqual, const char* wrongEqual, const char* wrongDifferent)
{
    // == must give exactly the expected outcome.
    if (equal != expectedEqual) {
        throw pybind11::value_error(wrongEqual);
    }
    // != must give the opposite, so it fails when it matches the expectation. For example, when
    // equal arrays are expected, a != that answers true is reported.
    if (different == expectedEqual) {
        throw pybind11::value_error(wrongDifferent);
    }
}

// `value` is another array or a scalar.
template <class Value>
void expectAnswers(const Array& array, const Value& value, bool expectedEqual, const char* wrongEqual,
                   const char* wrongDifferent)
{
    // Value is an Array or a scalar of the element type, so one template serves both kinds of
    // comparison.
    const bool equal = array == value;
    const bool different = array != value;
    judgeAnswers(equal, different, expectedEqual, wrongEqual, wrongDifferent);
}

void expectEqualArrays(const Array& a, const Array& b)
{
    expectAnswers(a, b, true, "expected equal arrays: failed operator==", "expected equal arrays: failed operator!=");
}

void expectDifferentArrays(const Array& a, const Array& b)
{
    expectAnswers(a, b, false, "expected different arrays: failed operator==",
                  "expected different arrays: failed operator!=");
}

template <class T>
void expectArrayEqualToScalar(const Array& array, const T& scalar)
{
    expectAnswers(array, scalar, true, "expected array equal to scalar: failed operator==",
                  "expected array equal to scalar: failed operator!=");
}

template <class T>
void expectArrayDifferentToScalar(const Array& array, const T& scalar)
{
    expectAnswers(array, scalar, false, "expected array different to scalar: failed operator==",
                  "expected array different to scalar: failed operator!=");
}

// Each operator gets a text of its own.
void expectTextAnswers(const Array& array, const char* text, bool expectedEqual, const char* wrongEqual,
                       const char* wrongDifferent)
{
    // The text is turned into a std::string separately for each operator.
    const bool equal = array == std::string(text);
    const bool different = array != std::string(text);
    judgeAnswers(equal, different, expectedEqual, wrongEqual, wrongDifferent);
}

void expectEqualToString(const Array& array, const char* text)
{
    expectTextAnswers(array, text, true, "expected equal to string", "expected not different to string");
}

void expectDifferentToString(const Array& array, const char* text)
{
    expectTextAnswers(array, text, false, "expected not equal to string", "expected different to string");
}

}  // namespace

template <class T>
void twoIdenticalArraysAreEqual()
{
    const Array a = arrayfactory::zeros<T>({3, 3, 3}, 'C');
    const Array b = arrayfactory::zeros<T>({3, 3, 3}, 'C');
    expectEqualArrays(a, b);
}

template <class T>
void twoIdenticalArraysButWithDifferentMemoryLayoutAreEqual()
{
    const Array a = arrayfactory::zeros<T>({3, 3, 3}, 'C');
    // The same zeros in C and in Fortran order: the memory layout does not decide equality.
    const Array b = arrayfactory::zeros<T>({3, 3, 3}, 'F');
    expectEqualArrays(a, b);
}

template <class T>
void twoArraysWithDifferentItemsAreNotEqual()
{
    const Array a = arrayfactory::zeros<T>({3, 3, 3}, 'C');
    const Array b = arrayfactory::ones<T>({3, 3, 3}, 'C');
    expectDifferentArrays(a, b);
}

void twoIdenticalArraysButWithDifferentDataTypesAreEqual()
{
    // int zeros and float zeros compare equal, so the element type does not decide it either.
    const Array a = arrayfactory::zeros<int>({3, 3, 3}, 'C');
    const Array b = arrayfactory::zeros<float>({3, 3, 3}, 'C');
    expectEqualArrays(a, b);
}

template <class T>
void twoArraysWithDifferentSizesAreNotEqual()
{
    const Array a = arrayfactory::zeros<T>({3}, 'C');
    // Three zeros against four: the size alone makes them differ.
    const Array b = arrayfactory::zeros<T>({4}, 'C');
    expectDifferentArrays(a, b);
}

template <class T>
void twoArraysWithDifferentShapesButSameSizeAreEqual()
{
    const Array a = arrayfactory::zeros<T>({9}, 'C');
    // Nine zeros in one row and nine in a 3 x 3 array are equal.
    const Array b = arrayfactory::zeros<T>({3, 3}, 'C');
    expectEqualArrays(a, b);
}

template <class T>
void arrayOfZerosIsEqualToScalarZero()
{
    const Array a = arrayfactory::zeros<T>({3, 3, 3}, 'C');
    // T is given explicitly, so the scalar is compared as the element type.
    expectArrayEqualToScalar<T>(a, T(0));
}

template <class T>
void arrayOfZerosIsDifferentToScalarOne()
{
    const Array a = arrayfactory::zeros<T>({3, 3, 3}, 'C');
    expectArrayDifferentToScalar<T>(a, T(1));
}

// Each value of the range is held by one element only, so the range equals none of them,
// nor any of the three values beyond it.
void rangeIsNeverEqualToScalar()
{
    // The stop is left out, so this holds 0, 1, 2, 3 and 4.
    const Array range = arrayfactory::uniformFromStep<short>(0.0, 5.0, 1.0);
    // range.size() + 3 = 8, so i runs from 0 to 7. Each of 0 to 4 is held by one element, and 5 to
    // 7 by none.
    for (unsigned long i = 0; i < range.size() + 3; ++i) {
        expectArrayDifferentToScalar<short>(range, static_cast<short>(i));
    }
}

void twoIdenticalArraysContainingStringsAreEqual()
{
    const Array a(std::string("test string"));
    const Array b(std::string("test string"));
    expectEqualArrays(a, b);
}

void twoIdenticalArraysContainingUnicodeStringsAreEqual()
{
    const Array a{std::string(greekText)};
    const Array b{std::string(greekText)};
    expectEqualArrays(a, b);
}

void arrayEqualToString()
{
    const Array array(std::string("test"));
    expectEqualToString(array, "test");
}

void arrayEqualToUnicodeString()
{
    const Array array{std::string(greekText)};
    expectEqualToString(array, greekText);
}

void arrayDifferentToString()
{
    const Array array{std::string(greekText)};
    // Greek text against a Latin word, so == must answer false and != true.
    expectDifferentToString(array, "toto");
}

void numericalArrayDifferentToString()
{
    const Array array = arrayfactory::zeros<int>({2, 2}, 'C');
    // Four int zeros against text must differ.
    expectDifferentToString(array, "toto");
}

// Only the templated tests run per type; the others use one fixed type or text.
INSTANTIATE_TEST_FAMILY(AllTypes, twoIdenticalArraysAreEqual, ())
INSTANTIATE_TEST_FAMILY(AllTypes, twoIdenticalArraysButWithDifferentMemoryLayoutAreEqual, ())
INSTANTIATE_TEST_FAMILY(AllTypes, twoArraysWithDifferentItemsAreNotEqual, ())
INSTANTIATE_TEST_FAMILY(AllTypes, twoArraysWithDifferentSizesAreNotEqual, ())
INSTANTIATE_TEST_FAMILY(AllTypes, twoArraysWithDifferentShapesButSameSizeAreEqual, ())
INSTANTIATE_TEST_FAMILY(AllTypes, arrayOfZerosIsEqualToScalarZero, ())
INSTANTIATE_TEST_FAMILY(AllTypes, arrayOfZerosIsDifferentToScalarOne, ())

}  // namespace array_tests
