#pragma once

// Conversion of std::vector data of one, two and three dimensions into Arrays, copied or
// shared as the copy flag says; the sources that cannot be shared refuse the sharing mode.

namespace factory_tests {

template <class T>
void from_vector_toArray1D(bool copy);
template <class T>
void from_vector_toArray2D(bool copy);
template <class T>
void from_vector_toArray3D(bool copy);

}  // namespace factory_tests
