#pragma once

// Flat indices of a 2 x 3 x 4 array, in C and in Fortran memory order.

#include <core_shared/array.hpp>

namespace array_tests {

void getFlatIndexOfArrayInStyleC();
void getFlatIndexOfArrayInStyleFortran();

// Probes the flat indices of a 2 x 3 x 4 array against those of memory order `order`
// ('C' or 'F'); the first that differs throws, naming the order.
void requireFlatIndicesOfOrder(const Array& array, char order);

}  // namespace array_tests
