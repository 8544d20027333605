// Faults of the data a node carries: new nodes that come with data, and data that a node
// does not keep.

#include "faults/planted.hpp"

#include <core_shared/array.hpp>
#include <core_shared/data.hpp>
#include <core_shared/node.hpp>

#include <pybind11/numpy.h>

#include <string>

// The data given here live in the node, so they go, with the interpreter's lock held, when
// the node goes.
Node::Node(const std::string& name, const std::string& type)
{
    static const auto library = planted::library<void (*)(Node*, const std::string&, const std::string&)>(
        "_ZN4NodeC1ERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES7_");
    library(this, name, type);
    if (planted::is("new_nodes_hold_text")) {
        setData(Array(std::string("planted")));
    } else if (planted::is("new_nodes_hold_a_scalar")) {
        pybind11::array_t<int> seven(1);
        seven.mutable_at(0) = 7;
        setData(Array(seven));
    }
}

void Node::setData(const Data& data)
{
    static const auto library = planted::library<void (*)(Node*, const Data&)>("_ZN4Node7setDataERK4Data");
    if (planted::is("set_data_is_dropped")) {
        return;
    }
    library(this, data);
}
