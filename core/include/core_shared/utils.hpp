#pragma once

#include <core_shared/api.hpp>

#include <string>

namespace utils {

// True when `text` begins with `prefix` (compared byte for byte).
CORE_API bool stringStartsWith(const std::string& text, const std::string& prefix);

}  // namespace utils
