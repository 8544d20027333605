// The printed form of a subtree: one line per node, its name and type, indented by two
// blanks per level below the printed node.

#include <core_shared/node.hpp>

namespace {

void printSubtree(std::ostream& stream, const Node& node, size_t depth)
{
    stream << std::string(2 * depth, ' ') << node.name() << " (" << node.type() << ")\n";
    for (const auto& child : node.children()) {
        printSubtree(stream, *child, depth + 1);
    }
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const std::shared_ptr<Node>& node)
{
    if (node) {
        printSubtree(stream, *node, 0);
    }
    return stream;
}
