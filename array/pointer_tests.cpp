#include "array/pointer_tests.hpp"

#include "module/element_types.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <pybind11/numpy.h>

#include <cstdint>
#include <iostream>
#include <string>

namespace py = pybind11;

namespace {

// The tests write or print both elements of a two-element array through the pointer and
// check nothing of them. A pointer that does not address two elements of T in the array's
// own memory (read from NumPy, not from the library under test) fails here instead of
// writing or reading outside the array. Only the element width is compared: no test here
// depends on the pointer operations checking the element type.
template <class T>
void requireTwoElementsBehind(const Array& array, const T* pointer)
{
    constexpr size_t count = 2;
    if (pointer == nullptr) {
        throw py::value_error("pointer of data should not have been null");
    }
    const py::array elements = array.pyArray();
    const bool contiguous = elements && (elements.flags() & (py::array::c_style | py::array::f_style)) != 0;
    if (!contiguous || elements.itemsize() != static_cast<py::ssize_t>(sizeof(T))
        || static_cast<size_t>(elements.size()) < count) {
        throw py::value_error("array should have held 2 contiguous elements of type " + dataTypeName<T>());
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(elements.data());
    const auto first = reinterpret_cast<std::uintptr_t>(pointer);
    if (first < begin || first + count * sizeof(T) > begin + static_cast<size_t>(elements.nbytes())) {
        throw py::value_error("pointer of data should have addressed 2 elements of the array");
    }
}

template <class T>
void writeOnesThrough(const Array& array, T* elements)
{
    requireTwoElementsBehind<T>(array, elements);
    elements[0] = static_cast<T>(1);
    elements[1] = static_cast<T>(1);
}

}  // namespace

namespace array_tests {

template <class T>
void getPointerOfDataSafely()
{
    Array array = arrayfactory::zeros<T>({2}, 'C');
    writeOnesThrough(array, array.getPointerOfDataSafely<T>());
}

template <class T>
void getPointerOfModifiableDataFast()
{
    Array array = arrayfactory::zeros<T>({2}, 'C');
    writeOnesThrough(array, array.getPointerOfModifiableDataFast<T>());
}

// The stream's own insertion: one-byte integers come out as characters, bool as 0 or 1.
template <class T>
void getPointerOfReadOnlyDataFast()
{
    const Array array = arrayfactory::zeros<T>({2}, 'C');
    const T* elements = array.getPointerOfReadOnlyDataFast<T>();
    requireTwoElementsBehind(array, elements);
    std::cout << elements[0] << std::endl;
    std::cout << elements[1] << std::endl;
}

INSTANTIATE_TEST_FAMILY(AllTypes, getPointerOfDataSafely, ())
INSTANTIATE_TEST_FAMILY(AllTypes, getPointerOfModifiableDataFast, ())
INSTANTIATE_TEST_FAMILY(AllTypes, getPointerOfReadOnlyDataFast, ())

}  // namespace array_tests
