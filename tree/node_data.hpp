#pragma once

// What a node's data answers through the virtual queries of Data.
namespace data_tests {

void hasString();
void isNone();
void isScalar();
void expectedString();

}  // namespace data_tests
