/*
 * Checks, one function each, what a Node made by make_shared answers before anything links it. It
 * keeps the name and type it was built with, or later given by setName and setType. Built with no
 * arguments it has no data, and a lone node has no children and an empty parent. It is its own
 * root, with level and sibling position 0 and its name as its path. Failures throw
 * pybind11::value_error, or std::runtime_error for the children check.
 */
#include "tree/node_construction.hpp"

#include <core_shared/node.hpp>

#include <pybind11/pybind11.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace node_tests {

void test_init()
{
    // Passes when both constructors, name only and name with type, return without throwing.
    auto a = std::make_shared<Node>("a");
    auto b = std::make_shared<Node>("b", "type_t");
}

void test_name()
{
    auto a = std::make_shared<Node>("a");
    if (a->name() != "a") {
        throw pybind11::value_error("did not get name 'a' as string");
    }
}

void test_type()
{
    auto a = std::make_shared<Node>("a", "type_t");
    if (a->type() != "type_t") {
        throw pybind11::value_error("did not get type 'type_t'");
    }
}

void test_setName()
{
    auto a = std::make_shared<Node>("a");
    a->setName("b");
    if (a->name() != "b") {
        throw pybind11::value_error("did not get name 'b'");
    }
}

void test_setType()
{
    auto a = std::make_shared<Node>("a");
    a->setType("NewType_t");
    if (a->type() != "NewType_t") {
        throw pybind11::value_error("did not get type 'NewType_t'");
    }
}

void test_noData()
{
    auto a = std::make_shared<Node>();
    if (!a->noData()) {
        throw pybind11::value_error("expected no data");
    }
}

void test_children_empty()
{
    auto a = std::make_shared<Node>("a");
    const std::vector<std::shared_ptr<Node>> children = a->children();
    if (!children.empty()) {
        throw std::runtime_error("failed C++ empty children children");
    }
}

void test_parent_empty()
{
    auto a = std::make_shared<Node>("a");
    // The parent is read through lock(): a node never attached must give an empty pointer.
    if (a->parent().lock()) {
        throw pybind11::value_error("did not get null parent");
    }
}

void test_root_itself()
{
    auto a = std::make_shared<Node>("a");
    // Compared by address: root() must return this very node.
    if (a->root().get() != a.get()) {
        throw pybind11::value_error("single node root does not point to itself");
    }
}

void test_level_0()
{
    auto a = std::make_shared<Node>("a");
    if (a->level() != 0) {
        throw pybind11::value_error("single node level is not 0");
    }
}

void test_positionAmongSiblings_null()
{
    auto a = std::make_shared<Node>("a");
    if (a->positionAmongSiblings() != 0) {
        throw pybind11::value_error("expected 0 for single node sibling position");
    }
}

void test_getPath_itself()
{
    auto a = std::make_shared<Node>("a");
    // With no parent, the path is the name alone, with no separator.
    if (a->path() != "a") {
        throw pybind11::value_error("expected single node path 'a'");
    }
}

}  // namespace node_tests
