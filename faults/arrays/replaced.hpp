#pragma once

// The explicit specialisations that this object defines, declared before any use of them,
// as explicit specialisations must be (the sources of one object may be compiled as one unit).

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <cstddef>
#include <vector>

template <>
const int* Array::getPointerOfReadOnlyDataFast<int>() const;
template <>
double* Array::getPointerOfDataSafely<double>();
template <>
unsigned short* Array::getPointerOfDataSafely<unsigned short>();
template <>
pybind11::detail::unchecked_reference<int, 2> Array::getAccessorOfReadOnlyData<int, 2>() const;
template <>
pybind11::detail::unchecked_reference<double, 2> Array::getAccessorOfReadOnlyData<double, 2>() const;
template <>
pybind11::detail::unchecked_reference<signed char, 2> Array::getAccessorOfReadOnlyData<signed char, 2>() const;
template <>
pybind11::detail::unchecked_mutable_reference<int, 2> Array::getAccessorOfModifiableData<int, 2>();
template <>
int& Array::getItemAtIndex<int>(const unsigned long&);
template <>
double& Array::getItemAtIndex<double>(const unsigned long&);
template <>
bool Array::hasDataOfType<int>() const;

namespace arrayfactory {

template <>
Array zeros<signed char>(const std::vector<size_t>&, char);
template <>
Array zeros<bool>(const std::vector<size_t>&, char);
template <>
Array zeros<long>(const std::vector<size_t>&, char);
template <>
Array zeros<unsigned int>(const std::vector<size_t>&, char);

}  // namespace arrayfactory
