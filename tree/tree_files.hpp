#pragma once

// A small tree of typed nodes with array data, written to a file and read back; the
// caller examines the file and the tree.

#include <memory>
#include <string>

class Node;

namespace io_tests {

void test_write_nodes(std::string filename);
std::shared_ptr<Node> test_read(std::string tmp_filename);

}  // namespace io_tests
