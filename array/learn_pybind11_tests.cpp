#include "array/learn_pybind11_tests.hpp"

#include <pybind11/numpy.h>

namespace py = pybind11;

namespace learn_pybind11_tests {

void slicingReferences()
{
    const int values[] = {1, 2, 3};
    py::array_t<int> array(3, values);
    auto elements = array.mutable_unchecked<1>();

    // Element 0 comes back as a NumPy scalar, which py::array turns into a new 0-d array.
    py::array element = array[py::make_tuple(0)];
    auto elementValue = element.mutable_unchecked<int, 0>();
    elementValue() = 5;
    if (elements(0) == 5) {
        throw py::value_error("unexpectedly did not make copy using py::array");
    }

    // Assigning to a named accessor replaces the object it cached, not the array's element.
    auto item = array[py::make_tuple(0)];
    item = 7;
    if (elements(0) == 7) {
        throw py::value_error("unexpectedly did not make copy using accessor");
    }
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
