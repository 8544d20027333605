/*
 * Checks Array::getFlatIndex on a 2 x 3 x 4 signed char array made in each memory order. Three
 * index probes, each with its memory position worked out for that shape, are compared with what
 * getFlatIndex returns.
 */
#include "array/flat_index_tests.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// One index, with its memory position counted in elements under each order.
struct FlatIndexProbe {
    std::vector<size_t> index;
    size_t inStyleC;
    size_t inStyleFortran;
};

// The first and the last element agree in both orders; only {0, 1, 2} tells them apart.
const FlatIndexProbe flatIndexProbes[] = {
    {{0, 0, 0}, 0, 0},
    {{1, 2, 3}, 23, 23},
    {{0, 1, 2}, 6, 14},
};

}  // namespace

namespace array_tests {

void requireFlatIndicesOfOrder(const Array& array, char order)
{
    for (const FlatIndexProbe& probe : flatIndexProbes) {
        // Any order other than 'C' is checked against the Fortran position. In C order the element
        // strides are 12, 4 and 1, so {0, 1, 2} gives 4 + 2 = 6. In Fortran order they are 1, 2
        // and 6, so it gives 2 + 12 = 14.
        const size_t expected = order == 'C' ? probe.inStyleC : probe.inStyleFortran;
        const size_t flatIndex = array.getFlatIndex(probe.index);
        if (flatIndex != expected) {
            throw py::value_error(std::string("Test failed for order ") + order + ", expected "
                                  + std::to_string(expected) + "  but got " + std::to_string(flatIndex));
        }
    }
}

void getFlatIndexOfArrayInStyleC()
{
    // Only positions are asked for, so the elements that empty leaves unset are never read.
    Array array = arrayfactory::empty<signed char>({2, 3, 4}, 'C');
    requireFlatIndicesOfOrder(array, 'C');
}

void getFlatIndexOfArrayInStyleFortran()
{
    Array array = arrayfactory::empty<signed char>({2, 3, 4}, 'F');
    requireFlatIndicesOfOrder(array, 'F');
}

}  // namespace array_tests
