// Ranges: values computed in double precision and converted once to the element type.

#include "element_types.hpp"

#include <core_shared/arrayfactory.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// The shortest text that reads back as the same double: "0.1", "1e+20", "-2".
std::string numberText(double value)
{
    char text[32];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, written.ptr);
}

// The value that T holds for `value`, as a double; none when T cannot hold it, where
// converting would be undefined.
template <class T>
std::optional<double> heldAs(double value)
{
    if constexpr (std::is_integral_v<T>) {
        if (core_detail::integerHolds<T>(value)) {
            return static_cast<double>(static_cast<T>(value));
        }
        return std::nullopt;
    } else {
        if (std::fabs(value) <= static_cast<double>(std::numeric_limits<T>::max())) {
            return static_cast<double>(static_cast<T>(value));
        }
        return std::nullopt;
    }
}

template <class T>
T representable(double value)
{
    if (!heldAs<T>(value)) {
        throw std::invalid_argument("range value " + numberText(value) + " is out of range for "
                                    + core_detail::elementTypeName<T>());
    }
    return static_cast<T>(value);
}

// NumPy counts an array's bytes in a signed size.
template <class T>
constexpr size_t largestCount()
{
    return static_cast<size_t>(std::numeric_limits<pybind11::ssize_t>::max()) / sizeof(T);
}

template <class T, class ValueAt>
Array rangeOf(size_t count, ValueAt valueAt)
{
    if (count > largestCount<T>()) {
        throw std::invalid_argument("a range of " + std::to_string(count) + " values is too large for an array of "
                                    + core_detail::elementTypeName<T>());
    }
    pybind11::array array(pybind11::dtype::of<T>(), std::vector<pybind11::ssize_t>{static_cast<pybind11::ssize_t>(count)});
    auto* values = static_cast<char*>(array.mutable_data());
    for (size_t i = 0; i < count; ++i) {
        core_detail::storeElement(values + i * sizeof(T), representable<T>(valueAt(i)));
    }
    return Array(array);
}

void requireFinite(double value, const char* what)
{
    if (!std::isfinite(value)) {
        throw std::invalid_argument(std::string("range ") + what + " must be finite");
    }
}

}  // namespace

namespace arrayfactory {

template <class T>
Array uniformFromStep(const double& start, const double& stop, const double& step)
{
    requireFinite(start, "start");
    requireFinite(stop, "stop");
    requireFinite(step, "step");
    if (step == 0.0) {
        throw std::invalid_argument("range step must not be zero");
    }
    // Signs, not the product (stop - start) * step, which can underflow to zero.
    if (stop != start && (stop > start) != (step > 0.0)) {
        throw std::invalid_argument("range step " + numberText(step) + " leads away from stop "
                                    + numberText(stop) + " when starting at " + numberText(start));
    }
    // The quotient can underflow to zero, yet start itself lies before a stop it differs from.
    const double quotient = std::max(std::ceil((stop - start) / step), stop != start ? 1.0 : 0.0);
    if (!(quotient <= static_cast<double>(largestCount<T>()))) {
        throw std::invalid_argument("range from " + numberText(start) + " to " + numberText(stop) + " by "
                                    + numberText(step) + " has more values than an array of "
                                    + core_detail::elementTypeName<T>() + " can hold");
    }
    const auto valueAt = [&](size_t i) { return start + static_cast<double>(i) * step; };
    // The rounded quotient, a rounded value or the conversion to T can reach the stop; the
    // values only grow (or only fall) with their position, so those come last and are dropped.
    const auto beforeStop = [&](size_t i) {
        const double value = valueAt(i);
        if (!(step > 0.0 ? value < stop : value > stop)) {
            return false;
        }
        // A value that T cannot hold is refused when the range is made.
        const std::optional<double> held = heldAs<T>(value);
        return !held || (step > 0.0 ? *held < stop : *held > stop);
    };
    size_t kept = 0;
    auto dropped = static_cast<size_t>(quotient);
    while (kept < dropped) {
        const size_t middle = kept + (dropped - kept) / 2;
        if (beforeStop(middle)) {
            kept = middle + 1;
        } else {
            dropped = middle;
        }
    }
    return rangeOf<T>(kept, valueAt);
}

template <class T>
Array uniformFromCount(const double& start, const double& stop, const size_t& count, const bool& endpoint)
{
    requireFinite(start, "start");
    requireFinite(stop, "stop");
    const size_t intervals = endpoint ? (count > 1 ? count - 1 : 0) : count;
    const double step = intervals > 0 ? (stop - start) / static_cast<double>(intervals) : 0.0;
    // stop - start can overflow, and an infinite step makes the first value NaN.
    requireFinite(step, "step between start and stop");
    return rangeOf<T>(count, [&](size_t i) {
        return endpoint && intervals > 0 && i == intervals ? stop : start + static_cast<double>(i) * step;
    });
}

#define INSTANTIATE(T)                                                                      \
    template Array uniformFromStep<T>(const double&, const double&, const double&);        \
    template Array uniformFromCount<T>(const double&, const double&, const size_t&, const bool&);
CORE_FOR_EACH_NUMERIC_TYPE(INSTANTIATE)
#undef INSTANTIATE

}  // namespace arrayfactory
