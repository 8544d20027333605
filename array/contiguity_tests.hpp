#pragma once

// C, Fortran and general contiguity of factory arrays and of a strided view.

namespace array_tests {

template <class T>
void contiguity();

}  // namespace array_tests
