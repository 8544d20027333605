/*
 * Checks, for every element type, that std::array sources of one, two and three dimensions become
 * Arrays that copy or share their memory as the flag asks. The one-dimensional source goes through
 * the shared block conversion; the nested ones go through local overloads that wrap the source's
 * memory or copy it row by row into a new NumPy array. Each test then writes into the source and
 * checks count and sharing.
 */
#include "factory/stdarray_conversions.hpp"

#include "factory/conversion_protocol.hpp"
#include "module/element_types.hpp"

#include <array>
#include <iostream>

namespace factory_tests {

namespace {

template <class T>
using Rows = std::array<std::array<T, 3>, 2>;
template <class T>
using Planes = std::array<std::array<std::array<T, 4>, 3>, 2>;

template <class T>
Array arrayFromStdArray(Rows<T>& source, bool copy)
{
    if (!copy) {
        // Sharing relies on the nested std::array holding its six elements back to back from
        // &source[0][0].
        return arrayFromBlock<T>(&source[0][0], {2, 3}, false);
    }
    pybind11::array_t<T> copied({2, 3});
    copyRows(source, 3, copied.mutable_data());
    return Array(copied);
}

template <class T>
Array arrayFromStdArray(Planes<T>& source, bool copy)
{
    if (!copy) {
        constexpr auto s = static_cast<pybind11::ssize_t>(sizeof(T));
        // Byte strides of a C-ordered 2x3x4 block: a plane spans 12 elements, a row 4, an element
        // 1; with a 4-byte T they are 48, 16 and 4.
        return Array(pybind11::array(pybind11::dtype::of<T>(), {2, 3, 4}, {12 * s, 4 * s, s}, &source[0][0][0],
                                     pybind11::none()));
    }
    pybind11::array_t<T> copied({2, 3, 4});
    copyPlanes(source, 3, 4, copied.mutable_data());
    return Array(copied);
}

template <class T>
void writePointerLine(T first)
{
    // The element is printed as an int, so char and bool types show as numbers.
    std::cout << "ptr[0]: " << static_cast<int>(first) << std::endl;
}

}  // namespace

template <class T>
void from_stdarray_toArray1D(bool copy)
{
    std::array<T, 2> source;
    assignElements(source, sourceValues1D);
    Array array = arrayFromBlock<T>(source.data(), {2}, copy);
    source[0] = T(1);
    pybind11::print(array);
    requireCount1D(array, 2);
    requireSharingAsAsked(seesSourceWrite<T>(array, source[0]), copy);
}

template <class T>
void from_stdarray_toArray2D(bool copy)
{
    Rows<T> source;
    assignElements(source, sourceValues2D);
    Array array = arrayFromStdArray<T>(source, copy);
    source[0][0] = T(1);
    pybind11::print(array);
    requireCount(array, 6);
    requireSharingAsAsked(seesSourceWrite<T>(array, source[0][0]), copy);
}

template <class T>
void from_stdarray_toArray3D(bool copy)
{
    Planes<T> source;
    assignElements(source, sourceValues3D);
    Array array = arrayFromStdArray<T>(source, copy);
    source[0][0][0] = T(1);
    pybind11::print(array);
    requireCount(array, 24);
    const T first = firstElement<T>(array);
    writePointerLine(first);
    const bool seesWrite = matchesExpected(first, source[0][0][0]);
    if (!copy && !seesWrite) {
        writePointerLine(first);
    }
    requireSharingAsAsked(seesWrite, copy, "did not expect modification of array");
}

INSTANTIATE_TEST_FAMILY(AllTypes, from_stdarray_toArray1D, (bool))
INSTANTIATE_TEST_FAMILY(AllTypes, from_stdarray_toArray2D, (bool))
INSTANTIATE_TEST_FAMILY(AllTypes, from_stdarray_toArray3D, (bool))

}  // namespace factory_tests
