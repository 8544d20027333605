/*
 * Declares the explicit specialisations of Array's compound arithmetic, assignment, comparison,
 * element-type checks and query, and five arrayfactory specialisations, all defined by the
 * replacement sources. A source that includes this header and uses one of these instantiations
 * then refers to the declared specialisation instead of implicitly instantiating the primary
 * template, so its calls reach the replacement.
 */
#pragma once

// The explicit specialisations that this object defines, declared before any use of them,
// as explicit specialisations must be (the sources of one object may be compiled as one unit).

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <cstddef>
#include <vector>

template <>
Array& Array::operator+=<unsigned char>(const unsigned char&);
template <>
Array& Array::operator+=<int>(const int&);
template <>
Array& Array::operator/=<int>(const int&);
template <>
Array& Array::operator/=<double>(const double&);
template <>
Array& Array::operator+=<Array>(const Array&);
template <>
Array& Array::operator*=<Array>(const Array&);
template <>
Array& Array::operator/=<Array>(const Array&);
template <>
Array& Array::operator-=<Array>(const Array&);
template <>
void Array::Assertions::haveValidDataTypeForSettingScalar<int>() const;
template <>
void Array::Assertions::haveValidDataTypeForSettingScalar<bool>() const;
template <>
void Array::Assertions::haveValidDataTypeForSettingScalar<unsigned short>() const;
template <>
Array& Array::operator+=<unsigned short>(const unsigned short&);
template <>
Array& Array::operator=<bool>(const bool&);
template <>
Array& Array::operator=<int>(const int&);
template <>
Array& Array::operator=<double>(const double&);
template <>
Array& Array::operator=<short>(const short&);
template <>
bool Array::operator==<short>(const short&) const;
template <>
bool Array::operator!=<short>(const short&) const;
template <>
bool Array::operator==<float>(const float&) const;
template <>
bool Array::operator!=<float>(const float&) const;
template <>
bool Array::operator==<int>(const int&) const;
template <>
bool Array::operator!=<int>(const int&) const;
// Both hasDataOfType specialisations are among the operand replacements. uint16 also appears in
// the scalar check and in compound addition, because under one planted fault all three refuse the
// same element type together.
template <>
bool Array::hasDataOfType<unsigned short>() const;
template <>
bool Array::hasDataOfType<float>() const;

namespace arrayfactory {

// These name std::vector<size_t> directly, the type the definitions spell through their Shape
// alias, so both refer to one specialisation.
template <>
Array zeros<bool>(const std::vector<size_t>&, char);
template <>
Array zeros<int>(const std::vector<size_t>&, char);
template <>
Array ones<float>(const std::vector<size_t>&, char);
template <>
Array uniformFromStep<int>(const double&, const double&, const double&);
template <>
Array uniformFromStep<signed char>(const double&, const double&, const double&);

}  // namespace arrayfactory
