#pragma once

// The three raw data pointers of an Array: two writable ones that the tests write through,
// and a read-only one whose elements they print.

namespace array_tests {

template <class T>
void getPointerOfDataSafely();
template <class T>
void getPointerOfModifiableDataFast();
template <class T>
void getPointerOfReadOnlyDataFast();

}  // namespace array_tests
