#pragma once

// The binding layer's NumPy support on its own: what indexing copies, and writing through
// the data pointer of a buffer request.

#include <pybind11/numpy.h>

namespace learn_pybind11_tests {

void slicingReferences();
void pointerAccess();

// The two checks of slicingReferences on `array`, a writable one-dimensional int32 array
// whose element 0 is neither 5 nor 7: writing 5 into the array made from element 0, and
// assigning 7 to a named item accessor of element 0, must both leave element 0 as it is.
inline void requireIndexingCopiesElementZero(pybind11::array& array)
{
    auto elements = array.mutable_unchecked<int, 1>();

    // Element 0 comes back as a NumPy scalar, which py::array turns into a new 0-d array.
    pybind11::array element = array[pybind11::make_tuple(0)];
    // An item that is an array already is taken as it is: only an int32 one may be written as int.
    if (!pybind11::array_t<int>::check_(element)) {
        throw pybind11::value_error("element 0 should have come back as an int32 value");
    }
    auto elementValue = element.mutable_unchecked<int, 0>();
    elementValue() = 5;
    if (elements(0) == 5) {
        throw pybind11::value_error("unexpectedly did not make copy using py::array");
    }

    // Assigning to a named accessor replaces the object it cached, not the array's element.
    auto item = array[pybind11::make_tuple(0)];
    item = 7;
    if (elements(0) == 7) {
        throw pybind11::value_error("unexpectedly did not make copy using accessor");
    }
}

}  // namespace learn_pybind11_tests
