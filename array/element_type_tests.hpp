#pragma once

// Whether an array reports the element type it holds, and denies one it does not hold.

namespace array_tests {

template <class T>
void hasDataOfType();
void doNotHaveDataOfType();

}  // namespace array_tests
