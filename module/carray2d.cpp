/*
 * Compiles arrayFromCArray2D for int once, matching the header's extern declaration.
 */
#include "module/carray2d.hpp"

template Array arrayFromCArray2D<int>(int*, const size_t&, const size_t&, bool);
