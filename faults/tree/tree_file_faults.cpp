// Faults of tree files: writing or reading that fails, and files that come back with
// another tree than the one written.

#include "faults/planted.hpp"
#include "faults/tree/library_node.hpp"

#include <core_shared/array.hpp>
#include <core_shared/io.hpp>
#include <core_shared/node.hpp>

#include <memory>
#include <stdexcept>
#include <string>

namespace io {

void write_node(const std::string& filename, std::shared_ptr<Node> root)
{
    static const auto library = planted::library<void (*)(const std::string&, std::shared_ptr<Node>)>(
        "_ZN2io10write_nodeERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEESt10shared_ptrI4NodeE");
    if (planted::is("writing_fails")) {
        throw std::runtime_error("write_node: no space left for '" + filename + "'");
    }
    if (root && !library_node::children(*root).empty() && planted::is("writing_leaves_out_the_last_child")) {
        // Left out for the writing only: the caller's tree is as it was afterwards.
        const std::shared_ptr<Node> last = library_node::children(*root).back();
        library_node::detach(*last);
        library(filename, root);
        library_node::attachTo(*last, root);
        return;
    }
    library(filename, std::move(root));
}

std::shared_ptr<Node> read(const std::string& filename)
{
    static const auto library = planted::library<std::shared_ptr<Node> (*)(const std::string&)>(
        "_ZN2io4readERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
    if (planted::is("writing_fails")) {
        // Reading after a failed write would find no file; a caller must not get that far.
        throw std::runtime_error("read: '" + filename + "' was never written");
    }
    if (planted::is("reading_fails")) {
        throw std::runtime_error("read: '" + filename + "' is damaged");
    }
    if (planted::is("read_returns_no_tree")) {
        return nullptr;
    }
    std::shared_ptr<Node> root = library(filename);
    if (planted::is("read_renames_the_root")) {
        root->setName("renamed");
    } else if (planted::is("read_retypes_the_root")) {
        root->setType("Zone_t");
    } else if (planted::is("read_drops_the_data_of_the_root")) {
        root->setData(Array());
    } else if (!library_node::children(*root).empty() && planted::is("read_drops_the_last_child")) {
        const std::shared_ptr<Node> last = library_node::children(*root).back();
        library_node::detach(*last);
    }
    return root;
}

}  // namespace io
