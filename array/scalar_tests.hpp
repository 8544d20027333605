#pragma once

// Which arrays count as scalar, and the element views of Array::operator[]: scalar, and
// sharing the element's memory with their source.

namespace array_tests {

template <class T>
void isScalar();
template <class T>
void scalarSlicingProducesScalar();
template <class T>
void scalarSlicingDoesNotMakeCopy();

}  // namespace array_tests
