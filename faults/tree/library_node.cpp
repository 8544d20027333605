/*
 * Resolves Node's children, parent, attachTo and detach to the library's own definitions, each
 * looked up once into a function-local static. It also offers a mutable view of the children
 * vector and a test of whether a return address lies in the library's object, which is found from
 * the address of the resolved children function.
 */
#include "faults/tree/library_node.hpp"

#include "faults/planted.hpp"

#include <utility>

namespace library_node {

namespace {

using ChildrenFunction = const Children& (*)(const Node*);

ChildrenFunction libraryChildren()
{
    static const auto function = planted::library<ChildrenFunction>("_ZNK4Node8childrenEv");
    return function;
}

}  // namespace

// Goes through the same resolved pointer that isInsideTheLibrary uses to find the library's
// object.
const Children& children(const Node& node) { return libraryChildren()(&node); }

std::weak_ptr<Node> parent(const Node& node)
{
    static const auto function = planted::library<std::weak_ptr<Node> (*)(const Node*)>("_ZNK4Node6parentEv");
    return function(&node);
}

void attachTo(Node& node, std::shared_ptr<Node> parent)
{
    static const auto function = planted::library<void (*)(Node*, std::shared_ptr<Node>)>("_ZN4Node8attachToESt10shared_ptrIS_E");
    function(&node, std::move(parent));
}

void detach(Node& node)
{
    static const auto function = planted::library<void (*)(Node*)>("_ZN4Node6detachEv");
    function(&node);
}

// Casts away const on the library's own vector, so changes here are seen by later reads through
// the library.
Children& childrenToRearrange(const Node& node) { return const_cast<Children&>(children(node)); }

bool isInsideTheLibrary(const void* returnAddress)
{
    static const void* const library = planted::objectOf(reinterpret_cast<const void*>(libraryChildren()));
    return planted::objectOf(returnAddress) == library;
}

}  // namespace library_node
