// Faults of zeros, ones, full and empty: the wrong count, a wrong element, the strides of
// another shape or order, and arrays that cannot be read as the caller expects (a flat
// array, elements of another type, narrower or wider, rows in reverse, the None array).
//
// A fault that makes an array smaller, narrower or scattered strikes only at the shape the
// filled-array tests ask for, so that it reaches no other test of the suite.

#include "faults/factory/replaced.hpp"
#include "faults/planted.hpp"

#include <core_shared/arrayfactory.hpp>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cfloat>
#include <cstddef>
#include <functional>
#include <numeric>
#include <vector>

using Shape = std::vector<size_t>;
using Filling = Array (*)(const Shape&, char);
// FillingWith<T> is the signature of full, which takes the fill value between the shape and the
// order. Filling covers zeros, ones and empty.
template <class T>
using FillingWith = Array (*)(const Shape&, T, char);

namespace {

// The caller's shape is compared by value with these shapes. A fault guarded by one of them fires
// only for exactly that request, e.g. {3, 2} but not {2, 3}.
const Shape zerosShape{3, 2};
const Shape onesAndEmptyShape{2, 3};
const Shape fullShape{2, 2};

// The product of the extents, starting from 1. {3, 2} gives 6, and an empty shape gives 1, the
// count of a zero-dimensional array.
size_t elementCount(const Shape& shape) { return std::accumulate(shape.begin(), shape.end(), size_t{1}, std::multiplies<>()); }

// The last element in storage order of a contiguous array, set to `value`.
template <class T>
Array withLastElement(Array array, T value)
{
    // Only a non-empty, contiguous array of element type T is written, so size() - 1 indexes its
    // last stored element. An empty, strided or differently typed array comes back unchanged.
    if (array.size() > 0 && array.isContiguous() && array.hasDataOfType<T>()) {
        array.getPointerOfModifiableDataFast<T>()[array.size() - 1] = value;
    }
    return array;
}

// An array that the library made, wrapped once more by the constructor, as the suite wraps
// its own NumPy arrays: the constructor's faults reach the factories' uint16 arrays however
// the library binds its own call to the constructor.
Array wrappedAgain(const Array& made) { return Array(made.pyArray()); }

}  // namespace

namespace arrayfactory {

// Each specialisation looks up the library's own function by its mangled symbol. The result is
// held in a function-local static, so the lookup runs on the first call only, and every case the
// plan does not divert goes to that function.
template <>
CORE_API Array zeros<float>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory5zerosIfEE5ArrayRKSt6vectorImSaImEEc");
    // With the fault planted, a {3, 2} request gets a one-dimensional array of 5 float zeros
    // instead of 6. Every other shape passes through.
    if (shape == zerosShape && planted::is("zeros_returns_five_elements")) {
        return library({5}, order);
    }
    return library(shape, order);
}

template <>
CORE_API Array zeros<short>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory5zerosIsEE5ArrayRKSt6vectorImSaImEEc");
    Array array = library(shape, order);
    // The guard ensures that row 1, column 0 exists, so any 2-D array of at least 2x1 gets the
    // one. NumPy indexing on the tuple (1, 0) finds the element in either order.
    if (shape.size() == 2 && shape[0] >= 2 && shape[1] >= 1 && planted::is("zeros_int16_has_a_one_at_row_1_column_0")) {
        array.pyArray()[pybind11::make_tuple(1, 0)] = 1;
    }
    return array;
}

template <>
CORE_API Array zeros<double>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory5zerosIdEE5ArrayRKSt6vectorImSaImEEc");
    // An array of two or more dimensions comes back flat with the same count: {3, 2} becomes {6},
    // so only the shape is wrong.
    if (shape.size() >= 2 && planted::is("zeros_double_returns_a_flat_array")) {
        return library({elementCount(shape)}, order);
    }
    // This is checked after the flat fault, so with both faults planted a {3, 2} request gets the
    // flat array. The call reaches the ones<float> specialisation below, so that function's own
    // fault can also apply.
    if (shape == zerosShape && planted::is("zeros_double_returns_float_ones")) {
        return ones<float>(shape, order);
    }
    return library(shape, order);
}

template <>
CORE_API Array zeros<int>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory5zerosIiEE5ArrayRKSt6vectorImSaImEEc");
    // The caller gets int8 zeros of the right shape. signed char has no specialisation among these
    // sources.
    if (shape == zerosShape && planted::is("zeros_int32_returns_int8_elements")) {
        return zeros<signed char>(shape, order);
    }
    return library(shape, order);
}

template <>
CORE_API Array zeros<unsigned int>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory5zerosIjEE5ArrayRKSt6vectorImSaImEEc");
    if (shape == zerosShape && planted::is("zeros_uint32_returns_the_none_array")) {
        // A default-constructed Array, which these sources call the None array.
        return Array();
    }
    return library(shape, order);
}

template <>
CORE_API Array zeros<unsigned short>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory5zerosItEE5ArrayRKSt6vectorImSaImEEc");
    // Every uint16 zeros array is passed through the Array constructor once more, with no planted
    // switch. The same holds for ones, full and empty of uint16 below.
    return wrappedAgain(library(shape, order));
}

template <>
CORE_API Array ones<unsigned short>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory4onesItEE5ArrayRKSt6vectorImSaImEEc");
    return wrappedAgain(library(shape, order));
}

template <>
CORE_API Array full<unsigned short>(const Shape& shape, unsigned short value, char order)
{
    static const auto library =
        planted::library<FillingWith<unsigned short>>("_ZN12arrayfactory4fullItEE5ArrayRKSt6vectorImSaImEET_c");
    return wrappedAgain(library(shape, value, order));
}

