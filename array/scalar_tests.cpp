/*
 * Tests, per element type of the AllTypes family, which arrays isScalar accepts. It also tests
 * that operator[] gives a scalar view that shares the source element's memory.
 */
#include "array/scalar_tests.hpp"

#include "module/element_types.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <pybind11/pybind11.h>

#include <string>

namespace py = pybind11;

namespace {

void requireScalar(const Array& array, bool expected)
{
    if (array.isScalar() != expected) {
        throw py::value_error(expected ? "should have been detected as scalar"
                                       : "should not have been detected as scalar");
    }
}

}  // namespace

namespace array_tests {

template <class T>
void isScalar()
{
    // Only the one-element numeric array below must count as scalar. None, zero elements, two
    // elements, a 3 x 3 matrix and a one-element text array must not.
    Array none;
    requireScalar(none, false);
    Array zeroSize = arrayfactory::zeros<T>({0}, 'C');
    requireScalar(zeroSize, false);
    Array oneElement = arrayfactory::zeros<T>({1}, 'C');
    requireScalar(oneElement, true);
    Array twoElements = arrayfactory::zeros<T>({2}, 'C');
    requireScalar(twoElements, false);
    Array square = arrayfactory::zeros<T>({3, 3}, 'C');
    requireScalar(square, false);
    Array text = arrayfactory::arrayFromString(std::string("test string"));
    requireScalar(text, false);
}

template <class T>
void scalarSlicingProducesScalar()
{
    Array source = arrayfactory::zeros<T>({2}, 'C');
    // Element 0 comes back as a one-element view, and that view must count as scalar itself.
    Array view = source[0];
    if (!view.isScalar()) {
        throw py::value_error("slicing result expected scalar");
    }
}

template <class T>
void scalarSlicingDoesNotMakeCopy()
{
    Array source = arrayfactory::zeros<T>({2}, 'C');
    const T value = static_cast<T>(1);
    // The view is taken before the write. It can only show 1 if it shares source's memory rather
    // than holding a copy.
    Array firstView = source[0];
    // source[0] is a temporary view. Assigning the scalar sets its one element, which lies in
    // source's memory.
    source[0] = value;
    if (firstView != value) {
        throw py::value_error("slicing result should not have made copy");
    }
}

INSTANTIATE_TEST_FAMILY(AllTypes, isScalar, ())
INSTANTIATE_TEST_FAMILY(AllTypes, scalarSlicingProducesScalar, ())
INSTANTIATE_TEST_FAMILY(AllTypes, scalarSlicingDoesNotMakeCopy, ())

}  // namespace array_tests
