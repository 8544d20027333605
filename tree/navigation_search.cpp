/*
 * Checks the six searches that Navigation, reached through the root's nav(), runs on the tree a{b,
 * c{d}}. Each public function builds that tree with names or types set so that one node matches,
 * then hands a SearchCase to one of two checkers. Child searches must find c among a's direct
 * children and must miss d, which lies one level lower. Descendant searches, given depth 100, must
 * return the very object d and must miss a query that nothing matches.
 */
#include "tree/navigation_search.hpp"

#include <core_shared/navigation.hpp>
#include <core_shared/node.hpp>

#include <pybind11/pybind11.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace navigation_tests {

namespace {

// a{b, c{d}}, each node attached right after it is made.
struct FourNodeTree {
    std::shared_ptr<Node> a, b, c, d;
};

// Children attach in the order b then c, with d under c; names[i] and types[i] go to a, b, c and d
// in that order.
FourNodeTree fourNodeTree(const std::string (&names)[4], const std::string (&types)[4])
{
    FourNodeTree tree;
    tree.a = std::make_shared<Node>(names[0], types[0]);
    tree.b = std::make_shared<Node>(names[1], types[1]);
    tree.b->attachTo(tree.a);
    tree.c = std::make_shared<Node>(names[2], types[2]);
    tree.c->attachTo(tree.a);
    tree.d = std::make_shared<Node>(names[3], types[3]);
    tree.d->attachTo(tree.c);
    return tree;
}

FourNodeTree treeWithNames(const std::string& nameOfD)
{
    // All four nodes share one type, so only the names tell them apart.
    return fourNodeTree({"a", "b", "c", nameOfD}, {"DataArray_t", "DataArray_t", "DataArray_t", "DataArray_t"});
}

FourNodeTree treeWithTypes(const std::string& typeOfD)
{
    // Names are fixed and each type differs, so only the types tell the nodes apart.
    return fourNodeTree({"a", "b", "c", "d"}, {"a_t", "b_t", "c_t", typeOfD});
}

std::string nameOf(const Node& node) { return node.name(); }
std::string typeOf(const Node& node) { return node.type(); }

// One search that must find a node whose name or type is `expected`, then one that must
// find nothing.
template <class Search>
struct SearchCase {
    Search search;
    // Picks what is compared with expected, the name or the type, so a search that returns the
    // wrong node is caught.
    std::string (*textOf)(const Node&);
    std::string query;
    std::string expected;
    const char* notFoundMessage;
    std::string queryWithoutMatch;
    const char* unexpectedMatchMessage;
};

using ChildSearch = std::shared_ptr<Node> (Navigation::*)(const std::string&);
using DescendantSearch = std::shared_ptr<Node> (Navigation::*)(const std::string&, const int&);

// Child searches fail with std::runtime_error and do not check identity.
void checkChildSearch(const FourNodeTree& tree, const SearchCase<ChildSearch>& searchCase)
{
    Navigation& navigation = tree.a->nav();
    const auto found = (navigation.*searchCase.search)(searchCase.query);
    if (!found || searchCase.textOf(*found) != searchCase.expected) {
        throw std::runtime_error(searchCase.notFoundMessage);
    }
    // d is a grandchild of a, so a search of a's children for it must give null.
    if ((navigation.*searchCase.search)(searchCase.queryWithoutMatch)) {
        throw std::runtime_error(searchCase.unexpectedMatchMessage);
    }
}

// Descendant searches must find d itself, not a copy of it.
void checkDescendantSearch(const FourNodeTree& tree, const SearchCase<DescendantSearch>& searchCase)
{
    // The tree goes only two levels below a, so this depth never cuts the search short.
    const int depth = 100;
    Navigation& navigation = tree.a->nav();
    const auto found = (navigation.*searchCase.search)(searchCase.query, depth);
    if (!found || searchCase.textOf(*found) != searchCase.expected) {
        throw pybind11::value_error(searchCase.notFoundMessage);
    }
    // Compares addresses: a newly made node with d's name or type would pass the check above but
    // fail here.
    if (found.get() != tree.d.get()) {
        throw pybind11::value_error("expected to recover node d without copy");
    }
    if ((navigation.*searchCase.search)(searchCase.queryWithoutMatch, depth)) {
        throw pybind11::value_error(searchCase.unexpectedMatchMessage);
    }
}

}  // namespace

void childByName()
{
    checkChildSearch(treeWithNames("d"), {&Navigation::childByName, nameOf, "c", "c", "failed test_childByName", "d",
                                          "failed null test_childByName"});
}

void byName()
{
    checkDescendantSearch(treeWithNames("d"),
                          {&Navigation::byName, nameOf, "d", "d", "expected name 'd'", "e", "expected nullptr"});
}

void byNamePattern()
{
    // As regular expressions, \B asserts no word boundary: in abcd the c after ab lets ab\B match,
    // while \Bab needs a word character before a, which abcd lacks, and the names a, b and c hold
    // no ab at all.
    checkDescendantSearch(treeWithNames("abcd"), {&Navigation::byNamePattern, nameOf, "ab\\B", "abcd",
                                                  "failed test_byNamePattern", "\\Bab", "failed null test_byNamePattern"});
}

void childByType()
{
    checkChildSearch(treeWithTypes("d_t"), {&Navigation::childByType, typeOf, "c_t", "c_t", "failed test_childByType",
                                            "d_t", "failed null test_childByType"});
}

void byType()
{
    checkDescendantSearch(treeWithTypes("d_t"),
                          {&Navigation::byType, typeOf, "d_t", "d_t", "expected type 'd_t'", "e_t", "expected nullptr"});
}

void byTypePattern()
{
    // The same patterns on types: abcd_t matches ab\B, and a_t, b_t and c_t contain no ab.
    checkDescendantSearch(treeWithTypes("abcd_t"), {&Navigation::byTypePattern, typeOf, "ab\\B", "abcd_t",
                                                    "failed test_byTypePattern", "\\Bab", "failed null test_byTypePattern"});
}

}  // namespace navigation_tests
