#pragma once

// Nodes linked into small trees: addChild and attachTo, and the paths, roots, levels,
// positions and children that the links give.
namespace node_tests {

void test_attachTo();
void test_attachTo_multiple_levels();
void test_addChild();
void test_addChildAsPointer();
void test_getPath();
void test_root();
void test_level();
void test_children();
void test_positionAmongSiblings();

}  // namespace node_tests
