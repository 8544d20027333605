/*
 * Builds an Array empty, from text, from another Array and from a NumPy int array, then asks some
 * of its queries: dimensions and size, whether it holds text, and whether it counts as None. Each
 * query test throws a value_error when the answer differs from the one it states.
 */
#include "array/construction_tests.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <pybind11/numpy.h>

#include <string>

namespace py = pybind11;

namespace array_tests {

// The construction tests check nothing: they pass unless building or releasing raises.

void constructorEmpty() { Array array; }

void constructorString() { Array array(std::string("test string")); }

void constructorAnotherArray()
{
    Array original(std::string("test string"));
    // The copy is made from an array that holds text.
    Array copy(original);
}

void constructorPyArray()
{
    const int values[] = {1, 2, 3};
    // A three-element NumPy int array made from the local values.
    py::array_t<int> numbers(3, values);
    Array array(numbers);
}

void getArrayProperties()
{
    // A 3 x 3 array: two dimensions, nine elements.
    Array array = arrayfactory::zeros<signed char>({3, 3}, 'C');
    if (array.dimensions() != 2) {
        throw py::value_error("array got wrong dimensions");
    }
    if (array.size() != 9) {
        throw py::value_error("array got wrong size");
    }
}

void arrayWithStringHasStringTrue()
{
    Array array(std::string("test string"));
    if (!array.hasString()) {
        throw py::value_error("should have detected string in array");
    }
}

void arrayWithUnicodeStringHasStringTrue()
{
    // The Greek letters alpha to epsilon, two UTF-8 bytes each.
    Array array(std::string("\xce\xb1\xce\xb2\xce\xb3\xce\xb4\xce\xb5"));
    if (!array.hasString()) {
        throw py::value_error("should have detected string in array with unicode string");
    }
}

void arrayWithNumbersHasStringFalse()
{
    // The numbers 0 to 4, held as signed char, are not text.
    Array array = arrayfactory::uniformFromStep<signed char>(0.0, 5.0, 1.0);
    if (array.hasString()) {
        throw py::value_error("array with numbers should not have been detected as string");
    }
}

void isNone()
{
    Array array;
    if (!array.isNone()) {
        throw py::value_error("The array should have been None");
    }
}

void arrayWithNumbersIsNotNone()
{
    Array array = arrayfactory::zeros<signed char>({2}, 'C');
    if (array.isNone()) {
        throw py::value_error("array with numbers should not have been None");
    }
}

void arrayWithStringIsNotNone()
{
    Array array(std::string("test"));
    if (array.isNone()) {
        throw py::value_error("array with string should not have been None");
    }
}

void arrayWithNumberOfSizeZeroIsNone()
{
    // A factory array with zero elements counts as None, unlike the two-element array above.
    Array array = arrayfactory::zeros<signed char>({0}, 'C');
    if (!array.isNone()) {
        throw py::value_error("zero-size array should have been considered as None");
    }
}

}  // namespace array_tests
