#include "array/element_reference_tests.hpp"

#include "module/block_arrays.hpp"
#include "module/element_types.hpp"
#include "module/value_checks.hpp"

#include <core_shared/array.hpp>

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace array_tests {

template <class T>
void getItemAtIndex()
{
    T buffer[3] = {static_cast<T>(0), static_cast<T>(1), static_cast<T>(0)};
    Array array = arrayFromBlock(buffer, {3}, false);
    T& item = array.getItemAtIndex<T>(0UL);
    // Written past the array: only a reference into the buffer itself sees it.
    buffer[0] = static_cast<T>(1);
    if (!matchesExpected(item, static_cast<T>(1))) {
        throw py::value_error("should not have made copy");
    }
}

INSTANTIATE_TEST_FAMILY(AllTypes, getItemAtIndex, ())

}  // namespace array_tests
