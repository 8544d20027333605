// Ranges: values computed in double precision and converted once to the element type.

#include "element_types.hpp"

#include <core_shared/arrayfactory.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// A range value that the element type cannot represent is refused instead of converted
// with undefined behaviour.
template <class T>
T representable(double value)
{
    if constexpr (std::is_integral_v<T>) {
        if (!(value >= static_cast<double>(std::numeric_limits<T>::lowest())
              && value <= static_cast<double>(std::numeric_limits<T>::max()))) {
            throw std::invalid_argument("range value " + std::to_string(value) + " is out of range for "
                                        + core_detail::elementTypeName<T>());
        }
    }
    return static_cast<T>(value);
}

template <class T, class ValueAt>
Array rangeOf(size_t count, ValueAt valueAt)
{
    pybind11::array array(pybind11::dtype::of<T>(), std::vector<pybind11::ssize_t>{static_cast<pybind11::ssize_t>(count)});
    T* values = static_cast<T*>(array.mutable_data());
    for (size_t i = 0; i < count; ++i) {
        values[i] = representable<T>(valueAt(i));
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
    if ((stop - start) * step < 0.0) {
        throw std::invalid_argument("range step " + std::to_string(step) + " leads away from stop "
                                    + std::to_string(stop) + " when starting at " + std::to_string(start));
    }
    const auto count = static_cast<size_t>(std::ceil((stop - start) / step));
    return rangeOf<T>(count, [&](size_t i) { return start + static_cast<double>(i) * step; });
}

template <class T>
Array uniformFromCount(const double& start, const double& stop, const size_t& count, const bool& endpoint)
{
    requireFinite(start, "start");
    requireFinite(stop, "stop");
    const size_t intervals = endpoint ? (count > 1 ? count - 1 : 0) : count;
    const double step = intervals > 0 ? (stop - start) / static_cast<double>(intervals) : 0.0;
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
