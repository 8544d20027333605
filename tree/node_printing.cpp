#include "tree/node_printing.hpp"

#include <core_shared/node.hpp>

#include <iostream>
#include <memory>

namespace node_tests {

void test_printTree()
{
    auto a = std::make_shared<Node>("a");
    auto b = std::make_shared<Node>("b");
    auto c = std::make_shared<Node>("c");
    auto d = std::make_shared<Node>("d");
    auto e = std::make_shared<Node>("e");
    auto f = std::make_shared<Node>("f");
    auto g = std::make_shared<Node>("g");
    auto h = std::make_shared<Node>("h");
    auto i = std::make_shared<Node>("i");
    a->addChild(b);
    b->addChild(c);
    c->addChild(d);
    d->addChild(e);
    f->addChild(g);
    g->addChild(h);
    f->addChild(i);
    f->attachTo(b);
    std::cout << g;
}

}  // namespace node_tests
