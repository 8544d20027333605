#pragma once

// Arrays copied from one another all view the memory that the first one wraps.

namespace array_tests {

void sharingData();

}  // namespace array_tests
