/*
 * Tests of arrayFromVector for sources of one, two and three dimensions, each instantiated for
 * every type in AllTypes. Each test fills a source, converts it, then writes 1 into the source's
 * first element. It then prints the array, checks its element count and passes whether the array
 * sees that write, with the copy flag, to requireSharingAsAsked.
 */
#include "factory/vector_conversions.hpp"

#include "factory/conversion_protocol.hpp"
#include "factory/vector_conversion.hpp"
#include "module/element_types.hpp"

#include <vector>

namespace factory_tests {

template <class T>
void from_vector_toArray1D(bool copy)
{
    std::vector<T> source(2);
    assignElements(source, sourceValues1D);
    Array array = arrayFromVector(source, copy);
    // The write comes after the conversion, not before, because only an array that shares the
    // source's memory can see this 1.
    source[0] = T(1);
    pybind11::print(array);
    requireCount1D(array, 2);
    requireSharingAsAsked(seesSourceWrite<T>(array, source[0]), copy);
}

template <class T>
void from_vector_toArray2D(bool copy)
{
    std::vector<std::vector<T>> source(2, std::vector<T>(3));
    assignElements(source, sourceValues2D);
    Array array = arrayFromVector(source, copy);
    source[0][0] = T(1);
    pybind11::print(array);
    // 2 rows of 3 elements.
    requireCount(array, 6);
    requireSharingAsAsked(seesSourceWrite<T>(array, source[0][0]), copy);
}

template <class T>
void from_vector_toArray3D(bool copy)
{
    std::vector<std::vector<std::vector<T>>> source(2, std::vector<std::vector<T>>(3, std::vector<T>(4)));
    assignElements(source, sourceValues3D);
    Array array = arrayFromVector(source, copy);
    source[0][0][0] = T(1);
    pybind11::print(array);
    // 2 planes × 3 rows × 4 elements.
    requireCount(array, 24);
    requireSharingAsAsked(seesSourceWrite<T>(array, source[0][0][0]), copy);
}

INSTANTIATE_TEST_FAMILY(AllTypes, from_vector_toArray1D, (bool))
INSTANTIATE_TEST_FAMILY(AllTypes, from_vector_toArray2D, (bool))
INSTANTIATE_TEST_FAMILY(AllTypes, from_vector_toArray3D, (bool))

}  // namespace factory_tests