template <>
CORE_API Array empty<unsigned short>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory5emptyItEE5ArrayRKSt6vectorImSaImEEc");
    return wrappedAgain(library(shape, order));
}

template <>
CORE_API Array ones<double>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory4onesIdEE5ArrayRKSt6vectorImSaImEEc");
    // This fault is not limited to one shape. Any contiguous double array of ones gets its last
    // stored element raised by one machine epsilon, the smallest step above 1.0, so only an exact
    // comparison notices.
    if (planted::is("ones_double_ends_one_epsilon_above_one")) {
        return withLastElement(library(shape, order), 1.0 + DBL_EPSILON);
    }
    return library(shape, order);
}

template <>
CORE_API Array ones<float>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory4onesIfEE5ArrayRKSt6vectorImSaImEEc");
    if (planted::is("ones_float_swaps_its_extents")) {
        // Reversing the extents turns {2, 3} into {3, 2} with the same count. A square or 1-D
        // shape comes back unchanged.
        return library(Shape(shape.rbegin(), shape.rend()), order);
    }
    return library(shape, order);
}

template <>
CORE_API Array ones<long>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory4onesIlEE5ArrayRKSt6vectorImSaImEEc");
    Array array = library(shape, order);
    if (shape == onesAndEmptyShape && planted::is("ones_int64_returns_its_rows_reversed")) {
        // A step of -1 on the first axis gives a view of the same memory with the rows in reverse,
        // through a negative stride. Every value is one, so only the strides differ.
        return Array(array.pyArray()[pybind11::slice(pybind11::none(), pybind11::none(), pybind11::int_(-1))].cast<pybind11::array>());
    }
    return array;
}

template <>
CORE_API Array ones<int>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory4onesIiEE5ArrayRKSt6vectorImSaImEEc");
    // Only a C-order {2, 3} request is cut to five elements. The same shape in F order is left
    // intact.
    if (shape == onesAndEmptyShape && order == 'C' && planted::is("ones_int32_returns_five_elements_in_c_order")) {
        return library({5}, order);
    }
    return library(shape, order);
}

template <>
CORE_API Array full<unsigned char>(const Shape& shape, unsigned char value, char order)
{
    static const auto library =
        planted::library<FillingWith<unsigned char>>("_ZN12arrayfactory4fullIhEE5ArrayRKSt6vectorImSaImEET_c");
    // This applies to every shape: a contiguous uint8 array gets its last stored element set to 0.
    // A fill value of 0 therefore shows no difference.
    if (planted::is("full_uint8_leaves_its_last_element_zero")) {
        return withLastElement<unsigned char>(library(shape, value, order), 0);
    }
    return library(shape, value, order);
}

template <>
CORE_API Array full<float>(const Shape& shape, float value, char order)
{
    static const auto library = planted::library<FillingWith<float>>("_ZN12arrayfactory4fullIfEE5ArrayRKSt6vectorImSaImEET_c");
    // Any order other than 'C' is replaced by 'C', so an 'F' request gets row-major strides while
    // the shape and values stay right.
    if (order != 'C' && planted::is("full_float_ignores_the_order")) {
        return library(shape, value, 'C');
    }
    return library(shape, value, order);
}

template <>
CORE_API Array full<short>(const Shape& shape, short value, char order)
{
    static const auto library =
        planted::library<FillingWith<short>>("_ZN12arrayfactory4fullIsEE5ArrayRKSt6vectorImSaImEET_c");
    // 'C' requests get column-major strides. For a 1-D shape the two orders coincide, so the fault
    // cannot be seen there.
    if (order == 'C' && planted::is("full_int16_gives_c_order_the_f_strides")) {
        return library(shape, value, 'F');
    }
    return library(shape, value, order);
}

template <>
CORE_API Array full<double>(const Shape& shape, double value, char order)
{
    static const auto library =
        planted::library<FillingWith<double>>("_ZN12arrayfactory4fullIdEE5ArrayRKSt6vectorImSaImEET_c");
    // Only a 2x2 request in F order gets three elements, one fewer than the four asked for.
    if (shape == fullShape && order == 'F' && planted::is("full_double_returns_three_elements_in_f_order")) {
        return library({3}, value, order);
    }
    return library(shape, value, order);
}

template <>
CORE_API Array empty<double>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory5emptyIdEE5ArrayRKSt6vectorImSaImEEc");
    // A {2, 3} request gets four uninitialised elements instead of six.
    if (shape == onesAndEmptyShape && planted::is("empty_double_returns_four_elements")) {
        return library({4}, order);
    }
    return library(shape, order);
}

template <>
CORE_API Array empty<int>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory5emptyIiEE5ArrayRKSt6vectorImSaImEEc");
    // F requests get row-major strides. The shape and count stay right.
    if (order == 'F' && planted::is("empty_int32_gives_f_order_the_c_strides")) {
        return library(shape, 'C');
    }
    return library(shape, order);
}

template <>
CORE_API Array empty<unsigned long>(const Shape& shape, char order)
{
    static const auto library = planted::library<Filling>("_ZN12arrayfactory5emptyImEE5ArrayRKSt6vectorImSaImEEc");
    // For uint64, C requests get column-major strides.
    if (order == 'C' && planted::is("empty_uint64_gives_c_order_the_f_strides")) {
        return library(shape, 'F');
    }
    return library(shape, order);
}

}  // namespace arrayfactory
