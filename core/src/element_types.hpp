#pragma once

// Private to the library: the element types an Array can hold, dispatch from a NumPy dtype
// to the C++ type, reading and writing single elements wherever they lie, and iteration
// over strided element blocks in row-major order.

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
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

// Elements are copied in and out byte by byte: a NumPy array may begin at any byte (a view
// at an odd offset of a byte buffer), where loading through a T* would be misaligned. A bool
// is read as its byte, since NumPy takes every non-zero byte as true and a C++ bool holding
// another value than 0 or 1 is undefined.
template <class T>
T loadElement(const char* address)
{
    if constexpr (std::is_same_v<T, bool>) {
        return *reinterpret_cast<const unsigned char*>(address) != 0;
    } else {
        T value;
        std::memcpy(&value, address, sizeof(T));
        return value;
    }
}

template <class T>
void storeElement(char* address, T value)
{
    std::memcpy(address, &value, sizeof(T));
}

// True when every element of `array` lies at an address aligned for T, so that a T* or T&
// into it may be handed out.
template <class T>
bool elementsAlignedFor(const pybind11::array& array)
{
    constexpr auto alignment = static_cast<pybind11::ssize_t>(alignof(T));
    if (reinterpret_cast<std::uintptr_t>(array.data()) % alignof(T) != 0) {
        return false;
    }
    for (pybind11::ssize_t axis = 0; axis < array.ndim(); ++axis) {
        if (array.shape(axis) > 1 && array.strides(axis) % alignment != 0) {
            return false;
        }
    }
    return true;
}

// True when the integer type I holds the value that a conversion of `value` gives (the
// conversion truncates towards zero); converting any other value is undefined.
template <class I>
bool integerHolds(double value)
{
    static_assert(std::is_integral_v<I>);
    const double truncated = std::trunc(value);
    return truncated >= static_cast<double>(std::numeric_limits<I>::lowest())
           && truncated < std::ldexp(1.0, std::numeric_limits<I>::digits);
}

// The layout of a NumPy array as signed extents and byte strides.
struct StridedBlock {
    std::vector<pybind11::ssize_t> shape;
    std::vector<pybind11::ssize_t> strides;

    size_t count() const;
};

StridedBlock stridedBlockOf(const pybind11::array& array);

// A position among the elements of a strided block in row-major order (the last index
// varies fastest), whatever the memory order: C or Fortran order, slices, negative strides
// (reversed views) and zero strides (broadcast views). It starts at any position and moves
// one element either way, so that a reader touches only the elements it needs.
class RowMajorCursor {
public:
    // `position` counts elements in row-major order, below the block's count.
    RowMajorCursor(StridedBlock block, size_t position);

    // Bytes from the first element (all indices 0) to the element at the cursor.
    pybind11::ssize_t offset() const { return byteOffset; }
    void next();
    void previous();

private:
    StridedBlock layout;
    std::vector<pybind11::ssize_t> index;
    pybind11::ssize_t byteOffset = 0;
};

// The elements of a NumPy array, read in row-major order from any position.
class ElementReader {
public:
    ElementReader(const pybind11::array& array, size_t position)
        : base(static_cast<const char*>(array.data())), cursor(stridedBlockOf(array), position)
    {
    }

    const char* address() const { return base + cursor.offset(); }
    template <class T>
    T value() const
    {
        return loadElement<T>(address());
    }
    void next() { cursor.next(); }
    void previous() { cursor.previous(); }

private:
    const char* base;
    RowMajorCursor cursor;
};

// Calls visit(address) for every element of a strided block in row-major order. `Byte` is
// char or const char.
template <class Byte, class Visitor>
void forEachElement(Byte* base, const StridedBlock& block, Visitor&& visit)
{
    const size_t count = block.count();
    if (count == 0) {
        return;
    }
    RowMajorCursor cursor(block, 0);
    for (size_t position = 0;; cursor.next()) {
        visit(base + cursor.offset());
        if (++position == count) {
            return;
        }
    }
}

// The text of one element of byte text ('S', its bytes without the NUL padding at the end)
// or Unicode text ('U', as UTF-8).
std::string textOfElement(const char* address, const pybind11::dtype& dtype);

}  // namespace core_detail
