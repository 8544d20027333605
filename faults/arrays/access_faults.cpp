// Faults of element access: flat indices in the other memory order, pointers that are null,
// late or refused, accessors that read columns as rows or fewer rows.

#include "faults/arrays/replaced.hpp"
#include "faults/arrays/element_scope.hpp"
#include "faults/planted.hpp"

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>

#include <stdexcept>
#include <vector>

namespace {

// Two-dimensional accessors, the types that the replaced accessor functions return.
template <class T>
using ReadOnlyAccessor = pybind11::detail::unchecked_reference<T, 2>;
template <class T>
using ModifiableAccessor = pybind11::detail::unchecked_mutable_reference<T, 2>;

// The flat index of `index` in an array of `shape` laid out in memory order `order`.
size_t flatIndexInOrder(const std::vector<size_t>& shape, const std::vector<size_t>& index, char order)
{
    // Each axis, fastest first, adds its index times the product of the extents of the axes taken
    // before it. For shape {2, 3} and index {0, 1}, 'C' takes axis 1 first, giving 1 × 1 = 1, then
    // axis 0 adds 0 × 3, giving 1. 'F' takes axis 0 first, giving 0, then axis 1 adds 1 × 2,
    // giving 2.
    size_t flat = 0;
    size_t step = 1;
    for (size_t k = 0; k < shape.size(); ++k) {
        // In 'C' order the last axis varies fastest, so it is taken first; in any other order the
        // first axis is.
        const size_t axis = order == 'C' ? shape.size() - 1 - k : k;
        flat += index[axis] * step;
        step *= shape[axis];
    }
    return flat;
}

// The library's accessor, or under its fault one over the transposed view of the array's
// own memory (the array keeps that memory alive).
template <class T>
ReadOnlyAccessor<T> readOnlyAccessor(const Array& array, const ReadOnlyAccessor<T>& accessor)
{
    // The transposed view has swapped shape and strides over the same memory, so accessor element
    // (i, j) reads the array's (j, i).
    if (planted::is("read_only_accessor_reads_columns_as_rows")) {
        const pybind11::array transposed = array.pyArray().attr("T");
        return transposed.unchecked<T, 2>();
    }
    return accessor;
}

}  // namespace

size_t Array::getFlatIndex(const std::vector<size_t>& index) const
{
    using GetFlatIndex = size_t (*)(const Array*, const std::vector<size_t>&);
    // The library function is looked up once, on the first call, and kept for the life of the
    // process.
    static const auto library = planted::library<GetFlatIndex>("_ZNK5Array12getFlatIndexERKSt6vectorImSaImEE");
    const size_t flat = library(this, index);
    const bool inStyleC = planted::hasFlag(*this, pybind11::array::c_style);
    const bool inStyleFortran = planted::hasFlag(*this, pybind11::array::f_style);
    // The other order's index is returned only when exactly one of the two flags is set. One
    // dimension reads alike in both orders, so it is left out.
    if (dimensions() > 1 && inStyleC != inStyleFortran && planted::is("flat_index_in_the_other_memory_order")) {
        return flatIndexInOrder(shape(), index, inStyleC ? 'F' : 'C');
    }
    return flat;
}

template <>
const int* Array::getPointerOfReadOnlyDataFast<int>() const
{
    static const auto library =
        planted::library<const int* (*)(const Array*)>("_ZNK5Array28getPointerOfReadOnlyDataFastIiEEPKT_v");
    const int* pointer = library(this);
    // The library's pointer is fetched first and dropped under the fault.
    return planted::is("read_only_int32_pointer_is_null") ? nullptr : pointer;
}

template <>
double* Array::getPointerOfDataSafely<double>()
{
    static const auto library = planted::library<double* (*)(Array*)>("_ZN5Array22getPointerOfDataSafelyIdEEPT_v");
    double* pointer = library(this);
    // This points one element past the start of the data, so every access through it is shifted by
    // one.
    return planted::is("safe_double_pointer_one_element_late") ? pointer + 1 : pointer;
}

template <>
unsigned short* Array::getPointerOfDataSafely<unsigned short>()
{
    static const auto library =
        planted::library<unsigned short* (*)(Array*)>("_ZN5Array22getPointerOfDataSafelyItEEPT_v");
    // The exception is thrown before the library is called, so none of the library's code runs
    // under this fault.
    if (planted::is("safe_uint16_pointer_throws")) {
        throw std::runtime_error("getPointerOfDataSafely: the elements are locked");
    }
    return library(this);
}

// Each accessor asks the library's own first, so that its element-type check stays in place.
template <>
ReadOnlyAccessor<int> Array::getAccessorOfReadOnlyData<int, 2>() const
{
    static const auto library = planted::library<ReadOnlyAccessor<int> (*)(const Array*)>(
        "_ZNK5Array25getAccessorOfReadOnlyDataIiLl2EEEN8pybind116detail19unchecked_referenceIT_XT0_EEEv");
    return readOnlyAccessor<int>(*this, library(this));
}

template <>
ReadOnlyAccessor<double> Array::getAccessorOfReadOnlyData<double, 2>() const
{
    static const auto library = planted::library<ReadOnlyAccessor<double> (*)(const Array*)>(
        "_ZNK5Array25getAccessorOfReadOnlyDataIdLl2EEEN8pybind116detail19unchecked_referenceIT_XT0_EEEv");
    return readOnlyAccessor<double>(*this, library(this));
}

template <>
ReadOnlyAccessor<signed char> Array::getAccessorOfReadOnlyData<signed char, 2>() const
{
    static const auto library = planted::library<ReadOnlyAccessor<signed char> (*)(const Array*)>(
        "_ZNK5Array25getAccessorOfReadOnlyDataIaLl2EEEN8pybind116detail19unchecked_referenceIT_XT0_EEEv");
    const auto accessor = library(this);
    if (planted::is("read_only_accessor_over_the_last_two_rows")) {
        // This takes rows 1 and 2 of the first axis: of a three-row array, its last two; an array
        // with fewer rows yields fewer.
        const pybind11::array lastRows = pyArray()[pybind11::slice(1, 3, 1)];
        return lastRows.unchecked<signed char, 2>();
    }
    return accessor;
}

template <>
ModifiableAccessor<int> Array::getAccessorOfModifiableData<int, 2>()
{
    static const auto library = planted::library<ModifiableAccessor<int> (*)(Array*)>(
        "_ZN5Array27getAccessorOfModifiableDataIiLl2EEEN8pybind116detail27unchecked_mutable_referenceIT_XT0_EEEv");
    const auto accessor = library(this);
    if (planted::is("modifiable_accessor_reads_columns_as_rows")) {
        // Writes through the returned accessor land in the array's own memory, at (j, i) for (i,
        // j).
        pybind11::array transposed = pyArray().attr("T");
        return transposed.mutable_unchecked<int, 2>();
    }
    return accessor;
}
