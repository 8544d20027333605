#pragma once

// Conversion of C arrays of one, two and three dimensions into Arrays, copied or shared as
// the copy flag says.

namespace factory_tests {

template <class T>
void from_carray_toArray1D(bool copy);
template <class T>
void from_carray_toArray2D(bool copy);
template <class T>
void from_carray_toArray3D(bool copy);

}  // namespace factory_tests
