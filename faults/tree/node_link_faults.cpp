// Faults of Node's links: children lists, parent links, attaching and detaching.

#include "faults/endings.hpp"
#include "faults/planted.hpp"
#include "faults/tree/handed_out.hpp"
#include "faults/tree/library_node.hpp"

#include <core_shared/node.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

using library_node::Children;

namespace {

// A node detached under "parent_links_return_after_one_read", and how often its parent
// link was read since.
struct FormerParent {
    // Kept weak so that a different node later living at the same address can be told apart from
    // the detached one.
    std::weak_ptr<Node> node;
    // The parent the node had at the detach, handed back once the link has been read more than
    // once.
    std::weak_ptr<Node> parent;
    int reads = 0;
};

std::map<const Node*, FormerParent>& formerParents()
{
    // Keyed by address and thread_local, so each thread keeps its own record of detached nodes.
    thread_local std::map<const Node*, FormerParent> detached;
    return detached;
}

// Whether this read of the node's children by a caller outside the library is the node's
// second, fourth, ... such read.
bool isEvenRead(const Node& node)
{
    struct Reads {
        std::weak_ptr<const Node> node;
        long count = 0;
    };
    thread_local std::map<const Node*, Reads> reads;
    // The first read of a node makes an entry with an empty weak pointer, which locks to null and
    // so is reset on the next line.
    Reads& counted = reads[&node];
    // Nodes die and others take their place: only the very node counts on.
    if (counted.node.lock().get() != &node) {
        // For a node not owned by a shared_ptr, weak_from_this is empty, so every read resets the
        // entry and the count is 1 each time, never even. Otherwise reads 1, 2 and 3 answer false,
        // true and false.
        counted = {node.weak_from_this(), 0};
    }
    return ++counted.count % 2 == 0;
}

// The nodes that a caller outside the library detached a child from.
std::map<const Node*, std::weak_ptr<const Node>>& parentsLeftByADetach()
{
    thread_local std::map<const Node*, std::weak_ptr<const Node>> parents;
    return parents;
}

bool lostAChildToADetach(const Node& node)
{
    // Entries are never removed, so a node at a reused address is excluded by the weak-pointer
    // check.
    const auto found = parentsLeftByADetach().find(&node);
    // Nodes die and others take their place: only the very node counts.
    return found != parentsLeftByADetach().end() && found->second.lock().get() == &node;
}

Children& listOf(Children::const_iterator first, Children::const_iterator last)
{
    // The copy goes into a handed-out slot, so the list can be returned by reference like the
    // library's own. Each thread has 64 slots.
    Children& list = planted::handedOut<Children>();
    list.assign(first, last);
    return list;
}

Children::iterator placeOf(Children& siblings, const Node* node)
{
    // Matched by pointer identity. The end iterator means the node is not among the siblings.
    return std::find_if(siblings.begin(), siblings.end(),
                        [node](const std::shared_ptr<Node>& sibling) { return sibling.get() == node; });
}

}  // namespace

const Children& Node::children() const
{
    // The return address is taken at entry; it is used only to spare the library's own reads from
    // the faults below that would make it trip over its own answers.
    const void* const caller = __builtin_return_address(0);
    const Children& children = library_node::children(*this);
    // Only lists of more than two are cut, so a use is counted only when the list changes.
    if (children.size() > 2 && planted::is("children_stop_after_two")) {
        // A list of the library's own, as the real one is, but shorter.
        return listOf(children.begin(), children.begin() + 2);
    }
    if (!children.empty() && planted::is("children_listed_twice")) {
        Children& twice = listOf(children.begin(), children.end());
        twice.insert(twice.end(), children.begin(), children.end());
        return twice;
    }
    if (!children.empty() && planted::is("children_lists_are_empty")) {
        return listOf(children.end(), children.end());
    }
    // Only nodes without a parent and without children get the stranger. The stranger is made once
    // and shared by every such read.
    if (children.empty() && !library_node::parent(*this).lock() && planted::is("lone_nodes_list_a_stranger")) {
        static const auto stranger = std::make_shared<Node>("stranger");
        // The stranger is lone too: listing it below itself would make every walk endless.
        if (this != stranger.get()) {
            Children& list = listOf(children.end(), children.end());
            list.push_back(stranger);
            return list;
        }
    }
    // The faults past here change only reads by callers outside the library. The non-empty guard
    // also lets the branches below use front, back and end() - 1.
    if (!children.empty() && !library_node::isInsideTheLibrary(caller)) {
        if (isEvenRead(*this)) {
            if (planted::is("every_second_read_of_children_drops_the_last")) {
                return listOf(children.begin(), children.end() - 1);
            }
            if (planted::is("every_second_read_of_children_repeats_the_first")) {
                Children& list = listOf(children.begin(), children.end());
                list.push_back(children.front());
                return list;
            }
            if (planted::is("every_second_read_of_children_begins_with_the_last")) {
                Children& list = listOf(children.begin(), children.end());
                list.insert(list.begin(), children.back());
                return list;
            }
            // Applies only to a node recorded by a detach from outside the library, and only on
            // its even reads.
            if (lostAChildToADetach(*this) && planted::is("every_second_read_of_children_after_a_detach_drops_the_last")) {
                return listOf(children.begin(), children.end() - 1);
            }
        }
        if (planted::is("children_are_fresh_copies")) {
            Children& copies = listOf(children.end(), children.end());
            for (const auto& child : children) {
                copies.push_back(std::make_shared<Node>(*child));
            }
            return copies;
        }
        if (planted::is("children_begin_with_an_empty_pointer")) {
            Children& list = listOf(children.begin(), children.end());
            // Replaces the first child with null, keeping the list's length.
            list.front() = nullptr;
            return list;
        }
    }
    return children;
}

