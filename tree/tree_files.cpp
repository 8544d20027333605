/*
 * Builds a{b{d}, c}, giving a and b array data from arrayfactory and c an Array built from a
 * string, then writes the tree with io::write_node; test_read writes the file first, then returns
 * what io::read gives back.
 */
#include "tree/tree_files.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>
#include <core_shared/io.hpp>
#include <core_shared/node.hpp>

namespace io_tests {

void test_write_nodes(std::string filename)
{
    auto a = std::make_shared<Node>("a");
    Array dataOfA = arrayfactory::uniformFromStep<int>(0.0, 10.0, 1.0);
    a->setData(dataOfA);

    auto b = std::make_shared<Node>("b");
    Array dataOfB = arrayfactory::uniformFromCount<float>(-1.0, 1.0, 5, true);
    b->setData(dataOfB);
    b->attachTo(a);

    auto c = std::make_shared<Node>("c");
    Array dataOfC(std::string("toto"));
    c->setData(dataOfC);
    c->attachTo(a);

    auto d = std::make_shared<Node>("d");
    d->attachTo(b);

    io::write_node(filename, a);
}

std::shared_ptr<Node> test_read(std::string tmp_filename)
{
    test_write_nodes(tmp_filename);
    return io::read(tmp_filename);
}

}  // namespace io_tests
