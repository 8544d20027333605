#pragma once

// Making an Array in each of the ways the core library offers, and its first questions:
// dimensions and size, text and None detection.

namespace array_tests {

void constructorEmpty();
void constructorString();
void constructorAnotherArray();
void constructorPyArray();

void getArrayProperties();

void arrayWithStringHasStringTrue();
void arrayWithUnicodeStringHasStringTrue();
void arrayWithNumbersHasStringFalse();

void isNone();
void arrayWithNumbersIsNotNone();
void arrayWithStringIsNotNone();
void arrayWithNumberOfSizeZeroIsNone();

}  // namespace array_tests
