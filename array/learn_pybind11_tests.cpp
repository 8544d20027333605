/*
 * Runs the shared indexing-copy checks on a new three-element int array, and writes two elements
 * through the raw pointer of a buffer request.
 */
#include "array/learn_pybind11_tests.hpp"

#include <pybind11/numpy.h>

namespace py = pybind11;

namespace learn_pybind11_tests {

void slicingReferences()
{
    const int values[] = {1, 2, 3};
    py::array_t<int> array(3, values);
    requireIndexingCopiesElementZero(array);
}

void pointerAccess()
{
    const int values[] = {0, 1, 2};
    py::array_t<int> array(3, values);
    auto* elements = static_cast<int*>(array.request().ptr);
    elements[1] = 7;
    elements[2] = 5;
}

}  // namespace learn_pybind11_tests
