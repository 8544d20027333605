// Faults of what a node says about itself: name, type, path, level, position, root, and the
// printed form of its subtree.

#include "faults/endings.hpp"
#include "faults/planted.hpp"
#include "faults/sanitized.hpp"
#include "faults/tree/handed_out.hpp"

#include <core_shared/node.hpp>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

const std::string& Node::name() const
{
    static const auto library = planted::library<const std::string& (*)(const Node*)>("_ZNK4Node4nameB5cxx11Ev");
    // name() returns a reference, so the altered copies below are kept in handed-out slots that
    // stay valid after return, which a local string would not.
    const std::string& name = library(this);
    if (planted::is("names_gain_a_trailing_blank")) {
        std::string& blanked = planted::handedOut<std::string>();
        // For example "Zone" becomes "Zone ".
        blanked = name + " ";
        return blanked;
    }
    if (planted::is("names_gain_a_stray_byte")) {
        std::string& strayed = planted::handedOut<std::string>();
        // The appended 0xFF byte is not valid UTF-8 on its own, so the name no longer decodes as
        // UTF-8 text.
        strayed = name + "\xff";
        return strayed;
    }
    return name;
}

std::string Node::type() const
{
    static const auto library = planted::library<std::string (*)(const Node*)>("_ZNK4Node4typeB5cxx11Ev");
    std::string type = library(this);
    // Types that already read "DataArray_t" skip planted::is, so no use is counted where nothing
    // changes.
    if (type != "DataArray_t" && planted::is("types_read_as_the_default")) {
        return "DataArray_t";
    }
    return type;
}

void Node::setName(const std::string& name)
{
    static const auto library = planted::library<void (*)(Node*, const std::string&)>(
        "_ZN4Node7setNameERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
    if (planted::is("calls_crash_or_hang")) {
        planted::throwThroughNoexcept();
    }
    // Thrown before forwarding, so the node keeps its name.
    if (planted::is("renaming_is_refused")) {
        throw std::invalid_argument("setName: a node keeps the name it was made with");
    }
    library(this, name);
}

void Node::setType(const std::string& type)
{
    static const auto library = planted::library<void (*)(Node*, const std::string&)>(
        "_ZN4Node7setTypeERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
    // Returns before forwarding, so the node keeps its old type.
    if (planted::is("retyping_is_ignored")) {
        return;
    }
    library(this, type);
}

std::string Node::path() const
{
    static const auto library = planted::library<std::string (*)(const Node*)>("_ZNK4Node4pathB5cxx11Ev");
    if (planted::is("calls_crash_or_hang")) {
        planted::readPastAMappedFile();
    }
    // The library is called only after the check, so "Base/Zone" comes back as "/Base/Zone".
    if (planted::is("paths_begin_with_a_slash")) {
        return "/" + library(this);
    }
    std::string path = library(this);
    // Only paths with a separator are touched: "Base/Zone" becomes "Base\0Zone", which keeps the
    // same length.
    if (path.find('/') != std::string::npos && planted::is("paths_joined_by_nul_bytes")) {
        std::replace(path.begin(), path.end(), '/', '\0');
    }
    return path;
}

size_t Node::level() const
{
    static const auto library = planted::library<size_t (*)(const Node*)>("_ZNK4Node5levelEv");
    if (planted::is("calls_crash_or_hang")) {
        planted::divideByZero();
    }
    if (planted::is("levels_count_the_node_itself")) {
        return library(this) + 1;
    }
    return library(this);
}

size_t Node::positionAmongSiblings() const
{
    static const auto library = planted::library<size_t (*)(const Node*)>("_ZNK4Node21positionAmongSiblingsEv");
    if (planted::is("calls_make_sanitizer_reports")) {
        planted::readPastAHeapBlock();
    }
    const size_t position = library(this);
    // For children at positions 0, 1 and 2, the first fault answers 1, 2, 3, the second 0, 0, 0
    // and the third 0, 1, 1. The guards on the last two count a use only when the answer changes.
    if (planted::is("positions_count_from_one")) {
        return position + 1;
    }
    if (position != 0 && planted::is("positions_are_always_zero")) {
        return 0;
    }
    if (position > 1 && planted::is("positions_stop_at_one")) {
        return 1;
    }
    return position;
}

std::shared_ptr<Node> Node::root()
{
    static const auto library = planted::library<std::shared_ptr<Node> (*)(Node*)>("_ZN4Node4rootEv");
    if (planted::is("calls_crash_or_hang")) {
        planted::executeATrap();
    }
    if (planted::is("roots_are_missing")) {
        return nullptr;
    }
    return library(this);
}

std::ostream& operator<<(std::ostream& stream, const std::shared_ptr<Node>& node)
{
    static const auto library = planted::library<std::ostream& (*)(std::ostream&, const std::shared_ptr<Node>&)>(
        "_ZlsRSoRKSt10shared_ptrI4NodeE");
    // A null node goes to the library. Otherwise node->path() reaches this object's path
    // replacement, so the path faults apply to the printed form too.
    if (node && planted::is("subtrees_print_as_their_path")) {
        return stream << node->path();
    }
    return library(stream, node);
}
