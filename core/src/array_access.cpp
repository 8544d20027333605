// Element access: flat indices, element views, element references, data pointers and
// unchecked accessors, all into the NumPy array's own memory.

#include "element_types.hpp"

#include <core_shared/array.hpp>

#include <stdexcept>

// The result is an offset in items from the data pointer, not a row-major position: the index
// times the byte stride, summed over the axes and divided by itemsize. For a C-ordered 2x3 float64
// array with strides {24, 8}, index {1, 2} gives 24 + 16 = 40 bytes, and 40 / 8 = 5.
size_t Array::getFlatIndex(const std::vector<size_t>& index) const
{
    if (!numpyArray) {
        throw pybind11::value_error("getFlatIndex: the array is None");
    }
    if (index.size() != dims) {
        throw pybind11::value_error("getFlatIndex: an index of " + std::to_string(index.size())
                                    + " entries for an array of " + std::to_string(dims) + " dimensions");
    }
    pybind11::ssize_t offset = 0;
    for (size_t axis = 0; axis < dims; ++axis) {
        // Each axis is checked before its product is added, so an axis of extent 0 refuses every
        // index, including 0.
        if (index[axis] >= extents[axis]) {
            throw std::out_of_range("getFlatIndex: index " + std::to_string(index[axis]) + " is out of range for axis "
                                    + std::to_string(axis) + " of extent " + std::to_string(extents[axis]));
        }
        offset += static_cast<pybind11::ssize_t>(index[axis]) * static_cast<pybind11::ssize_t>(byteStrides[axis]);
    }
    return static_cast<size_t>(offset / numpyArray.itemsize());
}

namespace {

// Address of the element at memory position `index` of a contiguous array.
const char* elementAddress(const Array& array, const pybind11::array& numpyArray, unsigned long index, const char* what)
{
    // The element count is checked first, so an out-of-range index reports out_of_range even on a
    // non-contiguous array.
    if (index >= array.size()) {
        throw std::out_of_range(std::string(what) + ": index " + std::to_string(index)
                                + " is out of range for an array of " + std::to_string(array.size()) + " elements");
    }
    // Only when the elements fill one block does index times itemsize land on an element. In a
    // Fortran-ordered array the index therefore counts in memory order, not in row-major order.
    if (!array.isContiguous()) {
        throw pybind11::value_error(std::string(what) + ": the elements of a non-contiguous array have no memory position");
    }
    return static_cast<const char*>(numpyArray.data()) + index * static_cast<size_t>(numpyArray.itemsize());
}

// A T* or T& into the elements is handed out only where T may be loaded.
template <class T>
void requireAlignedElements(const pybind11::array& numpyArray, const char* what)
{
    if (!core_detail::elementsAlignedFor<T>(numpyArray)) {
        throw pybind11::value_error(std::string(what) + ": the elements are not aligned for "
                                    + core_detail::elementTypeName<T>());
    }
}

}  // namespace

// The returned Array is a one-element, one-dimensional view of the same memory with the same
// dtype, so a write through it changes this array.
Array Array::operator[](unsigned long index) const
{
    const char* address = elementAddress(*this, numpyArray, index, "operator[]");
    const pybind11::ssize_t itemsize = numpyArray.itemsize();
    // The view's base is the source array: it keeps the memory alive and inherits writability.
    return Array(pybind11::array(numpyArray.dtype(), std::vector<pybind11::ssize_t>{1}, std::vector<pybind11::ssize_t>{itemsize},
                                 address, numpyArray));
}

template <class T>
T& Array::getItemAtIndex(const unsigned long& index)
{
    // The element type is checked first, then the bounds and contiguity, then the alignment; any
    // refusal happens before the writability check below.
    core_detail::requireElementType<T>(*this, "getItemAtIndex");
    const char* address = elementAddress(*this, numpyArray, index, "getItemAtIndex");
    requireAlignedElements<T>(numpyArray, "getItemAtIndex");
    // The reference is writable: mutable_data refuses a read-only array, as it does for the
    // other writable accessors.
    numpyArray.mutable_data();
    // The address was found through the read-only pointer. The const is cast away only after
    // mutable_data has accepted the array as writable.
    return *reinterpret_cast<T*>(const_cast<char*>(address));
}

template <class T>
T* Array::getPointerOfDataSafely()
{
    core_detail::requireElementType<T>(*this, "getPointerOfDataSafely");
    // Unlike the fast variants, this refuses strided views, so the pointer may be walked as count
    // consecutive T values.
    if (!isContiguous()) {
        throw pybind11::value_error("getPointerOfDataSafely: the array is not contiguous");
    }
    requireAlignedElements<T>(numpyArray, "getPointerOfDataSafely");
    // mutable_data throws for a read-only array, so this pointer is always writable.
    return static_cast<T*>(numpyArray.mutable_data());
}

template <class T>
T* Array::getPointerOfModifiableDataFast()
{
    // Only None is checked here: the type, alignment, contiguity and writability are not, and a
    // None array gives nullptr.
    return numpyArray ? static_cast<T*>(const_cast<void*>(numpyArray.data())) : nullptr;
}

template <class T>
const T* Array::getPointerOfReadOnlyDataFast() const
{
    return numpyArray ? static_cast<const T*>(numpyArray.data()) : nullptr;
}

template <class T, pybind11::ssize_t Dims>
pybind11::detail::unchecked_reference<T, Dims> Array::getAccessorOfReadOnlyData() const
{
    // The accessor does no bounds checks on the indices it is later given; only the element type
    // and alignment are checked here.
    core_detail::requireElementType<T>(*this, "getAccessorOfReadOnlyData");
    requireAlignedElements<T>(numpyArray, "getAccessorOfReadOnlyData");
    return numpyArray.unchecked<T, Dims>();
}

template <class T, pybind11::ssize_t Dims>
pybind11::detail::unchecked_mutable_reference<T, Dims> Array::getAccessorOfModifiableData()
{
    core_detail::requireElementType<T>(*this, "getAccessorOfModifiableData");
    requireAlignedElements<T>(numpyArray, "getAccessorOfModifiableData");
    return numpyArray.mutable_unchecked<T, Dims>();
}

// Accessors are instantiated for one to three dimensions only; other Dims values do not link.
#define INSTANTIATE_ACCESSORS(T, Dims)                                                                   \
    template pybind11::detail::unchecked_reference<T, Dims> Array::getAccessorOfReadOnlyData<T, Dims>() const; \
    template pybind11::detail::unchecked_mutable_reference<T, Dims> Array::getAccessorOfModifiableData<T, Dims>();
#define INSTANTIATE(T)                                              \
    template T& Array::getItemAtIndex<T>(const unsigned long&);     \
    template T* Array::getPointerOfDataSafely<T>();                 \
    template T* Array::getPointerOfModifiableDataFast<T>();         \
    template const T* Array::getPointerOfReadOnlyDataFast<T>() const; \
    INSTANTIATE_ACCESSORS(T, 1) INSTANTIATE_ACCESSORS(T, 2) INSTANTIATE_ACCESSORS(T, 3)
CORE_FOR_EACH_ELEMENT_TYPE(INSTANTIATE)
#undef INSTANTIATE
#undef INSTANTIATE_ACCESSORS
