/*
 * Wraps a NumPy array handle. The constructor reads the number of dimensions, the element count,
 * and the extent and byte stride of each axis once, and later queries and accessors rely on those
 * stored values. A null handle stands for None and leaves every one of them at zero or empty. Each
 * Array owns a fresh Assertions object that points back to it and is reached through must(). A
 * copy borrows the same NumPy array, so the original and the copy see the same elements.
 */
#include "element_types.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

namespace {

// Stealing a null handle gives an array object that holds no Python object and tests false; the
// constructors and isNone rely on that.
pybind11::array noArray() { return pybind11::reinterpret_steal<pybind11::array>(pybind11::handle()); }

}  // namespace

Array::Array() : numpyArray(noArray()), dims(0), count(0), assertions(std::make_shared<Assertions>(this)) {}

// Delegates to the copy constructor, so the result is one byte-text element holding `text`.
Array::Array(const std::string& text) : Array(arrayfactory::arrayFromString(text)) {}

Array::Array(const pybind11::array& array)
    : numpyArray(pybind11::reinterpret_borrow<pybind11::array>(array)),
      dims(0),
      count(0),
      assertions(std::make_shared<Assertions>(this))
{
    // The None case returns before the axes are read, leaving dims and count at 0 and the vectors
    // empty.
    if (!numpyArray) {
        return;
    }
    dims = static_cast<size_t>(numpyArray.ndim());
    count = static_cast<size_t>(numpyArray.size());
    // One extent and one byte stride per axis; for example, a C-ordered 2x3 float64 array gets
    // extents {2, 3} and strides {24, 8}.
    for (pybind11::ssize_t axis = 0; axis < numpyArray.ndim(); ++axis) {
        extents.push_back(static_cast<size_t>(numpyArray.shape(axis)));
        byteStrides.push_back(static_cast<size_t>(numpyArray.strides(axis)));
    }
}

// The checking view refers to its own array, so a copy gets a fresh one.
Array::Array(const Array& other)
    : Data(other),
      numpyArray(pybind11::reinterpret_borrow<pybind11::array>(other.numpyArray)),
      dims(other.dims),
      count(other.count),
      extents(other.extents),
      byteStrides(other.byteStrides),
      assertions(std::make_shared<Assertions>(this))
{
}

std::shared_ptr<Data> Array::clone() const { return std::make_shared<Array>(*this); }

// Without elements there is no text, however wide the text type.
bool Array::hasString() const { return count > 0 && core_detail::isTextKind(numpyArray.dtype().kind()); }

// An array with zero elements counts as None even when its handle is set.
bool Array::isNone() const { return !numpyArray || count == 0; }

// A one-element text array is not a scalar.
bool Array::isScalar() const { return !isNone() && !hasString() && count == 1; }

bool Array::isContiguousInStyleC() const
{
    return numpyArray && (numpyArray.flags() & pybind11::array::c_style) != 0;
}

bool Array::isContiguousInStyleFortran() const
{
    return numpyArray && (numpyArray.flags() & pybind11::array::f_style) != 0;
}

bool Array::isContiguous() const { return isContiguousInStyleC() || isContiguousInStyleFortran(); }

// False for a None array, whatever T is.
template <class T>
bool Array::hasDataOfType() const
{
    return numpyArray && core_detail::dtypeHoldsType<T>(numpyArray.dtype());
}

// Explicit instantiation for each element type in the list, so that code outside this file can
// link against these definitions.
#define INSTANTIATE(T) template bool Array::hasDataOfType<T>() const;
CORE_FOR_EACH_ELEMENT_TYPE(INSTANTIATE)
#undef INSTANTIATE

const Array::Assertions& Array::must() const { return *assertions; }
