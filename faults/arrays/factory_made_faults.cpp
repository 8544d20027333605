// Faults of the arrays that the array tests build on: factory arrays of another shape, element
// type, count or value, one array handed out again, and a text that the text constructor
// refuses.

#include "faults/arrays/replaced.hpp"
#include "faults/planted.hpp"

#include <core_shared/arrayfactory.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Shape = std::vector<size_t>;
using Zeros = Array (*)(const Shape&, char);

// The shape the faulty factory makes instead of `shape`.
Shape int8Shape(const Shape& shape)
{
    if (shape.size() != 2) {
        return shape;
    }
    if (planted::is("zeros_of_int8_flattens_matrices")) {
        return {shape[0] * shape[1]};
    }
    if (planted::is("zeros_of_int8_adds_a_row")) {
        return {shape[0] + 1, shape[1]};
    }
    return shape;
}

// What Array(text) wraps: the factory's text array; under its fault a long text is refused.
pybind11::array textElements(const std::string& text)
{
    if (text.size() > 8 && planted::is("text_constructor_refuses_long_text")) {
        throw std::runtime_error("Array: texts of more than 8 bytes are not supported");
    }
    return arrayfactory::arrayFromString(text).pyArray();
}

}  // namespace

namespace arrayfactory {

template <>
Array zeros<signed char>(const Shape& shape, char order)
{
    static const auto library = planted::library<Zeros>("_ZN12arrayfactory5zerosIaEE5ArrayRKSt6vectorImSaImEEc");
    return library(int8Shape(shape), order);
}

template <>
Array zeros<bool>(const Shape& shape, char order)
{
    static const auto library = planted::library<Zeros>("_ZN12arrayfactory5zerosIbEE5ArrayRKSt6vectorImSaImEEc");
    if (planted::is("zeros_of_bool_holds_floats")) {
        return zeros<float>(shape, order);
    }
    return library(shape, order);
}

template <>
Array zeros<long>(const Shape& shape, char order)
{
    static const auto library = planted::library<Zeros>("_ZN12arrayfactory5zerosIlEE5ArrayRKSt6vectorImSaImEEc");
    if (shape == Shape{2} && planted::is("zeros_of_two_int64_holds_one")) {
        return library({1}, order);
    }
    Array array = library(shape, order);
    if (shape == Shape{2} && planted::is("zeros_of_two_int64_ends_with_one")) {
        array.pyArray()[pybind11::int_(1)] = 1;
    }
    return array;
}

template <>
Array zeros<unsigned int>(const Shape& shape, char order)
{
    static const auto library = planted::library<Zeros>("_ZN12arrayfactory5zerosIjEE5ArrayRKSt6vectorImSaImEEc");
    if (shape == Shape{2} && planted::is("zeros_of_two_uint32_hands_out_one_array_again")) {
        // Never released: Python is gone by the time static objects are destroyed.
        static const pybind11::handle reused = library(shape, order).pyArray().release();
        return Array(pybind11::reinterpret_borrow<pybind11::array>(reused));
    }
    return library(shape, order);
}

}  // namespace arrayfactory

// Delegates to the library's constructor from a NumPy array, as the library's own wraps the
// factory's text array.
Array::Array(const std::string& text) : Array(textElements(text)) {}
