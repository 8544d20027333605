/*
 * Checks, for every element type, that C arrays of one, two and three dimensions become Arrays
 * that copy or share their memory as the flag asks. Each test fills a source, converts it, then
 * checks the element count and whether a later write into the source shows in the array.
 */
#include "factory/carray_conversions.hpp"

#include "factory/conversion_protocol.hpp"
#include "module/carray2d.hpp"
#include "module/element_types.hpp"

namespace factory_tests {

template <class T>
void from_carray_toArray1D(bool copy)
{
    T source[2];
    assignElements(source, sourceValues1D);
    Array array = arrayFromBlock<T>(source, {2}, copy);
    source[0] = T(1);
    requireCount1D(array, 2);
    requireSharingAsAsked(seesSourceWrite<T>(array, source[0]), copy);
}

template <class T>
void from_carray_toArray2D(bool copy)
{
    T source[2][3];
    assignElements(source, sourceValues2D);
    const size_t rows = 2;
    const size_t columns = 3;
    // The 2x3 C array is passed by the address of its first element, because its rows lie back to
    // back in one block.
    Array array = arrayFromCArray2D<T>(&source[0][0], rows, columns, copy);
    source[0][0] = T(1);
    pybind11::print(array);
    requireCount(array, 6);
    requireSharingAsAsked(seesSourceWrite<T>(array, source[0][0]), copy);
}

template <class T>
void from_carray_toArray3D(bool copy)
{
    T source[2][3][4];
    assignElements(source, sourceValues3D);
    Array array = arrayFromBlock<T>(&source[0][0][0], {2, 3, 4}, copy);
    source[0][0][0] = T(1);
    pybind11::print(array);
    requireCount(array, 24);
    requireSharingAsAsked(seesSourceWrite<T>(array, source[0][0][0]), copy);
}

INSTANTIATE_TEST_FAMILY(AllTypes, from_carray_toArray1D, (bool))
INSTANTIATE_TEST_FAMILY(AllTypes, from_carray_toArray2D, (bool))
INSTANTIATE_TEST_FAMILY(AllTypes, from_carray_toArray3D, (bool))

}  // namespace factory_tests
