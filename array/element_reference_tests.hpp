#pragma once

// Array::getItemAtIndex gives a reference into the very memory the test lent to the array.

namespace array_tests {

template <class T>
void getItemAtIndex();

}  // namespace array_tests
