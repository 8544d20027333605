/*
 * Checks detach() on a lone node, on a single child, on the middle one of five siblings and on a
 * node inside a twenty-node chain. Afterwards the node must have no parent, and its former parent
 * must no longer list it. Its path must start from itself and still run down through the subtree
 * below it. Failures throw pybind11::value_error.
 */
#include "tree/node_detach.hpp"
#include "tree/nodes_named.hpp"

#include "module/message_text.hpp"

#include <core_shared/node.hpp>

#include <pybind11/pybind11.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace node_tests {

void test_detach_0()
{
    auto a = std::make_shared<Node>("a");
    // Detaching a node that has no parent must leave it parentless without throwing.
    a->detach();
    if (a->parent().lock()) {
        throw pybind11::value_error("expected no parent after detachment");
    }
}

void test_detach_1()
{
    auto [a, b] = nodesNamed("a", "b");
    b->attachTo(a);
    b->detach();
    if (b->parent().lock()) {
        throw pybind11::value_error("expected no parent after detachment");
    }
    const std::vector<std::shared_ptr<Node>> children = a->children();
    if (!children.empty()) {
        throw pybind11::value_error("expected a to have no children");
    }
    if (b->parent().lock()) {
        throw pybind11::value_error("expected b to have no parent");
    }
    if (b->path() != "b") {
        throw pybind11::value_error("expected path of b to be exactly 'b'");
    }
}

void test_detach_2()
{
    auto a = std::make_shared<Node>("a");
    std::vector<std::shared_ptr<Node>> nodes(5);
    for (size_t i = 0; i < nodes.size(); ++i) {
        // The test expects children in attach order, so the child at position i is named i.
        nodes[i] = std::make_shared<Node>(std::to_string(i));
        nodes[i]->attachTo(a);
    }
    const std::vector<std::shared_ptr<Node>> firstView = a->children();
    const std::vector<std::shared_ptr<Node>> secondView = a->children();
    // The second view is indexed like the first: where it is shorter, it holds no same object.
    for (size_t i = 0; i < firstView.size(); ++i) {
        if (i >= secondView.size() || firstView[i].get() != secondView[i].get()) {
            throw pybind11::value_error("multiple children views don't points towards same object");
        }
    }
    // The third child is taken from the view, which must therefore hold three.
    if (firstView.size() < 3) {
        throw pybind11::value_error("expected a to have 5 children");
    }
    // Position 2 holds the node named 2; after it is detached, a must have 4 children.
    std::shared_ptr<Node> detached = firstView[2];
    detached->detach();
    const size_t remainingCount = 4;
    const char* const notUpdated = "children of a was not updated correctly after detachment";
    if (a->children().size() != remainingCount) {
        throw pybind11::value_error(notUpdated);
    }
    const std::vector<std::shared_ptr<Node>>& remaining = a->children();
    for (size_t j = 0; j < remainingCount; ++j) {
        // This read may differ from the one counted: it may hold fewer.
        if (j >= remaining.size()) {
            throw pybind11::value_error(notUpdated);
        }
        // Removing 2 shifts later children down by one, so positions 0 to 3 must hold 0, 1, 3, 4:
        // j=2 expects 3 and j=3 expects 4.
        const std::string expected = std::to_string(j < 2 ? j : j + 1);
        if (!remaining[j] || remaining[j]->name() != expected) {
            throw pybind11::value_error("wrong name, expected " + expected);
        }
    }
}

void test_detach_3()
{
    std::vector<std::shared_ptr<Node>> nodes(20);
    nodes[0] = std::make_shared<Node>("0");
    std::stringstream expectedPath;
    expectedPath << 0;
    for (size_t i = 1; i < nodes.size(); ++i) {
        nodes[i] = std::make_shared<Node>(std::to_string(i));
        // Each node becomes the only child of the one before, making the chain 0/1/.../19.
        nodes[i]->attachTo(nodes[i - 1]);
        const std::vector<std::shared_ptr<Node>> children = nodes[i - 1]->children();
        if (children.size() != 1) {
            throw pybind11::value_error("expected last parent to have 1 child");
        }
        if (children[0].get() != nodes[i].get()) {
            throw pybind11::value_error("expected ptr to itself");
        }
        if (nodes[i]->parent().lock().get() != nodes[i - 1].get()) {
            throw pybind11::value_error("expected parent to be previous node");
        }
        expectedPath << "/" << i;
        if (nodes[i]->path() != expectedPath.str()) {
            throw pybind11::value_error("did not match the expected path");
        }
    }
    std::shared_ptr<Node> detached = nodes[5];
    detached->detach();
    // Node 19 lies below node 5, so its path must now start at 5 and run 5/6/.../19, with 0 to 4
    // gone.
    const std::string path = nodes[19]->path();
    // str("") empties the buffer and restarts writing at its beginning, since the stream was not
    // opened at the end.
    expectedPath.str("");
    expectedPath << 5;
    for (size_t j = 6; j < nodes.size(); ++j) {
        expectedPath << "/" << j;
    }
    if (path != expectedPath.str()) {
        throw pybind11::value_error("got " + messageText(path) + " instead of: " + expectedPath.str());
    }
}

void test_delete_multiple_descendants()
{
    std::vector<std::shared_ptr<Node>> nodes;
    nodes.reserve(20);
    nodes.push_back(std::make_shared<Node>("0"));
    for (size_t i = 1; i < 20; ++i) {
        nodes.push_back(std::make_shared<Node>(std::to_string(i)));
        nodes[i]->attachTo(nodes[i - 1]);
    }
    // Detaches node 3 with the sixteen nodes below it, then erases its entry, shifting later
    // entries down; nothing is checked, so the test passes when these steps finish without
    // throwing.
    nodes[3]->detach();
    nodes.erase(nodes.begin() + 3);
}

}  // namespace node_tests
