#include "tree/node_from_python.hpp"

#include <core_shared/node.hpp>

namespace node_tests {

void test_binding_setNameAndTypeFromPython(Node& node)
{
    node.setName("NewName");
    node.setType("NewType");
}

void test_binding_addChildrenFromPython(std::shared_ptr<Node> node)
{
    auto b = std::make_shared<Node>("b");
    auto c = std::make_shared<Node>("c");
    auto d = std::make_shared<Node>("d");
    b->attachTo(node);
    c->attachTo(b);
    d->attachTo(node);
}

}  // namespace node_tests
