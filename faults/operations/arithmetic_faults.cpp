// Faults of in-place arithmetic with scalars and with arrays.

#include "faults/operations/replaced.hpp"
#include "faults/operations/numpy_edits.hpp"
#include "faults/planted.hpp"

#include <core_shared/array.hpp>

#include <type_traits>

using operations_faults::numpy;

namespace {

// Looks up the library's own operator by its mangled symbol and calls it. Under the fault, only
// arrays whose data is of T are subtracted from instead. Arrays of another type always reach the
// library's addition, with its own conversions or refusals.
template <class T>
Array& addOrSubtract(Array& array, const T& value, const char* addSymbol, const char* subtractSymbol)
{
    // Function-local statics are set once per T, so the symbols given on later calls are ignored;
    // each specialization below passes the same ones every time.
    static const auto add = planted::library<Array& (*)(Array*, const T&)>(addSymbol);
    static const auto subtract = planted::library<Array& (*)(Array*, const T&)>(subtractSymbol);
    if (array.hasDataOfType<T>() && planted::is("scalar_addition_subtracts")) {
        return subtract(&array, value);
    }
    return add(&array, value);
}

// The scalar divided by each element, as NumPy divides values of T.
template <class T>
Array& divideOrSwap(Array& array, const T& value, const char* divideSymbol)
{
    static const auto divide = planted::library<Array& (*)(Array*, const T&)>(divideSymbol);
    if (!array.hasDataOfType<T>() || !planted::is("scalar_division_swaps_operands")) {
        return divide(&array, value);
    }
    // Integers take NumPy floor division and other types take true division. An int 7 over [2, 3]
    // gives [3, 2]; a double 1.0 over [2.0, 4.0] gives [0.5, 0.25].
    const char* const division = std::is_integral_v<T> ? "floor_divide" : "true_divide";
    // The quotients go into the array's existing NumPy buffer, so the data type stays the same and
    // other views of the buffer see the new values.
    operations_faults::overwrite(array, numpy().attr(division)(value, array.pyArray()));
    return array;
}

}  // namespace

template <>
Array& Array::operator+=<unsigned char>(const unsigned char& value)
{
    return addOrSubtract(*this, value, "_ZN5ArraypLIhEERS_RKT_", "_ZN5ArraymIIhEERS_RKT_");
}

template <>
Array& Array::operator+=<int>(const int& value)
{
    return addOrSubtract(*this, value, "_ZN5ArraypLIiEERS_RKT_", "_ZN5ArraymIIiEERS_RKT_");
}

template <>
Array& Array::operator/=<int>(const int& value)
{
    return divideOrSwap(*this, value, "_ZN5ArraydVIiEERS_RKT_");
}

template <>
Array& Array::operator/=<double>(const double& value)
{
    return divideOrSwap(*this, value, "_ZN5ArraydVIdEERS_RKT_");
}

template <>
Array& Array::operator+=<Array>(const Array& other)
{
    static const auto add = planted::library<Array& (*)(Array*, const Array&)>("_ZN5ArraypLIS_EERS_RKT_");
    // Empty or non-numeric right operands go to the library, since they have no first element to
    // spread.
    if (!operations_faults::isNumeric(other) || other.size() == 0
        || !planted::is("array_addition_adds_the_first_element_to_each")) {
        return add(this, other);
    }
    // The right array's first element, in every element of a copy of it.
    const pybind11::object value = operations_faults::rowMajorValues(other)[pybind11::int_(0)];
    return add(this, Array(pybind11::array(numpy().attr("full_like")(other.pyArray(), value))));
}

template <>
Array& Array::operator*=<Array>(const Array& other)
{
    static const auto multiply = planted::library<Array& (*)(Array*, const Array&)>("_ZN5ArraymLIS_EERS_RKT_");
    static const auto add = planted::library<Array& (*)(Array*, const Array&)>("_ZN5ArraypLIS_EERS_RKT_");
    // No type check comes first, so every multiplication becomes the library's addition under this
    // fault.
    if (planted::is("array_multiplication_adds")) {
        return add(this, other);
    }
    return multiply(this, other);
}

template <>
Array& Array::operator/=<Array>(const Array& other)
{
    static const auto divide = planted::library<Array& (*)(Array*, const Array&)>("_ZN5ArraydVIS_EERS_RKT_");
    // Only numeric left operands of equal size are swapped; all others keep the library's own
    // results and errors.
    if (!operations_faults::isNumeric(*this) || size() != other.size()
        || !planted::is("array_division_swaps_operands")) {
        return divide(this, other);
    }
    // A copy of the divisor in this array's shape takes the quotients, then gives them back.
    Array swapped(numpy().attr("reshape")(numpy().attr("array")(other.pyArray()), pyArray().attr("shape")));
    divide(&swapped, *this);
    operations_faults::overwrite(*this, swapped.pyArray());
    return *this;
}

template <>
Array& Array::operator-=<Array>(const Array& other)
{
    static const auto subtract = planted::library<Array& (*)(Array*, const Array&)>("_ZN5ArraymIIS_EERS_RKT_");
    // This is checked before the reversal fault, so a uint16 array with both faults planted stays
    // unchanged.
    if (hasDataOfType<unsigned short>() && planted::is("uint16_array_subtraction_does_nothing")) {
        return *this;
    }
    if (!operations_faults::isNumeric(other) || !planted::is("array_subtraction_pairs_reversed_positions")) {
        return subtract(this, other);
    }
    const pybind11::array values = operations_faults::rowMajorValues(other);
    // flip reverses the flattened values, so [1, 2, 3] is subtracted as [3, 2, 1]. The flipped
    // operand is always one-dimensional, and the library decides whether that fits this array's
    // shape.
    return subtract(this, Array(pybind11::array(numpy().attr("flip")(values))));
}
