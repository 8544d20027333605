/*
 * Builds a{b{c{d{e}}, f{g{h}, i}}} and writes g with << to standard output; nothing is checked,
 * and the output is left for the caller.
 */
#include "tree/node_printing.hpp"
#include "tree/nodes_named.hpp"

#include <core_shared/node.hpp>

#include <iostream>
#include <memory>

namespace node_tests {

void test_printTree()
{
    auto [a, b, c, d, e, f, g, h, i] = nodesNamed("a", "b", "c", "d", "e", "f", "g", "h", "i");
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
