/*
 * Changes nodes handed in by Python: renames and retypes one, or attaches b{c} and d below
 * another, for Python to inspect.
 */
#include "tree/node_from_python.hpp"
#include "tree/nodes_named.hpp"

#include <core_shared/node.hpp>

namespace node_tests {

void test_binding_setNameAndTypeFromPython(Node& node)
{
    node.setName("NewName");
    node.setType("NewType");
}

void test_binding_addChildrenFromPython(std::shared_ptr<Node> node)
{
    auto [b, c, d] = nodesNamed("b", "c", "d");
    b->attachTo(node);
    c->attachTo(b);
    d->attachTo(node);
}

}  // namespace node_tests
