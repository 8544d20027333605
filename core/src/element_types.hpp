#pragma once

// Private to the library: the element types an Array can hold, dispatch from a NumPy dtype
// to the C++ type, and iteration over strided element blocks in row-major order.

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>

#include <cstddef>
#include <string>
#include <vector>

// X-macros over the element types, for explicit instantiation lists.
#define CORE_FOR_EACH_NUMERIC_TYPE(X) \
    X(float) X(double) X(signed char) X(short) X(int) X(long) \
    X(unsigned char) X(unsigned short) X(unsigned int) X(unsigned long)
#define CORE_FOR_EACH_ELEMENT_TYPE(X) X(bool) CORE_FOR_EACH_NUMERIC_TYPE(X)

namespace core_detail {

template <class T>
struct ElementTag {
    using type = T;
};

// The element-type names used in messages, as NumPy users know them.
template <class T>
const char* elementTypeName();
template <> inline const char* elementTypeName<bool>() { return "bool"; }
template <> inline const char* elementTypeName<float>() { return "float"; }
template <> inline const char* elementTypeName<double>() { return "double"; }
template <> inline const char* elementTypeName<signed char>() { return "int8"; }
template <> inline const char* elementTypeName<short>() { return "int16"; }
template <> inline const char* elementTypeName<int>() { return "int32"; }
template <> inline const char* elementTypeName<long>() { return "int64"; }
template <> inline const char* elementTypeName<unsigned char>() { return "uint8"; }
template <> inline const char* elementTypeName<unsigned short>() { return "uint16"; }
template <> inline const char* elementTypeName<unsigned int>() { return "uint32"; }
template <> inline const char* elementTypeName<unsigned long>() { return "uint64"; }

inline bool isNativeByteOrder(const pybind11::dtype& dtype)
{
    const char order = dtype.byteorder();
    return order == '=' || order == '|' || (order == '<') == (PY_LITTLE_ENDIAN != 0);
}

inline bool isTextKind(char kind) { return kind == 'S' || kind == 'U'; }

// True when elements of `dtype` are values of T: same kind (bool, signed, unsigned,
// floating) and size, in native byte order. NumPy's int64 and longlong both match long.
template <class T>
bool dtypeHoldsType(const pybind11::dtype& dtype)
{
    const pybind11::dtype wanted = pybind11::dtype::of<T>();
    return dtype.kind() == wanted.kind() && dtype.itemsize() == wanted.itemsize() && isNativeByteOrder(dtype);
}

// Refuses an array whose elements are not of type T: "Wrong requested type int32", after
// "where: " when the refusing operation names itself.
template <class T>
void requireElementType(const Array& array, const std::string& where = "")
{
    if (!array.hasDataOfType<T>()) {
        throw pybind11::type_error((where.empty() ? "" : where + ": ") + "Wrong requested type " + elementTypeName<T>());
    }
}

// Calls visitor(ElementTag<T>{}) with the C++ type T of the elements of `dtype`; throws
// pybind11::type_error for element types that an Array does not hold as numbers.
template <class Visitor>
decltype(auto) visitElementType(const pybind11::dtype& dtype, Visitor&& visitor)
{
    if (isNativeByteOrder(dtype)) {
        const pybind11::ssize_t size = dtype.itemsize();
        switch (dtype.kind()) {
        case 'b':
            return visitor(ElementTag<bool>{});
        case 'f':
            if (size == 4) return visitor(ElementTag<float>{});
            if (size == 8) return visitor(ElementTag<double>{});
            break;
        case 'i':
            if (size == 1) return visitor(ElementTag<signed char>{});
            if (size == 2) return visitor(ElementTag<short>{});
            if (size == 4) return visitor(ElementTag<int>{});
            if (size == 8) return visitor(ElementTag<long>{});
            break;
        case 'u':
            if (size == 1) return visitor(ElementTag<unsigned char>{});
            if (size == 2) return visitor(ElementTag<unsigned short>{});
            if (size == 4) return visitor(ElementTag<unsigned int>{});
            if (size == 8) return visitor(ElementTag<unsigned long>{});
            break;
        default:
            break;
        }
    }
    throw pybind11::type_error("unsupported element type " + pybind11::repr(dtype).cast<std::string>());
}

// The layout of a NumPy array as signed extents and byte strides.
struct StridedBlock {
    std::vector<pybind11::ssize_t> shape;
    std::vector<pybind11::ssize_t> strides;
};

inline StridedBlock stridedBlockOf(const pybind11::array& array)
{
    StridedBlock block;
    for (pybind11::ssize_t axis = 0; axis < array.ndim(); ++axis) {
        block.shape.push_back(array.shape(axis));
        block.strides.push_back(array.strides(axis));
    }
    return block;
}

// Calls visit(address) for every element of a strided block in row-major order (the last
// index varies fastest), whatever the block's memory order. `Byte` is char or const char.
template <class Byte, class Visitor>
void forEachElement(Byte* base, const StridedBlock& block, Visitor&& visit)
{
    const size_t dims = block.shape.size();
    for (pybind11::ssize_t extent : block.shape) {
        if (extent == 0) {
            return;
        }
    }
    std::vector<pybind11::ssize_t> index(dims, 0);
    Byte* address = base;
    while (true) {
        visit(address);
        size_t axis = dims;
        while (axis > 0) {
            --axis;
            if (++index[axis] < block.shape[axis]) {
                address += block.strides[axis];
                break;
            }
            address -= block.strides[axis] * (block.shape[axis] - 1);
            index[axis] = 0;
            if (axis == 0) {
                return;
            }
        }
        if (dims == 0) {
            return;
        }
    }
}

}  // namespace core_detail
