#pragma once

// The binding layer's NumPy support on its own: what indexing copies, and writing through
// the data pointer of a buffer request.

namespace learn_pybind11_tests {

void slicingReferences();
void pointerAccess();

}  // namespace learn_pybind11_tests
