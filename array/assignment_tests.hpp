#pragma once

// Tests of assignment: a scalar to every element, an array to another, and the refusal of a
// scalar of another type or of any scalar to text.

namespace array_tests {

template <class T>
void setArrayToScalar();
template <class T>
void setFromArrayConsideringAllTypes();
void setFromArrayToRange();
void catchErrorWhenAssigningWrongScalarType();
void catchErrorWhenAssigningScalarToStringArray();

}  // namespace array_tests
