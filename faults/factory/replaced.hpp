/*
 * Declares every explicit specialisation that the fault sources define, so that each one is
 * declared before its first use, as the language requires of explicit specialisations. Without
 * these declarations, a source that calls zeros<int>, ones<float> or uniformFromStep<float> from
 * another specialisation, or several sources compiled together as one unit, could instantiate the
 * primary template first, and the later specialisation would then be ill-formed.
 */
#pragma once

// The explicit specialisations that this object defines, declared before any use of them,
// as explicit specialisations must be (the sources of one object may be compiled as one unit).

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <cstddef>
#include <vector>

// The int16 data pointer accessor of Array, defined where its faults can return null or write a
// one before the caller reads.
template <>
short* Array::getPointerOfModifiableDataFast<short>();

namespace arrayfactory {

// Each signature must match its definition exactly: the shape by const reference, then the fill
// value for full, then the order character.
template <>
Array zeros<float>(const std::vector<size_t>&, char);
template <>
Array zeros<short>(const std::vector<size_t>&, char);
template <>
Array zeros<double>(const std::vector<size_t>&, char);
template <>
Array zeros<int>(const std::vector<size_t>&, char);
template <>
Array zeros<unsigned int>(const std::vector<size_t>&, char);
template <>
Array zeros<unsigned short>(const std::vector<size_t>&, char);
template <>
Array ones<double>(const std::vector<size_t>&, char);
template <>
Array ones<float>(const std::vector<size_t>&, char);
template <>
Array ones<long>(const std::vector<size_t>&, char);
template <>
Array ones<int>(const std::vector<size_t>&, char);
template <>
Array ones<unsigned short>(const std::vector<size_t>&, char);
template <>
Array full<unsigned char>(const std::vector<size_t>&, unsigned char, char);
template <>
Array full<float>(const std::vector<size_t>&, float, char);
template <>
Array full<short>(const std::vector<size_t>&, short, char);
template <>
Array full<double>(const std::vector<size_t>&, double, char);
template <>
Array full<unsigned short>(const std::vector<size_t>&, unsigned short, char);
template <>
Array empty<double>(const std::vector<size_t>&, char);
template <>
Array empty<int>(const std::vector<size_t>&, char);
template <>
Array empty<unsigned long>(const std::vector<size_t>&, char);
template <>
Array empty<unsigned short>(const std::vector<size_t>&, char);
// Step ranges take start, stop and step as const references to double, whatever the element type.
// Count ranges also take the count and the endpoint flag.
template <>
Array uniformFromStep<int>(const double&, const double&, const double&);
template <>
Array uniformFromStep<long>(const double&, const double&, const double&);
template <>
Array uniformFromStep<unsigned char>(const double&, const double&, const double&);
template <>
Array uniformFromStep<unsigned int>(const double&, const double&, const double&);
template <>
Array uniformFromStep<double>(const double&, const double&, const double&);
template <>
Array uniformFromCount<float>(const double&, const double&, const size_t&, const bool&);
template <>
Array uniformFromCount<double>(const double&, const double&, const size_t&, const bool&);

}  // namespace arrayfactory
