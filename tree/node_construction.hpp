#pragma once

// A node on its own: construction, name and type, and what a new node answers.
namespace node_tests {

void test_init();
void test_name();
void test_type();
void test_setName();
void test_setType();
void test_noData();
void test_children_empty();
void test_parent_empty();
void test_root_itself();
void test_level_0();
void test_positionAmongSiblings_null();
void test_getPath_itself();

}  // namespace node_tests
