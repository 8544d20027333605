#pragma once

// A subtree written to standard output through the library's stream operator.
namespace node_tests {

void test_printTree();

}  // namespace node_tests
