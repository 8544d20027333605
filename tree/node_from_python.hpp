#pragma once

// Nodes made in Python and changed here; the caller examines what changed.

#include <memory>

class Node;

namespace node_tests {

void test_binding_setNameAndTypeFromPython(Node& node);
void test_binding_addChildrenFromPython(std::shared_ptr<Node> node);

}  // namespace node_tests
