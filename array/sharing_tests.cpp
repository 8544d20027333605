/*
 * Wraps a two-int stack buffer in an Array and copies that Array twice. It then writes to the
 * buffer directly and requires each copy to read 1 at index 0.
 */
#include "array/sharing_tests.hpp"

#include "module/block_arrays.hpp"

#include <core_shared/array.hpp>

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace py = pybind11;

namespace array_tests {

void sharingData()
{
    int buffer[2] = {0, 0};
    Array first = arrayFromBlock(buffer, {2}, false);
    Array second(first);
    Array third(second);

    // The write bypasses all three Arrays, so each one sees it only if it views buffer itself.
    buffer[0] = 1;

    const std::vector<Array> copies{first, second, third};
    for (size_t i = 0; i < copies.size(); ++i) {
        Array copy = copies[i];
        const int value = copy.getItemAtIndex<int>(0UL);
        if (value != 1) {
            throw py::value_error("array" + std::to_string(i) + " data was not shared, expected 1 but got "
                                  + std::to_string(value));
        }
    }
}

}  // namespace array_tests
