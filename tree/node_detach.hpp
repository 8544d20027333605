#pragma once

// Detaching a node from its parent, with everything below it.
namespace node_tests {

void test_detach_0();
void test_detach_1();
void test_detach_2();
void test_detach_3();
void test_delete_multiple_descendants();

}  // namespace node_tests
