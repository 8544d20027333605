#pragma once

// The eleven element types of the typed test families, their names (the suffixes of the
// families' Python names) and the three type lists, always in the same order.

#include <string>

template <class... T>
struct TypeList {};

using AllTypes = TypeList<bool, float, double, signed char, short, int, long, unsigned char, unsigned short,
                          unsigned int, unsigned long>;
using NumericTypes = TypeList<float, double, signed char, short, int, long, unsigned char, unsigned short,
                              unsigned int, unsigned long>;
using FloatingPointTypes = TypeList<float, double>;

template <class T>
std::string dataTypeName();
template <> inline std::string dataTypeName<bool>() { return "bool"; }
template <> inline std::string dataTypeName<float>() { return "float"; }
template <> inline std::string dataTypeName<double>() { return "double"; }
template <> inline std::string dataTypeName<signed char>() { return "int8"; }
template <> inline std::string dataTypeName<short>() { return "int16"; }
template <> inline std::string dataTypeName<int>() { return "int32"; }
template <> inline std::string dataTypeName<long>() { return "int64"; }
template <> inline std::string dataTypeName<unsigned char>() { return "uint8"; }
template <> inline std::string dataTypeName<unsigned short>() { return "uint16"; }
template <> inline std::string dataTypeName<unsigned int>() { return "uint32"; }
template <> inline std::string dataTypeName<unsigned long>() { return "uint64"; }

// The same lists for the preprocessor, so that a test file can instantiate a family for
// every type of its list in one line: INSTANTIATE_TEST_FAMILY(AllTypes, isScalar, ()).
#define SUITE_TYPES_FloatingPointTypes(X, ...) X(float, __VA_ARGS__) X(double, __VA_ARGS__)
#define SUITE_TYPES_NumericTypes(X, ...)                                                              \
    SUITE_TYPES_FloatingPointTypes(X, __VA_ARGS__) X(signed char, __VA_ARGS__) X(short, __VA_ARGS__) \
        X(int, __VA_ARGS__) X(long, __VA_ARGS__) X(unsigned char, __VA_ARGS__)                      \
            X(unsigned short, __VA_ARGS__) X(unsigned int, __VA_ARGS__) X(unsigned long, __VA_ARGS__)
#define SUITE_TYPES_AllTypes(X, ...) X(bool, __VA_ARGS__) SUITE_TYPES_NumericTypes(X, __VA_ARGS__)

#define SUITE_INSTANTIATE_ONE(T, family, parameters) template void family<T> parameters;
#define INSTANTIATE_TEST_FAMILY(list, family, parameters) SUITE_TYPES_##list(SUITE_INSTANTIATE_ONE, family, parameters)
