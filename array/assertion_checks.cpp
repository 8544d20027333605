// The checks of Array::Assertions that the users of the class compile, instantiated for the
// eleven element types and for the three kinds of objects whose sizes the tests compare.
// Besides the init function, these fourteen instances are all that the module exports.

#include "module/element_types.hpp"

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>

#include <string>
#include <vector>

template <class T>
void Array::Assertions::haveDataOfType() const
{
    if (array->hasDataOfType<T>()) {
        return;
    }
    throw pybind11::type_error("Wrong requested type " + dataTypeName<T>());
}

// Only the element counts are compared: shape, element type and memory order play no part.
template <class U>
void Array::Assertions::haveSameSizeAs(const U& other) const
{
    const size_t count = array->size();
    const auto otherCount = static_cast<size_t>(other.size());
    if (count == otherCount) {
        return;
    }
    throw pybind11::value_error("Array size (" + std::to_string(count) + ") was not equal to "
                                + std::to_string(otherCount));
}

#define INSTANTIATE_TYPE_CHECK(T, unused) template void Array::Assertions::haveDataOfType<T>() const;
SUITE_TYPES_AllTypes(INSTANTIATE_TYPE_CHECK, )
#undef INSTANTIATE_TYPE_CHECK

template void Array::Assertions::haveSameSizeAs<std::vector<float>>(const std::vector<float>&) const;
template void Array::Assertions::haveSameSizeAs<Array>(const Array&) const;
template void Array::Assertions::haveSameSizeAs<pybind11::array_t<int>>(const pybind11::array_t<int>&) const;
