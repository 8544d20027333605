/*
 * Tests Array's three data-pointer getters, for the AllTypes family, each on a zero-filled
 * two-element C-order array. The two writable pointers go through writeOnesThrough, which checks
 * the pointer before it writes 1 into both elements. The read-only pointer is checked with reading
 * enabled, and then both elements are printed.
 */
#include "array/pointer_tests.hpp"

#include "array/pointer_checks.hpp"
#include "module/element_types.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <iostream>

namespace {

template <class T>
void writeOnesThrough(const Array& array, T* elements)
{
    // Passing false skips the value check: nothing is read here, so the bytes need not be valid
    // values of T before they are overwritten.
    array_tests::requireTwoElementsBehind<T>(array, elements, false);
    elements[0] = static_cast<T>(1);
    elements[1] = static_cast<T>(1);
}

}  // namespace

namespace array_tests {

template <class T>
void getPointerOfDataSafely()
{
    Array array = arrayfactory::zeros<T>({2}, 'C');
    writeOnesThrough(array, array.getPointerOfDataSafely<T>());
}

template <class T>
void getPointerOfModifiableDataFast()
{
    Array array = arrayfactory::zeros<T>({2}, 'C');
    writeOnesThrough(array, array.getPointerOfModifiableDataFast<T>());
}

// The stream's own insertion: one-byte integers come out as characters, bool as 0 or 1.
template <class T>
void getPointerOfReadOnlyDataFast()
{
    const Array array = arrayfactory::zeros<T>({2}, 'C');
    const T* elements = array.getPointerOfReadOnlyDataFast<T>();
    // Passing true also checks the bytes, because both elements are read below.
    requireTwoElementsBehind(array, elements, true);
    std::cout << elements[0] << std::endl;
    std::cout << elements[1] << std::endl;
}

INSTANTIATE_TEST_FAMILY(AllTypes, getPointerOfDataSafely, ())
INSTANTIATE_TEST_FAMILY(AllTypes, getPointerOfModifiableDataFast, ())
INSTANTIATE_TEST_FAMILY(AllTypes, getPointerOfReadOnlyDataFast, ())

}  // namespace array_tests
