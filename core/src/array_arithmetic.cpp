// In-place arithmetic: every element combined with a scalar of the array's element type, or
// element by element, in row-major order, with another array of the same element type.

#include "element_types.hpp"

#include <core_shared/array.hpp>

#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace {

enum class Operation { add, subtract, multiply, divide };

// Integers wrap around on overflow, as NumPy's do; computing in an unsigned type of at least
// int's width keeps that defined (short * short would otherwise overflow int).
template <class T, class Combine>
T wrapping(T left, T right, Combine combine)
{
    if constexpr (std::is_integral_v<T>) {
        using Unsigned = std::common_type_t<std::make_unsigned_t<T>, unsigned int>;
        return static_cast<T>(combine(static_cast<Unsigned>(left), static_cast<Unsigned>(right)));
    } else {
        return static_cast<T>(combine(left, right));
    }
}

template <class T>
T combined(T left, T right, Operation operation)
{
    switch (operation) {
    case Operation::add:
        return wrapping(left, right, [](auto a, auto b) { return a + b; });
    case Operation::subtract:
        return wrapping(left, right, [](auto a, auto b) { return a - b; });
    case Operation::multiply:
        return wrapping(left, right, [](auto a, auto b) { return a * b; });
    case Operation::divide:
        break;
    }
    if constexpr (std::is_integral_v<T>) {
        // Either would stop the whole process with a hardware trap.
        if (right == 0) {
            throw pybind11::value_error("integer division by zero");
        }
        if constexpr (std::is_signed_v<T> && sizeof(T) >= sizeof(int)) {
            if (left == std::numeric_limits<T>::lowest() && right == T(-1)) {
                throw pybind11::value_error("integer division overflows: " + std::to_string(left) + " / -1");
            }
        }
    }
    return static_cast<T>(left / right);
}

// Every result is computed before the first one is written, so that a refused division
// leaves the array as it was, and an operand that overlaps the target is read unchanged.
template <class T, class OperandAt>
void combineInPlace(Array& target, Operation operation, OperandAt operandAt)
{
    pybind11::array numpyArray = target.pyArray();
    // mutable_data refuses a read-only array.
    auto* base = static_cast<char*>(numpyArray.mutable_data());
    const core_detail::StridedBlock block = core_detail::stridedBlockOf(numpyArray);
    std::vector<T> results;
    results.reserve(target.size());
    core_detail::forEachElement(static_cast<const char*>(base), block, [&](const char* address) {
        results.push_back(combined(core_detail::loadElement<T>(address), operandAt(results.size()), operation));
    });
    size_t position = 0;
    core_detail::forEachElement(base, block, [&](char* address) { core_detail::storeElement(address, results[position++]); });
}

template <class T>
void combineWithScalar(Array& target, const T& value, Operation operation)
{
    // The results are stored in the array, so the scalar must be one that it may hold.
    target.must().haveValidDataTypeForSettingScalar<T>();
    combineInPlace<T>(target, operation, [&](size_t) { return value; });
}

std::string elementTypeNameOf(const Array& array)
{
    return core_detail::visitElementType(array.pyArray().dtype(), [](auto element) -> std::string {
        return core_detail::elementTypeName<typename decltype(element)::type>();
    });
}

[[noreturn]] void refuseElementTypes(const Array& target, const Array& operand)
{
    throw pybind11::type_error("in-place arithmetic between arrays of " + elementTypeNameOf(target) + " and "
                               + elementTypeNameOf(operand) + " elements");
}

void combineWithArray(Array& target, const Array& operand, Operation operation)
{
    if (target.size() != operand.size()) {
        throw pybind11::value_error("in-place arithmetic between arrays of " + std::to_string(target.size()) + " and "
                                    + std::to_string(operand.size()) + " elements");
    }
    if (target.size() == 0) {
        return;
    }
    if (target.hasString() || operand.hasString()) {
        throw pybind11::type_error("in-place arithmetic with an array containing a string");
    }
    core_detail::visitElementType(target.pyArray().dtype(), [&](auto element) {
        using T = typename decltype(element)::type;
        if constexpr (std::is_same_v<T, bool>) {
            refuseElementTypes(target, operand);
        } else {
            if (!operand.hasDataOfType<T>()) {
                refuseElementTypes(target, operand);
            }
            const pybind11::array operandArray = operand.pyArray();
            std::vector<T> operands;
            operands.reserve(operand.size());
            core_detail::forEachElement(static_cast<const char*>(operandArray.data()), core_detail::stridedBlockOf(operandArray),
                                        [&](const char* address) { operands.push_back(core_detail::loadElement<T>(address)); });
            combineInPlace<T>(target, operation, [&](size_t position) { return operands[position]; });
        }
    });
}

}  // namespace

template <class T>
Array& Array::operator+=(const T& value)
{
    combineWithScalar(*this, value, Operation::add);
    return *this;
}

template <class T>
Array& Array::operator-=(const T& value)
{
    combineWithScalar(*this, value, Operation::subtract);
    return *this;
}

template <class T>
Array& Array::operator*=(const T& value)
{
    combineWithScalar(*this, value, Operation::multiply);
    return *this;
}

template <class T>
Array& Array::operator/=(const T& value)
{
    combineWithScalar(*this, value, Operation::divide);
    return *this;
}

template <>
Array& Array::operator+=<Array>(const Array& other)
{
    combineWithArray(*this, other, Operation::add);
    return *this;
}

template <>
Array& Array::operator-=<Array>(const Array& other)
{
    combineWithArray(*this, other, Operation::subtract);
    return *this;
}

template <>
Array& Array::operator*=<Array>(const Array& other)
{
    combineWithArray(*this, other, Operation::multiply);
    return *this;
}

template <>
Array& Array::operator/=<Array>(const Array& other)
{
    combineWithArray(*this, other, Operation::divide);
    return *this;
}

#define INSTANTIATE(T)                                      \
    template Array& Array::operator+=<T>(const T&);         \
    template Array& Array::operator-=<T>(const T&);         \
    template Array& Array::operator*=<T>(const T&);         \
    template Array& Array::operator/=<T>(const T&);
CORE_FOR_EACH_NUMERIC_TYPE(INSTANTIATE)
#undef INSTANTIATE
