/*
 * Runs the zeros, ones, full and empty factories for each numeric type in C and Fortran order and
 * checks what they make against each family's expectation. Each test hands one factory and one
 * expectation to a shared helper, which builds the shape from the expectation's two extents, calls
 * the factory with that shape and the order, and passes the result to the full check of count,
 * elements and strides.
 */
#include "factory/filled_arrays.hpp"

#include <core_shared/arrayfactory.hpp>

namespace factory_tests {

namespace {

// Asks `factory` for the shape and order of `expected` and checks what it makes.
template <class T, class Factory>
void requireFactoryFills(Factory factory, const FilledArray& expected)
{
    // The factories take a vector, so the expectation's fixed two-extent shape is copied into one.
    const std::vector<size_t> shape(std::begin(expected.shape), std::end(expected.shape));
    Array array = factory(shape, expected.order);
    requireFilledArray<T>(array, expected);
}

template <class T>
Array fullOfTheFamilysValue(const FilledArray& expected, const std::vector<size_t>& shape, char order)
{
    // full takes the fill value as the element type, so the family's long value is converted
    // first, such as -1 for the F-order family.
    return arrayfactory::full<T>(shape, static_cast<T>(expected.value), order);
}

}  // namespace

template <class T>
void zeros_c_order()
{
    requireFactoryFills<T>(arrayfactory::zeros<T>, zerosInCOrder);
}

template <class T>
void zeros_f_order()
{
    requireFactoryFills<T>(arrayfactory::zeros<T>, zerosInFOrder);
}

template <class T>
void ones_c_order()
{
    requireFactoryFills<T>(arrayfactory::ones<T>, onesInCOrder);
}

template <class T>
void ones_f_order()
{
    requireFactoryFills<T>(arrayfactory::ones<T>, onesInFOrder);
}

template <class T>
void full_c_order()
{
    requireFactoryFills<T>([](auto& shape, char order) { return fullOfTheFamilysValue<T>(fullInCOrder, shape, order); },
                           fullInCOrder);
}

template <class T>
void full_f_order()
{
    requireFactoryFills<T>([](auto& shape, char order) { return fullOfTheFamilysValue<T>(fullInFOrder, shape, order); },
                           fullInFOrder);
}

template <class T>
void empty_c_order()
{
    requireFactoryFills<T>(arrayfactory::empty<T>, emptyInCOrder);
}

template <class T>
void empty_f_order()
{
    requireFactoryFills<T>(arrayfactory::empty<T>, emptyInFOrder);
}

INSTANTIATE_TEST_FAMILY(NumericTypes, zeros_c_order, ())
INSTANTIATE_TEST_FAMILY(NumericTypes, zeros_f_order, ())
INSTANTIATE_TEST_FAMILY(NumericTypes, ones_c_order, ())
INSTANTIATE_TEST_FAMILY(NumericTypes, ones_f_order, ())
INSTANTIATE_TEST_FAMILY(NumericTypes, full_c_order, ())
INSTANTIATE_TEST_FAMILY(NumericTypes, full_f_order, ())
INSTANTIATE_TEST_FAMILY(NumericTypes, empty_c_order, ())
INSTANTIATE_TEST_FAMILY(NumericTypes, empty_f_order, ())

}  // namespace factory_tests
