/*
 * Tells whether text begins with prefix; a prefix longer than the text never matches.
 */
#include <core_shared/utils.hpp>

namespace utils {

bool stringStartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace utils
