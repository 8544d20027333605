#pragma once

#include <core_shared/api.hpp>
#include <core_shared/node.hpp>

#include <memory>
#include <string>

namespace io {

// Writes the tree under `root` to the CGNS/HDF5 file `filename`, replacing it if it exists.
CORE_API void write_node(const std::string& filename, std::shared_ptr<Node> root);

// Reads back a tree written by write_node.
CORE_API std::shared_ptr<Node> read(const std::string& filename);

}  // namespace io
