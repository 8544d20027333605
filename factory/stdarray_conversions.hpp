#pragma once

// Conversion of std::array data of one, two and three dimensions into Arrays, copied or
// shared as the copy flag says. A nested std::array is one block of elements, so it can be
// shared as a whole.

namespace factory_tests {

template <class T>
void from_stdarray_toArray1D(bool copy);
template <class T>
void from_stdarray_toArray2D(bool copy);
template <class T>
void from_stdarray_toArray3D(bool copy);

}  // namespace factory_tests
