#pragma once

#include <core_shared/api.hpp>
#include <core_shared/node.hpp>

#include <memory>
#include <string>

namespace io {

// Writes the tree under `root` to the CGNS/HDF5 file `filename`, replacing it if it exists.
// A tree that CGNS cannot hold or would change is refused with std::invalid_argument before
// the file is touched: a name or type longer than 32 bytes or holding a NUL byte; a name that
// is empty or '.', holds a '/', or begins or ends with white space; two siblings of one name;
// a root named CGNSLibraryVersion; elements of a type without CGNS data type; more than 12
// dimensions. So is a file name that is empty or holds a NUL byte.
// The new file is made beside the old one and takes its place only once it is complete, so
// that a write that fails leaves an existing file as it was. A symbolic link is written
// through to its target; a file with several hard links is overwritten in place, for all of
// them; a path that is no regular file (directory, FIFO, socket, device) is refused without
// being opened. A file that cannot be written gives std::runtime_error naming the file and
// the cause.
CORE_API void write_node(const std::string& filename, std::shared_ptr<Node> root);

// Reads back a tree written by write_node: the one tree below the file's root. Nothing in the
// file is trusted: a node whose name, label or data-type attribute, data set or links do not
// match what CGNS writes is refused before anything is read from it. A file that cannot be
// read or holds no such tree gives std::runtime_error naming the file, the node's path and
// the cause; a file name that is empty or holds a NUL byte gives std::invalid_argument.
CORE_API std::shared_ptr<Node> read(const std::string& filename);

}  // namespace io
