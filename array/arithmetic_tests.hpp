#pragma once

// Tests of in-place arithmetic with a scalar and, element by element, with another array.

namespace array_tests {

template <class T>
void addScalarConsideringAllTypes();
void addScalarToRange();
void substractScalarToRange();
template <class T>
void multiplyScalarConsideringAllTypes();
void multiplyScalarToRange();
void divideScalarToRangeOfIntegers();
void divideScalarToRangeOfFloats();
template <class T>
void addFromArrayConsideringAllTypes();
void addFromArrayToRange();
template <class T>
void substractFromArrayConsideringAllTypes();
void substractFromArrayToRange();
template <class T>
void multiplyFromArrayConsideringAllTypes();
void multiplyFromArrayToRange();
template <class T>
void divideFromArrayConsideringAllTypes();
void divideFromArrayToRange();

}  // namespace array_tests
