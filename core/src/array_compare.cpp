// Equality: arrays by value in row-major order whatever their element types, shapes and
// memory orders; text arrays by their texts in the same order; scalars when every element
// equals them. Elements are read one by one, and the first difference ends the reading.

#include "element_types.hpp"

#include <core_shared/array.hpp>

#include <type_traits>

namespace {

template <class I>
bool floatingEqualsInteger(double floating, I integer)
{
    // A value that I cannot hold differs from every integer of I; the check also keeps the
    // conversion below defined.
    return floating == std::trunc(floating) && core_detail::integerHolds<I>(floating)
           && static_cast<I>(floating) == integer;
}

// Exact equality of two numbers of any two element types, without converting either to a
// type that would round it (an int64 to double, say).
template <class A, class B>
bool sameNumber(A a, B b)
{
    if constexpr (std::is_floating_point_v<A> && std::is_floating_point_v<B>) {
        return static_cast<double>(a) == static_cast<double>(b);
    } else if constexpr (std::is_floating_point_v<A>) {
        return floatingEqualsInteger(static_cast<double>(a), b);
    } else if constexpr (std::is_floating_point_v<B>) {
        return floatingEqualsInteger(static_cast<double>(b), a);
    } else if constexpr (std::is_signed_v<A> == std::is_signed_v<B>) {
        return a == b;
    } else if constexpr (std::is_signed_v<A>) {
        return a >= 0 && static_cast<std::make_unsigned_t<A>>(a) == b;
    } else {
        return b >= 0 && static_cast<std::make_unsigned_t<B>>(b) == a;
    }
}

// Calls same(left, right) on the addresses of the elements of two arrays of as many
// elements, pairwise in row-major order, until it answers false.
template <class Same>
bool everyPair(const pybind11::array& left, const pybind11::array& right, size_t count, Same same)
{
    if (count == 0) {
        return true;
    }
    core_detail::ElementReader a(left, 0);
    core_detail::ElementReader b(right, 0);
    for (size_t position = 0;; a.next(), b.next()) {
        if (!same(a.address(), b.address())) {
            return false;
        }
        if (++position == count) {
            return true;
        }
    }
}

bool sameNumbers(const pybind11::array& left, const pybind11::array& right, size_t count)
{
    return core_detail::visitElementType(left.dtype(), [&](auto leftElement) {
        using A = typename decltype(leftElement)::type;
        return core_detail::visitElementType(right.dtype(), [&](auto rightElement) {
            using B = typename decltype(rightElement)::type;
            return everyPair(left, right, count, [](const char* a, const char* b) {
                return sameNumber(core_detail::loadElement<A>(a), core_detail::loadElement<B>(b));
            });
        });
    });
}

bool sameTexts(const pybind11::array& left, const pybind11::array& right, size_t count)
{
    const pybind11::dtype leftType = left.dtype();
    const pybind11::dtype rightType = right.dtype();
    return everyPair(left, right, count, [&](const char* a, const char* b) {
        return core_detail::textOfElement(a, leftType) == core_detail::textOfElement(b, rightType);
    });
}

}  // namespace

bool Array::operator==(const Array& other) const
{
    if (hasString() || other.hasString()) {
        return hasString() && other.hasString() && count == other.count
               && sameTexts(numpyArray, other.numpyArray, count);
    }
    if (isNone() || other.isNone()) {
        return isNone() && other.isNone();
    }
    return count == other.count && sameNumbers(numpyArray, other.numpyArray, count);
}

bool Array::operator!=(const Array& other) const { return !(*this == other); }

// The same answer as for an array made from the text: one element holding that text.
bool Array::operator==(const std::string& text) const
{
    return hasString() && count == 1
           && core_detail::textOfElement(static_cast<const char*>(numpyArray.data()), numpyArray.dtype()) == text;
}

bool Array::operator!=(const std::string& text) const { return !(*this == text); }

template <class T>
bool Array::operator==(const T& value) const
{
    if (isNone() || hasString()) {
        return false;
    }
    return core_detail::visitElementType(numpyArray.dtype(), [&](auto element) {
        using E = typename decltype(element)::type;
        core_detail::ElementReader reader(numpyArray, 0);
        for (size_t position = 0;; reader.next()) {
            if (!sameNumber(reader.value<E>(), value)) {
                return false;
            }
            if (++position == count) {
                return true;
            }
        }
    });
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
