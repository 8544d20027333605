#pragma once

// The library's own Node functions, for replacements that misbehave by combining them: a
// replacement that called the public function would reach the replacement itself.

#include <core_shared/node.hpp>

#include <memory>
#include <vector>

namespace library_node {

using Children = std::vector<std::shared_ptr<Node>>;

const Children& children(const Node& node);
std::weak_ptr<Node> parent(const Node& node);
void attachTo(Node& node, std::shared_ptr<Node> parent);
void detach(Node& node);

// The library's own vector of children, to rearrange in place. The nodes themselves are
// never const, so changing the vector behind the const reference is sound.
Children& childrenToRearrange(const Node& node);

// Whether the code at `returnAddress` belongs to the library itself. Faults that would only
// make the library trip over its own answers (a copy where it wants the node, an empty
// pointer it does not expect) spoil what the suite sees, not what the library sees.
bool isInsideTheLibrary(const void* returnAddress);

}  // namespace library_node
