/*
 * Checks the contiguity queries of Array over a table of factory layouts and over one strided
 * view. Each table row gives a shape and order for zeros, plus the expected answer for C style and
 * for Fortran style. Every row must also be contiguous in general. The view, a block sliced from a
 * 3 x 3 array, must not be.
 */
#include "array/contiguity_tests.hpp"

#include "module/element_types.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <pybind11/numpy.h>

#include <string>
#include <vector>

namespace py = pybind11;

namespace {

struct ContiguousLayout {
    std::vector<size_t> shape;
    char order;
    const char* subject;
    bool inStyleC;
    bool inStyleFortran;
};

// A one-dimensional array is contiguous in both styles; the others only in their own order.
const ContiguousLayout contiguousLayouts[] = {
    {{3}, 'C', "dim 1 vector", true, true},
    {{3, 3}, 'C', "dim 2 matrix", true, false},
    {{3, 3}, 'F', "dim 2 matrix", false, true},
    {{3, 3, 3}, 'C', "dim 3 matrix", true, false},
    {{3, 3, 3}, 'F', "dim 3 matrix", false, true},
};

// The message says whether the layout should or should not have been detected in the given style.
void requireDetection(bool detected, bool expected, const std::string& subject, const char* style)
{
    if (detected != expected) {
        throw py::value_error(subject + (expected ? " should have been" : " should not have been") + " detected as "
                              + style);
    }
}

}  // namespace

namespace array_tests {

template <class T>
void contiguity()
{
    for (const ContiguousLayout& layout : contiguousLayouts) {
        Array array = arrayfactory::zeros<T>(layout.shape, layout.order);
        requireDetection(array.isContiguousInStyleC(), layout.inStyleC, layout.subject, "C contiguous");
        requireDetection(array.isContiguousInStyleFortran(), layout.inStyleFortran, layout.subject, "F contiguous");
        requireDetection(array.isContiguous(), true, layout.subject, "contiguous");
    }

    Array base = arrayfactory::zeros<T>({3, 3}, 'C');
    // Both slices take indices 1 and 2.
    py::slice rows(1, 3, 1);
    py::slice columns(1, 3, 1);
    // The lower-right 2 x 2 block: its rows lie three elements apart.
    py::array block = base.pyArray()[py::make_tuple(rows, columns)];
    // Each row of the block holds two elements and then skips one, so the view has gaps.
    Array view(block);
    if (view.isContiguous()) {
        throw py::value_error("Expected non-contiguous array");
    }
}

INSTANTIATE_TEST_FAMILY(AllTypes, contiguity, ())

}  // namespace array_tests
