// The printed form of an array: "None", the text of a text array as it is, or the elements
// in row-major order between brackets. A form longer than the limit keeps its beginning and
// its end around "...".

#include "element_types.hpp"

#include <core_shared/array.hpp>

#include <iostream>
#include <sstream>
#include <string>
#include <type_traits>

namespace {

template <class T>
void writeElement(std::ostream& out, T value)
{
    if constexpr (std::is_same_v<T, bool>) {
        out << (value ? "True" : "False");
    } else if constexpr (sizeof(T) == 1) {
        // One-byte integers are numbers here, not characters.
        out << static_cast<int>(value);
    } else {
        out << value;
    }
}

std::string elementsForm(const pybind11::array& array)
{
    std::ostringstream form;
    form << "[ ";
    core_detail::visitElementType(array.dtype(), [&](auto element) {
        using T = typename decltype(element)::type;
        core_detail::forEachElement(static_cast<const char*>(array.data()), core_detail::stridedBlockOf(array),
                                    [&](const char* address) {
                                        writeElement(form, *reinterpret_cast<const T*>(address));
                                        form << ' ';
                                    });
    });
    form << "]\n";
    return form.str();
}

std::string shortened(const std::string& form, size_t maxLength)
{
    const std::string ellipsis = "...";
    if (form.size() <= maxLength) {
        return form;
    }
    if (maxLength <= ellipsis.size()) {
        return ellipsis.substr(0, maxLength);
    }
    const size_t tail = (maxLength - ellipsis.size()) / 2;
    const size_t head = maxLength - ellipsis.size() - tail;
    return form.substr(0, head) + ellipsis + form.substr(form.size() - tail);
}

}  // namespace

std::string Array::getPrintString(const size_t& maxLength) const
{
    if (isNone()) {
        return "None";
    }
    // Cutting a text could split a UTF-8 sequence, so text prints whole.
    if (hasString()) {
        return extractString();
    }
    return shortened(elementsForm(numpyArray), maxLength);
}

void Array::print(const size_t& maxLength) const
{
    const std::string form = getPrintString(maxLength);
    const bool endsLine = !form.empty() && form.back() == '\n';
    std::cout << form << (endsLine ? "" : "\n") << std::flush;
}
