#pragma once

// Tests of Array::Assertions: the element-type, dimension and size checks, and the library's
// check before a scalar is set.

namespace array_tests {

void assertSameSizeAsVector();
void assertSameSizeAsArray();
void assertSameSizeAsPyArray();
template <class T>
void mustHaveDataOfTypeAndDimensions();
template <class T>
void mustHaveDataOfType();
void mustHaveDataOfTypeCatchExpectedError();
void mustHaveDataOfDimensions();
void mustHaveDataOfDimensionsCatchExpectedError();
template <class T>
void mustHaveValidDataTypeForSettingScalar();
void mustHaveValidDataTypeForSettingScalarCatchExpectedError();

}  // namespace array_tests
