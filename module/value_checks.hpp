#pragma once

// How tests compare values with their expectations and write values into messages.

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

// bool and integers match exactly; float and double when the difference, computed in the
// element type, is strictly below the type's epsilon. A NaN never matches.
template <class T>
bool matchesExpected(T actual, T expected)
{
    if constexpr (std::is_floating_point_v<T>) {
        return std::fabs(actual - expected) < std::numeric_limits<T>::epsilon();
    } else {
        return actual == expected;
    }
}

// A value as messages write it: std::to_string of the value, the one- and two-byte types
// and bool widened to int first (floating-point values get six decimals).
template <class T>
std::string valueText(T value)
{
    if constexpr (std::is_integral_v<T> && sizeof(T) < sizeof(int)) {
        return std::to_string(static_cast<int>(value));
    } else {
        return std::to_string(value);
    }
}
