#pragma once

#include <core_shared/api.hpp>
#include <core_shared/array.hpp>

#include <cstddef>
#include <string>
#include <vector>

// Arrays made by the library, each over a new NumPy array of its own. `order` is 'C'
// (row-major) or 'F' (column-major).
namespace arrayfactory {

template <class T>
CORE_API Array zeros(const std::vector<size_t>& shape, char order = 'C');
template <class T>
CORE_API Array ones(const std::vector<size_t>& shape, char order = 'C');
// Elements left unset.
template <class T>
CORE_API Array empty(const std::vector<size_t>& shape, char order = 'C');
template <class T>
CORE_API Array full(const std::vector<size_t>& shape, T value, char order = 'C');

// start, start + step, ... while before stop (stop excluded, also after rounding and
// after conversion to T). Throws std::invalid_argument for a zero step, a step that leads
// away from stop, more values than an array can hold, and a value that T cannot hold.
template <class T>
CORE_API Array uniformFromStep(const double& start, const double& stop, const double& step = 1.0);
// `count` evenly spaced values from start; the last is stop when `endpoint` is set. Throws
// std::invalid_argument for a value that T cannot hold.
template <class T>
CORE_API Array uniformFromCount(const double& start, const double& stop, const size_t& count, const bool& endpoint = true);

// A one-element byte-text array.
CORE_API Array arrayFromString(const std::string& text);
// A one-element Unicode-text array made from UTF-8.
CORE_API Array arrayFromUnicodeString(const std::string& text);

}  // namespace arrayfactory
