#include "factory/filled_arrays.hpp"

#include <core_shared/arrayfactory.hpp>

namespace factory_tests {

template <class T>
void zeros_c_order()
{
    const std::vector<size_t> shape{3, 2};
    Array array = arrayfactory::zeros<T>(shape, 'C');
    requireFilledArray<T>(array, zerosInCOrder);
}

template <class T>
void zeros_f_order()
{
    const std::vector<size_t> shape{3, 2};
    Array array = arrayfactory::zeros<T>(shape, 'F');
    requireFilledArray<T>(array, zerosInFOrder);
}

template <class T>
void ones_c_order()
{
    const std::vector<size_t> shape{2, 3};
    Array array = arrayfactory::ones<T>(shape, 'C');
    requireFilledArray<T>(array, onesInCOrder);
}

template <class T>
void ones_f_order()
{
    const std::vector<size_t> shape{2, 3};
    Array array = arrayfactory::ones<T>(shape, 'F');
    requireFilledArray<T>(array, onesInFOrder);
}

template <class T>
void full_c_order()
{
    const std::vector<size_t> shape{2, 2};
    Array array = arrayfactory::full<T>(shape, static_cast<T>(fullInCOrder.value), 'C');
    requireFilledArray<T>(array, fullInCOrder);
}

template <class T>
void full_f_order()
{
    const std::vector<size_t> shape{2, 2};
    Array array = arrayfactory::full<T>(shape, static_cast<T>(fullInFOrder.value), 'F');
    requireFilledArray<T>(array, fullInFOrder);
}

template <class T>
void empty_c_order()
{
    const std::vector<size_t> shape{2, 3};
    Array array = arrayfactory::empty<T>(shape, 'C');
    requireFilledArray<T>(array, emptyInCOrder);
}

template <class T>
void empty_f_order()
{
    const std::vector<size_t> shape{2, 3};
    Array array = arrayfactory::empty<T>(shape, 'F');
    requireFilledArray<T>(array, emptyInFOrder);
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
