/*
 * Checks how links between nodes form trees. attachTo and addChild must give the same path a/b,
 * and a chain must grow one level at a time. Root, level, children and position among siblings
 * must follow from the links. After each of nineteen attachments the chain test checks the new
 * node's path, the parent's single child and the node's parent by address. chainOfFive builds
 * a{b{c{d{e}}}} for the root and level checks.
 */
#include "tree/node_links.hpp"
#include "tree/nodes_named.hpp"

#include "module/message_text.hpp"

#include <core_shared/node.hpp>

#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <vector>

namespace node_tests {

void test_attachTo()
{
    auto [a, b] = nodesNamed("a", "b");
    b->attachTo(a);
    if (b->path() != "a/b") {
        throw pybind11::value_error("expected path 'a/b' but got " + messageText(b->path()));
    }
}

void test_attachTo_multiple_levels()
{
    // nodes and paths grow in step: paths.back() is the path expected of nodes.back().
    std::vector<std::shared_ptr<Node>> nodes{std::make_shared<Node>("0")};
    std::vector<std::string> paths{"0"};
    for (size_t i = 1; i < 20; ++i) {
        auto node = std::make_shared<Node>(std::to_string(i));
        node->attachTo(nodes.back());
        nodes.push_back(node);
        // For i=2 this gives 0/1/2: the previous path, a slash and the new name.
        paths.push_back(paths.back() + "/" + node->name());

        const std::string path = node->path();
        if (path != paths.back()) {
            throw pybind11::value_error("path " + messageText(path) + " did not match expected: "
                                        + messageText(paths.back()));
        }
        // The node before last is the one just attached to, which must list this node as its only
        // child.
        const std::shared_ptr<Node>& parent = nodes[nodes.size() - 2];
        const std::vector<std::shared_ptr<Node>> children = parent->children();
        if (children.size() != 1) {
            throw pybind11::value_error("expected only 1 child for node " + messageText(node->name()));
        }
        if (children[0].get() != node.get()) {
            throw pybind11::value_error("expected node to be the child");
        }
        if (node->parent().lock().get() != parent.get()) {
            throw pybind11::value_error("expected parent is before-last item of nodes vector");
        }
    }
    nodes.clear();
}

void test_addChild()
{
    auto [a, b] = nodesNamed("a", "b");
    a->addChild(b);
    if (b->path() != "a/b") {
        throw pybind11::value_error("expected path 'a/b'");
    }
}

void test_addChildAsPointer()
{
    auto a = std::make_shared<Node>("a");
    // b is built from a Node value through Node's copy or move constructor, and must link just
    // like a node built from a name.
    auto b = std::make_shared<Node>(Node("b"));
    a->addChild(b);
    if (b->path() != "a/b") {
        throw pybind11::value_error("expected path 'a/b'");
    }
}

void test_getPath()
{
    auto [a, b, c] = nodesNamed("a", "b", "c");
    b->attachTo(a);
    c->attachTo(b);
    if (c->path() != "a/b/c") {
        throw pybind11::value_error("was expecting path 'a/b/c'");
    }
}

namespace {

// The chain a{b{c{d{e}}}}, linked by addChild; the nodes in alphabetical order.
std::array<std::shared_ptr<Node>, 5> chainOfFive()
{
    auto nodes = nodesNamed("a", "b", "c", "d", "e");
    for (size_t i = 1; i < nodes.size(); ++i) {
        // Each node becomes the only child of the one before, so e lies four levels below a.
        nodes[i - 1]->addChild(nodes[i]);
    }
    return nodes;
}

}  // namespace

void test_root()
{
    const auto nodes = chainOfFive();
    if (nodes[4]->root().get() != nodes[0].get()) {
        throw pybind11::value_error("root expected top node");
    }
}

void test_level()
{
    const auto nodes = chainOfFive();
    // Level counts the steps up to the root: e is four below a.
    if (nodes[4]->level() != 4) {
        throw pybind11::value_error("expected level 4");
    }
}

void test_children()
{
    auto [a, b, c] = nodesNamed("a", "b", "c");
    b->attachTo(a);
    c->attachTo(a);
    if (a->children().size() != 2) {
        throw pybind11::value_error("expected 2 children");
    }
    const std::vector<std::string> expectedPaths{"a/b", "a/c"};
    // The loop is bounded by this second read's length, not by the count checked above.
    const std::vector<std::shared_ptr<Node>>& children = a->children();
    for (size_t i = 0; i < children.size(); ++i) {
        // A second read longer than the first has a child where no path is expected.
        if (i >= expectedPaths.size()) {
            throw pybind11::value_error("expected 2 children");
        }
        const std::shared_ptr<Node> child = children[i];
        // A missing child has no path: it cannot be the one expected.
        if (!child || child->path() != expectedPaths[i]) {
            throw pybind11::value_error("expected path " + expectedPaths[i]);
        }
    }
}

void test_positionAmongSiblings()
{
    auto [a, b, c, d] = nodesNamed("a", "b", "c", "d");
    b->attachTo(a);
    c->attachTo(a);
    d->attachTo(a);
    // The expected position is the index among the parent's children in attach order; the root a,
    // having no siblings, is expected at 0 like the first child b.
    const struct {
        const std::shared_ptr<Node>& node;
        size_t position;
        const char* message;
    } expectations[] = {
        {a, 0, "expected position 0 for node a"},
        {b, 0, "expected position 0 for node b"},
        {c, 1, "expected position 1 for node c"},
        {d, 2, "expected position 2 for node d"},
    };
    for (const auto& expected : expectations) {
        if (expected.node->positionAmongSiblings() != expected.position) {
            throw pybind11::value_error(expected.message);
        }
    }
}

}  // namespace node_tests
