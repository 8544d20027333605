/*
 * Checks hasDataOfType: a zeros array of each type in the family reports its own type, and a bool
 * array does not report float.
 */
#include "array/element_type_tests.hpp"

#include "module/element_types.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace array_tests {

template <class T>
void hasDataOfType()
{
    Array array = arrayfactory::zeros<T>({3}, 'C');
    if (!array.hasDataOfType<T>()) {
        throw py::value_error("Did not get the expected data type");
    }
}

INSTANTIATE_TEST_FAMILY(AllTypes, hasDataOfType, ())

void doNotHaveDataOfType()
{
    // bool and float differ, so the answer must be false.
    Array array = arrayfactory::zeros<bool>({3}, 'C');
    if (array.hasDataOfType<float>()) {
        throw py::value_error("wrong data type match");
    }
}

}  // namespace array_tests
