#pragma once

#include <core_shared/node.hpp>

#include <array>
#include <memory>

// Nodes made one after the other from their names alone, so of the default type, for
// structured bindings: auto [a, b, c] = nodesNamed("a", "b", "c");
template <class... Name>
std::array<std::shared_ptr<Node>, sizeof...(Name)> nodesNamed(const Name&... names)
{
    return {std::make_shared<Node>(names)...};
}
