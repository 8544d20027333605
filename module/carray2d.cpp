#include "module/carray2d.hpp"

template Array arrayFromCArray2D<int>(const int*, const size_t&, const size_t&, bool);
