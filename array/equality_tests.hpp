#pragma once

// Tests of equality: arrays with arrays across element types, shapes and memory orders,
// arrays with scalars, and arrays with text.

namespace array_tests {

template <class T>
void twoIdenticalArraysAreEqual();
template <class T>
void twoIdenticalArraysButWithDifferentMemoryLayoutAreEqual();
template <class T>
void twoArraysWithDifferentItemsAreNotEqual();
void twoIdenticalArraysButWithDifferentDataTypesAreEqual();
template <class T>
void twoArraysWithDifferentSizesAreNotEqual();
template <class T>
void twoArraysWithDifferentShapesButSameSizeAreEqual();
template <class T>
void arrayOfZerosIsEqualToScalarZero();
template <class T>
void arrayOfZerosIsDifferentToScalarOne();
void rangeIsNeverEqualToScalar();
void twoIdenticalArraysContainingStringsAreEqual();
void twoIdenticalArraysContainingUnicodeStringsAreEqual();
void arrayEqualToString();
void arrayEqualToUnicodeString();
void arrayDifferentToString();
void numericalArrayDifferentToString();

}  // namespace array_tests
