/*
 * Searches below a node for the first descendant whose name or type equals a string, or contains a
 * match of a regular expression. Every search runs firstBelow, depth first in attach order,
 * testing each child before its own children. The child searches are the same walk limited to one
 * level. No match, or a depth of 0 or less, gives a null pointer.
 */
#include <core_shared/navigation.hpp>
#include <core_shared/node.hpp>

#include <functional>
#include <regex>

namespace {

using NodeTest = std::function<bool(const Node&)>;

// Depth first, children in attach order, down to `depth` levels below `start`.
std::shared_ptr<Node> firstBelow(const Node& start, int depth, const NodeTest& matches)
{
    if (depth <= 0) {
        return nullptr;
    }
    for (const auto& child : start.children()) {
        if (matches(*child)) {
            return child;
        }
        // A match deeper under an earlier child wins over a match among later children. With depth
        // 2, a grandchild under the first child is found before the second child.
        if (auto found = firstBelow(*child, depth - 1, matches)) {
            return found;
        }
    }
    return nullptr;
}

NodeTest nameIs(const std::string& name)
{
    return [name](const Node& node) { return node.name() == name; };
}

NodeTest typeIs(const std::string& type)
{
    return [type](const Node& node) { return node.type() == type; };
}

NodeTest nameContains(const std::string& pattern)
{
    // The pattern is compiled once, when the test is made, so an invalid pattern throws
    // std::regex_error before any node is visited. regex_search matches anywhere in the name, so
    // "Zone" finds "Zone_1".
    return [expression = std::regex(pattern)](const Node& node) { return std::regex_search(node.name(), expression); };
}

NodeTest typeContains(const std::string& pattern)
{
    return [expression = std::regex(pattern)](const Node& node) { return std::regex_search(node.type(), expression); };
}

}  // namespace

Navigation::Navigation(Node& start) : node(start) {}

std::shared_ptr<Node> Navigation::childByName(const std::string& name) { return firstBelow(node, 1, nameIs(name)); }

std::shared_ptr<Node> Navigation::childByType(const std::string& type) { return firstBelow(node, 1, typeIs(type)); }

std::shared_ptr<Node> Navigation::byName(const std::string& name, const int& depth)
{
    return firstBelow(node, depth, nameIs(name));
}

std::shared_ptr<Node> Navigation::byType(const std::string& type, const int& depth)
{
    return firstBelow(node, depth, typeIs(type));
}

std::shared_ptr<Node> Navigation::byNamePattern(const std::string& pattern, const int& depth)
{
    return firstBelow(node, depth, nameContains(pattern));
}

std::shared_ptr<Node> Navigation::byTypePattern(const std::string& pattern, const int& depth)
{
    return firstBelow(node, depth, typeContains(pattern));
}