std::weak_ptr<Node> Node::parent() const
{
    std::weak_ptr<Node> parent = library_node::parent(*this);
    // Checked first, so under this fault every parent link reads as empty.
    if (planted::is("parents_read_as_none")) {
        return {};
    }
    if (!parent.lock() && planted::is("lone_nodes_are_their_own_parent")) {
        // const_pointer_cast is needed because this is const. For a node not owned by a shared_ptr
        // the answer is still empty.
        return std::const_pointer_cast<Node>(weak_from_this().lock());
    }
    // After a detach under its fault, the first read gives the library's own link; the second and
    // every later one give the former parent.
    auto detached = formerParents().find(this);
    if (detached != formerParents().end()) {
        // Nodes die and others take their place: only the very node detached counts.
        if (detached->second.node.lock().get() != this) {
            formerParents().erase(detached);
        } else if (++detached->second.reads > 1) {
            return detached->second.parent;
        }
    }
    return parent;
}

void Node::attachTo(std::shared_ptr<Node> parent)
{
    if (planted::is("attaching_is_refused")) {
        throw std::runtime_error("attachTo: the tree takes no more nodes");
    }
    // Copied first, because the original is moved into the library call and the parent's children
    // are needed afterwards.
    const std::shared_ptr<Node> newParent = parent;
    library_node::attachTo(*this, std::move(parent));
    Children& siblings = library_node::childrenToRearrange(*newParent);
    // Moves the last child to the front, so [a, b, c] becomes [c, a, b]. A parent with a single
    // child is left alone.
    if (siblings.size() > 1 && planted::is("attach_puts_the_child_first")) {
        std::rotate(siblings.begin(), siblings.end() - 1, siblings.end());
    }
}

void Node::detach()
{
    // Taken at entry so that a detach made by the library itself leaves no record below.
    const void* const caller = __builtin_return_address(0);
    const std::shared_ptr<Node> parent = library_node::parent(*this).lock();
    // A node without a parent goes straight to the library, so none of the faults below apply to
    // it.
    if (!parent) {
        library_node::detach(*this);
        return;
    }
    if (planted::is("calls_crash_or_hang")) {
        planted::writeThroughNull();
    }
    if (planted::is("detach_does_nothing")) {
        return;
    }
    if (planted::is("detach_refuses_attached_nodes")) {
        throw std::runtime_error("detach: a node stays below its parent");
    }
    Children& siblings = library_node::childrenToRearrange(*parent);
    const auto place = placeOf(siblings, this);
    // A node missing from its parent's list is passed to the library unchanged.
    if (place == siblings.end()) {
        library_node::detach(*this);
        return;
    }
    // Applies only when the node is not already last, so the answer differs: the last sibling is
    // detached and this node stays.
    if (siblings.back().get() != this && planted::is("detach_removes_the_last_sibling")) {
        const std::shared_ptr<Node> last = siblings.back();
        library_node::detach(*last);
        return;
    }
    if (planted::is("detach_leaves_the_node_listed")) {
        // The index is taken before the detach, because the library's detach changes the vector.
        // self keeps the node alive while it is put back at its old place.
        const auto index = place - siblings.begin();
        const std::shared_ptr<Node> self = *place;
        library_node::detach(*this);
        siblings.insert(siblings.begin() + index, self);
        return;
    }
    if (planted::is("parent_links_return_after_one_read")) {
        // Recorded before the detach, while the parent is still at hand.
        formerParents()[this] = {weak_from_this(), parent};
    }
    if (!library_node::isInsideTheLibrary(caller)) {
        // Recorded for the fault that drops the last child on even reads after a detach; only
        // detaches from outside the library count.
        parentsLeftByADetach()[parent.get()] = parent;
    }
    library_node::detach(*this);
}
