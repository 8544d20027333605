#pragma once

#include <core_shared/api.hpp>
#include <core_shared/node.hpp>

#include <memory>
#include <string>

namespace io {

// Writes the tree under `root` to the CGNS/HDF5 file `filename`, replacing it if it exists.
// A tree that CGNS cannot hold (a name or type longer than 32 bytes, a name with leading or
// trailing blanks, elements of a type without CGNS data type) is refused with
// std::invalid_argument before the file is touched; a file that cannot be written gives
// std::runtime_error naming the file and the cause.
CORE_API void write_node(const std::string& filename, std::shared_ptr<Node> root);

// Reads back a tree written by write_node: the one tree below the file's root. A file that
// cannot be read, or holds no such tree, gives std::runtime_error naming the file and the cause.
CORE_API std::shared_ptr<Node> read(const std::string& filename);

}  // namespace io
