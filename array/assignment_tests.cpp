/*
 * Checks Array assignment: a scalar of the element type fills a 2 x 2 x 2 array, and one array's
 * values replace another's. A scalar of another type, or any scalar given to a text array, must
 * raise a type error.
 */
#include "array/assignment_tests.hpp"

#include "array/expected_errors.hpp"
#include "array/operation_checks.hpp"
#include "module/element_types.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <pybind11/pybind11.h>

#include <string>

namespace array_tests {

template <class T>
void setArrayToScalar()
{
    Array a = arrayfactory::zeros<T>({2, 2, 2}, 'C');
    const T value = T(1);
    a = value;
    // The check is the array's own != with the scalar.
    if (a != value) {
        throw pybind11::value_error("expected modification of array");
    }
}

template <class T>
void setFromArrayConsideringAllTypes()
{
    Array a = arrayfactory::zeros<T>({2, 2, 2}, 'C');
    const Array b = arrayfactory::ones<T>({2, 2, 2}, 'C');
    a = b;
    expectResult(a, T(1));
}

void setFromArrayToRange()
{
    Array a = arrayOfValues<double>({2.0, 4.0, 6.0});
    const Array b = arrayOfValues<double>({1.0, 2.0, 3.0});
    const Array expected = arrayOfValues<double>({1.0, 2.0, 3.0});
    a = b;
    expectResult(a, expected);
}

void catchErrorWhenAssigningWrongScalarType()
{
    Array a = arrayfactory::zeros<int>({2, 2, 2}, 'C');
    // 1.0 is a double, while the elements are int.
    expectTypeError([&] { a = 1.0; }, messageStartingWith("Wrong requested"));
}

void catchErrorWhenAssigningScalarToStringArray()
{
    Array a(std::string("a string"));
    expectTypeError([&] { a = 1; }, messageEqualTo("cannot assign a scalar to an array containing a string"));
}

// Only the two templated tests run per type.
INSTANTIATE_TEST_FAMILY(AllTypes, setArrayToScalar, ())
INSTANTIATE_TEST_FAMILY(AllTypes, setFromArrayConsideringAllTypes, ())

}  // namespace array_tests
