// The printed form of an array: "None", the text of a one-text array as it is, or the
// elements in row-major order between brackets. A form longer than the limit keeps its
// beginning and its end around "...", and only the elements of those two parts are read:
// printing a view of 2^40 broadcast elements reads a few dozen.

#include "element_types.hpp"

#include <core_shared/array.hpp>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <type_traits>

namespace {

const std::string opening = "[ ";
const std::string closing = "]\n";
const std::string ellipsis = "...";

// Characters, not bytes, are counted: the bytes that begin a UTF-8 sequence (or stand
// alone). The forms of numbers are ASCII, where the two are the same.
bool beginsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

size_t characterCount(const std::string& text)
{
    size_t characters = 0;
    for (char byte : text) {
        characters += beginsCharacter(byte) ? 1 : 0;
    }
    return characters;
}

std::string firstCharacters(const std::string& text, size_t characters)
{
    size_t end = 0;
    for (; end < text.size(); ++end) {
        if (beginsCharacter(text[end]) && characters-- == 0) {
            break;
        }
    }
    return text.substr(0, end);
}

std::string lastCharacters(const std::string& text, size_t characters)
{
    size_t begin = text.size();
    while (begin > 0 && characters > 0) {
        --begin;
        characters -= beginsCharacter(text[begin]) ? 1 : 0;
    }
    return text.substr(begin);
}

template <class T>
void writeNumber(std::ostream& out, T value)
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

using ElementForm = std::function<std::string(const char* address)>;

ElementForm elementFormOf(const pybind11::array& array)
{
    const pybind11::dtype dtype = array.dtype();
    if (core_detail::isTextKind(dtype.kind())) {
        return [dtype](const char* address) { return core_detail::textOfElement(address, dtype); };
    }
    return core_detail::visitElementType(dtype, [](auto element) -> ElementForm {
        using T = typename decltype(element)::type;
        return [](const char* address) {
            std::ostringstream form;
            writeNumber(form, core_detail::loadElement<T>(address));
            return form.str();
        };
    });
}

// "[ " + every element followed by a blank + "]\n", cut to maxLength characters when longer:
// the first characters, "...", and the last ones.
std::string bracketedForm(const pybind11::array& array, size_t count, size_t maxLength)
{
    const ElementForm formOf = elementFormOf(array);
    const size_t tailLength = maxLength > ellipsis.size() ? (maxLength - ellipsis.size()) / 2 : 0;
    const size_t headLength = maxLength > ellipsis.size() ? maxLength - ellipsis.size() - tailLength : 0;

    // From the front until the form is known to be longer than the limit, or is whole.
    std::string head = opening;
    size_t headCharacters = characterCount(head);
    core_detail::ElementReader forward(array, 0);
    size_t read = 0;
    while (read < count && headCharacters <= maxLength) {
        const std::string piece = formOf(forward.address()) + " ";
        head += piece;
        headCharacters += characterCount(piece);
        if (++read < count) {
            forward.next();
        }
    }
    if (read == count) {
        head += closing;
        if (characterCount(head) <= maxLength) {
            return head;
        }
        if (maxLength <= ellipsis.size()) {
            return ellipsis.substr(0, maxLength);
        }
        return firstCharacters(head, headLength) + ellipsis + lastCharacters(head, tailLength);
    }
    if (maxLength <= ellipsis.size()) {
        return ellipsis.substr(0, maxLength);
    }

    // From the back until the tail is long enough; the form is longer than the limit, so
    // the tail ends before the head's characters begin.
    std::string tail = closing;
    size_t tailCharacters = characterCount(tail);
    core_detail::ElementReader backward(array, count - 1);
    for (size_t position = count; position > 0 && tailCharacters < tailLength; backward.previous()) {
        const std::string piece = formOf(backward.address()) + " ";
        tail.insert(0, piece);
        tailCharacters += characterCount(piece);
        if (--position == 0) {
            tail.insert(0, opening);
            break;
        }
    }
    return firstCharacters(head, headLength) + ellipsis + lastCharacters(tail, tailLength);
}

}  // namespace

std::string Array::getPrintString(const size_t& maxLength) const
{
    if (isNone()) {
        return "None";
    }
    // Cutting one text could split its meaning, so a single text prints whole.
    if (hasString() && count == 1) {
        return extractString();
    }
    return bracketedForm(numpyArray, count, maxLength);
}

void Array::print(const size_t& maxLength) const
{
    const std::string form = getPrintString(maxLength);
    const bool endsLine = !form.empty() && form.back() == '\n';
    std::cout << form << (endsLine ? "" : "\n") << std::flush;
}
