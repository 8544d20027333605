// Equality: arrays by value in row-major order whatever their element types, shapes and
// memory orders; text by its text; scalars when every element equals them.

#include "element_types.hpp"

#include <core_shared/array.hpp>

namespace {

// long double holds every value of the eleven element types exactly, so that values of
// different types compare as numbers.
std::vector<long double> valuesInRowMajorOrder(const pybind11::array& array)
{
    std::vector<long double> values;
    values.reserve(static_cast<size_t>(array.size()));
    core_detail::visitElementType(array.dtype(), [&](auto element) {
        using T = typename decltype(element)::type;
        core_detail::forEachElement(static_cast<const char*>(array.data()), core_detail::stridedBlockOf(array),
                                    [&](const char* address) {
                                        values.push_back(static_cast<long double>(*reinterpret_cast<const T*>(address)));
                                    });
    });
    return values;
}

}  // namespace

bool Array::operator==(const Array& other) const
{
    if (hasString() || other.hasString()) {
        return hasString() && other.hasString() && extractString() == other.extractString();
    }
    if (isNone() || other.isNone()) {
        return isNone() && other.isNone();
    }
    return count == other.count && valuesInRowMajorOrder(numpyArray) == valuesInRowMajorOrder(other.numpyArray);
}

bool Array::operator!=(const Array& other) const { return !(*this == other); }

bool Array::operator==(const std::string& text) const { return hasString() && extractString() == text; }

bool Array::operator!=(const std::string& text) const { return !(*this == text); }

template <class T>
bool Array::operator==(const T& value) const
{
    if (isNone() || hasString()) {
        return false;
    }
    const auto wanted = static_cast<long double>(value);
    for (long double element : valuesInRowMajorOrder(numpyArray)) {
        if (element != wanted) {
            return false;
        }
    }
    return true;
}

template <class T>
bool Array::operator!=(const T& value) const
{
    return !(*this == value);
}

#define INSTANTIATE(T)                                      \
    template bool Array::operator==<T>(const T&) const;     \
    template bool Array::operator!=<T>(const T&) const;
CORE_FOR_EACH_ELEMENT_TYPE(INSTANTIATE)
#undef INSTANTIATE
