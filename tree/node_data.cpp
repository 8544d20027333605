/*
 * Checks what Data's queries answer for a default Node: no string, none, no scalar. Setting an
 * Array built from a std::string must then make hasString true.
 */
#include "tree/node_data.hpp"

#include <core_shared/array.hpp>
#include <core_shared/node.hpp>

#include <pybind11/pybind11.h>

#include <string>

namespace data_tests {

void hasString()
{
    Node node;
    if (node.data().hasString()) {
        throw pybind11::value_error("expected no string");
    }
}

void isNone()
{
    Node node;
    if (!node.data().isNone()) {
        throw pybind11::value_error("expected data none");
    }
}

void isScalar()
{
    Node node;
    if (node.data().isScalar()) {
        throw pybind11::value_error("expected no scalar");
    }
}

void expectedString()
{
    Node node;
    Array text(std::string("test string"));
    node.setData(text);
    if (!node.data().hasString()) {
        throw pybind11::value_error("expected string");
    }
}

}  // namespace data_tests
