#pragma once

// Tests of the printed form of arrays: None, text, contiguous and non-contiguous integer
// matrices, and long ranges that are shortened.

namespace array_tests {

void print();
void ArrayPrintWithNone();
void ArrayPrintWithString();
void ArrayPrintWithUnicodeString();
void ArrayPrintWithContiguousArray();
void ArrayPrintWithNonContiguousArray();
void ArrayPrintWithLongArrayEven();
void ArrayPrintWithLongArrayOdd();

}  // namespace array_tests
