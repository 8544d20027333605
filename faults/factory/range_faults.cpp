// Faults of the ranges by step and by count: a range that includes its stop, a wrong value,
// refused steps accepted or refused with the wrong exception, the endpoint ignored, a value
// too few, a refused count, and ranges that cannot be read as the caller expects (elements
// of another type, values in reverse through a negative stride, values held backwards).
//
// A fault that makes a range shorter, narrower or scattered strikes only at the ranges the
// count and step tests ask for, so that it reaches no other test of the suite.

#include "faults/factory/replaced.hpp"
#include "faults/planted.hpp"

#include <core_shared/arrayfactory.hpp>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <stdexcept>

using StepRange = Array (*)(const double&, const double&, const double&);
using CountRange = Array (*)(const double&, const double&, const size_t&, const bool&);

namespace {

template <class T>
Array withThirdValueOneMore(Array range)
{
    if (range.size() >= 3 && range.isContiguous() && range.hasDataOfType<T>()) {
        range.getPointerOfModifiableDataFast<T>()[2] += 1;
    }
    return range;
}

// The range's values through a negative stride over memory that holds them in reverse: its
// data pointer, its first value, is the last element in memory.
Array heldBackwards(const Array& range)
{
    const pybind11::slice reversed(pybind11::none(), pybind11::none(), pybind11::int_(-1));
    const pybind11::array backwards = range.pyArray()[reversed].attr("copy")();
    return Array(backwards[reversed].cast<pybind11::array>());
}

bool isStepOfTwo(const double& step) { return step == 2.0 || step == -2.0; }

bool overTheUnitInterval(const double& start, const double& stop) { return start == 0.0 && stop == 1.0; }

}  // namespace

namespace arrayfactory {

template <>
CORE_API Array uniformFromStep<int>(const double& start, const double& stop, const double& step)
{
    static const auto library = planted::library<StepRange>("_ZN12arrayfactory15uniformFromStepIiEE5ArrayRKdS3_S3_");
    if (step != 0.0 && planted::is("step_range_includes_its_stop")) {
        return library(start, stop + step, step);
    }
    try {
        return library(start, stop, step);
    } catch (const std::invalid_argument&) {
        if (planted::is("refused_steps_return_an_empty_range")) {
            return zeros<int>({0}, 'C');
        }
        if (planted::is("refused_steps_raise_runtime_error")) {
            throw std::runtime_error("uniformFromStep: refused step");
        }
        throw;
    }
}

template <>
CORE_API Array uniformFromStep<long>(const double& start, const double& stop, const double& step)
{
    static const auto library = planted::library<StepRange>("_ZN12arrayfactory15uniformFromStepIlEE5ArrayRKdS3_S3_");
    Array range = library(start, stop, step);
    if (planted::is("step_range_third_value_off_by_one")) {
        return withThirdValueOneMore<long>(range);
    }
    return range;
}

template <>
CORE_API Array uniformFromStep<unsigned char>(const double& start, const double& stop, const double& step)
{
    static const auto library =
        planted::library<StepRange>("_ZN12arrayfactory15uniformFromStepIhEE5ArrayRKdS3_S3_");
    Array range = library(start, stop, step);
    if (planted::is("step_range_third_value_off_by_one")) {
        return withThirdValueOneMore<unsigned char>(range);
    }
    return range;
}

template <>
CORE_API Array uniformFromStep<unsigned int>(const double& start, const double& stop, const double& step)
{
    static const auto library = planted::library<StepRange>("_ZN12arrayfactory15uniformFromStepIjEE5ArrayRKdS3_S3_");
    Array range = library(start, stop, step);
    if (isStepOfTwo(step) && planted::is("step_range_uint32_held_backwards_in_memory")) {
        return heldBackwards(range);
    }
    return range;
}

template <>
CORE_API Array uniformFromStep<double>(const double& start, const double& stop, const double& step)
{
    static const auto library = planted::library<StepRange>("_ZN12arrayfactory15uniformFromStepIdEE5ArrayRKdS3_S3_");
    if (isStepOfTwo(step) && planted::is("step_range_double_makes_float_values")) {
        return uniformFromStep<float>(start, stop, step);
    }
    return library(start, stop, step);
}

template <>
CORE_API Array uniformFromCount<float>(const double& start, const double& stop, const size_t& count, const bool& endpoint)
{
    static const auto library = planted::library<CountRange>("_ZN12arrayfactory16uniformFromCountIfEE5ArrayRKdS3_RKmRKb");
    if (endpoint && planted::is("count_range_leaves_out_its_stop")) {
        return library(start, stop, count, false);
    }
    if (start == 0.0 && count > 0 && planted::is("count_range_one_value_short")) {
        return library(start, stop, count - 1, endpoint);
    }
    if (count == 0 && planted::is("count_zero_raises_value_error")) {
        throw pybind11::value_error("uniformFromCount: no values asked for");
    }
    if (overTheUnitInterval(start, stop) && planted::is("count_range_of_bytes_over_the_unit_interval")) {
        return uniformFromCount<signed char>(start, stop, count, endpoint);
    }
    return library(start, stop, count, endpoint);
}

template <>
CORE_API Array uniformFromCount<double>(const double& start, const double& stop, const size_t& count, const bool& endpoint)
{
    static const auto library = planted::library<CountRange>("_ZN12arrayfactory16uniformFromCountIdEE5ArrayRKdS3_RKmRKb");
    if (!endpoint && planted::is("count_range_always_includes_its_stop")) {
        return library(start, stop, count, true);
    }
    Array range = library(start, stop, count, endpoint);
    if (overTheUnitInterval(start, stop) && planted::is("count_range_reversed_over_the_unit_interval")) {
        return Array(range.pyArray()[pybind11::slice(pybind11::none(), pybind11::none(), pybind11::int_(-1))].cast<pybind11::array>());
    }
    return range;
}

}  // namespace arrayfactory
