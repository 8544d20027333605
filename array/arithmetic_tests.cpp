/*
 * Checks Array's in-place +=, -=, *= and /=, each with a scalar and with a second array. Every
 * test builds its operands with arrayfactory or arrayOfValues and applies one operator to the left
 * array. It then hands the changed array and its expectation, an array or a single value, to
 * expectResult, or for the scalar quotients to expectQuotient. The templated tests run once per
 * numeric type; the others use fixed int or double data.
 */
#include "array/arithmetic_tests.hpp"

#include "array/operation_checks.hpp"
#include "module/element_types.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <pybind11/pybind11.h>

#include <vector>

namespace array_tests {

namespace {

// A failed division shows both arrays before it is reported.
void expectQuotient(const Array& result, const Array& expected)
{
    // Arrays are compared with !=. On a mismatch the expected array is printed before the result,
    // and then a value_error ends the test.
    if (result != expected) {
        pybind11::print(expected);
        pybind11::print(result);
        throw pybind11::value_error("did not get the expected result");
    }
}

// a = left, b = right and expected are made first, then a takes the result of `apply`.
template <class Apply>
void expectResultOfDoubles(const std::vector<double>& left, const std::vector<double>& right, Apply apply,
                           const std::vector<double>& expectedValues)
{
    Array a = arrayOfValues(left);
    const Array b = arrayOfValues(right);
    const Array expected = arrayOfValues(expectedValues);
    // b reaches the lambda as const, so only a can change.
    apply(a, b);
    expectResult(a, expected);
}

}  // namespace

template <class T>
void addScalarConsideringAllTypes()
{
    // Eight zeros plus T(1) gives eight ones; the expectation is the scalar itself, not an array.
    Array a = arrayfactory::zeros<T>({2, 2, 2}, 'C');
    const T value = T(1);
    a += value;
    expectResult(a, value);
}

void addScalarToRange()
{
    // The stop is left out, as the four values {0, 2, 4, 6} of the (0.0, 4.0, 1.0) range below
    // show. So this holds 0 to 9, and adding one gives 1 to 10, the range from 1.0 to 11.0.
    Array a = arrayfactory::uniformFromStep<int>(0.0, 10.0, 1.0);
    a += 1;
    const Array expected = arrayfactory::uniformFromStep<int>(1.0, 11.0, 1.0);
    expectResult(a, expected);
}

void substractScalarToRange()
{
    Array a = arrayfactory::uniformFromStep<int>(1.0, 11.0, 1.0);
    a -= 1;
    const Array expected = arrayfactory::uniformFromStep<int>(0.0, 10.0, 1.0);
    expectResult(a, expected);
}

template <class T>
void multiplyScalarConsideringAllTypes()
{
    Array a = arrayfactory::ones<T>({2, 2, 2}, 'C');
    const T value = T(0);
    // Ones times T(0) must give zeros in each numeric type.
    a *= value;
    expectResult(a, value);
}

void multiplyScalarToRange()
{
    Array a = arrayfactory::uniformFromStep<int>(0.0, 4.0, 1.0);
    a *= 2;
    const Array expected = arrayOfValues<int>({0, 2, 4, 6});
    expectResult(a, expected);
}

void divideScalarToRangeOfIntegers()
{
    // Each value is even, so integer division leaves no remainder: 6 / 2 = 3.
    Array a = arrayOfValues<int>({2, 4, 6});
    a /= 2;
    const Array expected = arrayOfValues<int>({1, 2, 3});
    expectQuotient(a, expected);
}

void divideScalarToRangeOfFloats()
{
    // Halving 2.0, 4.0 and 6.0 is exact in double, so an exact comparison can hold.
    Array a = arrayOfValues<double>({2.0, 4.0, 6.0});
    a /= 2.0;
    const Array expected = arrayOfValues<double>({1.0, 2.0, 3.0});
    expectQuotient(a, expected);
}

template <class T>
void addFromArrayConsideringAllTypes()
{
    Array a = arrayfactory::zeros<T>({2, 2, 2}, 'C');
    const Array b = arrayfactory::ones<T>({2, 2, 2}, 'C');
    a += b;
    expectResult(a, T(1));
}

void addFromArrayToRange()
{
    // Element by element: 2 + 1 = 3, 4 + 2 = 6, 6 + 3 = 9.
    expectResultOfDoubles({2.0, 4.0, 6.0}, {1.0, 2.0, 3.0}, [](Array& a, const Array& b) { a += b; }, {3.0, 6.0, 9.0});
}

template <class T>
void substractFromArrayConsideringAllTypes()
{
    Array a = arrayfactory::ones<T>({2, 2, 2}, 'C');
    const Array b = arrayfactory::ones<T>({2, 2, 2}, 'C');
    a -= b;
    expectResult(a, T(0));
}

void substractFromArrayToRange()
{
    // 2 - 1 = 1, 8 - 2 = 6, 7 - 3 = 4.
    expectResultOfDoubles({2.0, 8.0, 7.0}, {1.0, 2.0, 3.0}, [](Array& a, const Array& b) { a -= b; }, {1.0, 6.0, 4.0});
}

template <class T>
void multiplyFromArrayConsideringAllTypes()
{
    Array a = arrayfactory::ones<T>({2, 2, 2}, 'C');
    const Array b = arrayfactory::zeros<T>({2, 2, 2}, 'C');
    a *= b;
    expectResult(a, T(0));
}

void multiplyFromArrayToRange()
{
    expectResultOfDoubles({2.0, 3.0, 3.0}, {1.0, 2.0, 3.0}, [](Array& a, const Array& b) { a *= b; }, {2.0, 6.0, 9.0});
}

template <class T>
void divideFromArrayConsideringAllTypes()
{
    Array a = arrayfactory::ones<T>({2, 2, 2}, 'C');
    const Array b = arrayfactory::ones<T>({2, 2, 2}, 'C');
    // Ones divided by ones keeps every element at one, with no zero divisor for the integer types.
    a /= b;
    expectResult(a, T(1));
}

void divideFromArrayToRange()
{
    // 2 / 1 = 2, 4 / 2 = 2, 6 / 2 = 3, all exact.
    expectResultOfDoubles({2.0, 4.0, 6.0}, {1.0, 2.0, 2.0}, [](Array& a, const Array& b) { a /= b; }, {2.0, 2.0, 3.0});
}

// Only the templated tests are registered here, one instance per numeric type.
INSTANTIATE_TEST_FAMILY(NumericTypes, addScalarConsideringAllTypes, ())
INSTANTIATE_TEST_FAMILY(NumericTypes, multiplyScalarConsideringAllTypes, ())
INSTANTIATE_TEST_FAMILY(NumericTypes, addFromArrayConsideringAllTypes, ())
INSTANTIATE_TEST_FAMILY(NumericTypes, substractFromArrayConsideringAllTypes, ())
INSTANTIATE_TEST_FAMILY(NumericTypes, multiplyFromArrayConsideringAllTypes, ())
INSTANTIATE_TEST_FAMILY(NumericTypes, divideFromArrayConsideringAllTypes, ())

}  // namespace array_tests
