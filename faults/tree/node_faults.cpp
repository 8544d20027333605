// Faults of Node's links.

#include "faults/planted.hpp"

#include <core_shared/node.hpp>

#include <algorithm>
#include <memory>
#include <vector>

using Children = std::vector<std::shared_ptr<Node>>;

const Children& Node::children() const
{
    static const auto library = planted::library<const Children& (*)(const Node*)>("_ZNK4Node8childrenEv");
    const Children& children = library(this);
    if (planted::is("children_stop_after_two")) {
        // A list of the library's own, as the real one is, but shorter.
        thread_local Children firstTwo;
        firstTwo.assign(children.begin(), children.begin() + std::min<size_t>(children.size(), 2));
        return firstTwo;
    }
    return children;
}
