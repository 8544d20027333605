// Assignment of a scalar to every element, and the check that comes before it.

#include "element_types.hpp"

#include <core_shared/array.hpp>

// Refuses a text array before the element type check. The scalar arithmetic runs the same check
// before it writes.
template <class T>
void Array::Assertions::haveValidDataTypeForSettingScalar() const
{
    if (array->hasString()) {
        throw pybind11::type_error("cannot assign a scalar to an array containing a string");
    }
    core_detail::requireElementType<T>(*array);
}

template <class T>
Array& Array::operator=(const T& value)
{
    // Every check runs before the first store, so a refused assignment leaves each element
    // unchanged.
    must().haveValidDataTypeForSettingScalar<T>();
    // mutable_data refuses a read-only array.
    core_detail::forEachElement(static_cast<char*>(numpyArray.mutable_data()), core_detail::stridedBlockOf(numpyArray),
                                [&](char* address) { core_detail::storeElement(address, value); });
    return *this;
}

#define INSTANTIATE(T)                                                              \
    template void Array::Assertions::haveValidDataTypeForSettingScalar<T>() const;  \
    template Array& Array::operator=<T>(const T&);
CORE_FOR_EACH_ELEMENT_TYPE(INSTANTIATE)
#undef INSTANTIATE
