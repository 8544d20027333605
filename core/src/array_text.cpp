// Text arrays: elements of NumPy byte text ('S', the bytes as given) or Unicode text ('U',
// UCS-4 code points decoded from UTF-8), and the way back to UTF-8.

#include "element_types.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// NumPy has no text types of size 0: an empty text is one NUL, which extraction drops.
pybind11::array oneTextElement(const std::string& dtypeKind, size_t characters)
{
    // The count becomes part of the dtype: "S5" has 5 bytes per element and "U5" has 20. The max
    // turns an empty text into "S1" or "U1", since 0 is not allowed.
    const pybind11::dtype dtype(dtypeKind + std::to_string(std::max<size_t>(characters, 1)));
    pybind11::array array(dtype, std::vector<pybind11::ssize_t>{1});
    // Zeroed so that bytes not copied over are NUL padding, which textOfElement strips.
    std::memset(array.mutable_data(), 0, static_cast<size_t>(dtype.itemsize()));
    return array;
}

}  // namespace

namespace arrayfactory {

Array arrayFromString(const std::string& text)
{
    pybind11::array array = oneTextElement("S", text.size());
    // For example, "ab" becomes an S2 element holding exactly those two bytes, with no terminator.
    // A text that ends in NULs loses them on extraction.
    std::memcpy(array.mutable_data(), text.data(), text.size());
    return Array(array);
}

Array arrayFromUnicodeString(const std::string& text)
{
    // Invalid UTF-8 raises UnicodeDecodeError here.
    const pybind11::str decoded(text);
    // Counts code points, not bytes: "é" is two UTF-8 bytes but one code point, so the dtype is U1
    // with 4 bytes.
    const auto codePoints = static_cast<size_t>(PyUnicode_GetLength(decoded.ptr()));
    // The encoding matches the machine's byte order, as a native 'U' dtype stores it, with four
    // bytes per code point and no byte order mark.
    const auto ucs4 = pybind11::reinterpret_steal<pybind11::bytes>(
        PyUnicode_AsEncodedString(decoded.ptr(), PY_LITTLE_ENDIAN ? "utf-32-le" : "utf-32-be", "strict"));
    // A null result means Python has set an exception, which is raised here as a C++ exception.
    if (!ucs4) {
        throw pybind11::error_already_set();
    }
    pybind11::array array = oneTextElement("U", codePoints);
    std::memcpy(array.mutable_data(), PyBytes_AS_STRING(ucs4.ptr()), codePoints * 4);
    return Array(array);
}

}  // namespace arrayfactory

namespace core_detail {

namespace {

void appendUtf8(std::string& text, Py_UCS4 codePoint)
{
    // Surrogates and values above 0x10FFFF can sit in a 'U' element but have no UTF-8 form, so
    // they are refused rather than written as bytes.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
        throw pybind11::value_error(std::string("Unicode text holds ") + hex + ", which is no character UTF-8 can encode");
    }
    const auto byte = [](Py_UCS4 bits) { return static_cast<char>(bits); };
    // The byte count follows the range: for example, 0xE9 is below 0x800 and becomes 0xC3 0xA9.
    if (codePoint < 0x80) {
        text += byte(codePoint);
    } else if (codePoint < 0x800) {
        text += byte(0xC0 | (codePoint >> 6));
        text += byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += byte(0xE0 | (codePoint >> 12));
        text += byte(0x80 | ((codePoint >> 6) & 0x3F));
        text += byte(0x80 | (codePoint & 0x3F));
    } else {
        text += byte(0xF0 | (codePoint >> 18));
        text += byte(0x80 | ((codePoint >> 12) & 0x3F));
        text += byte(0x80 | ((codePoint >> 6) & 0x3F));
        text += byte(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

std::string textOfElement(const char* address, const pybind11::dtype& dtype)
{
    const auto itemsize = static_cast<size_t>(dtype.itemsize());
    if (dtype.kind() == 'S') {
        // NumPy pads byte text with NULs at the end; NULs inside belong to the text.
        size_t length = itemsize;
        // Only trailing NULs are padding; a text made of NULs alone comes back empty.
        while (length > 0 && address[length - 1] == '\0') {
            --length;
        }
        return std::string(address, length);
    }
    // Code points are loaded in the native order below, so a byte-swapped dtype would give wrong
    // values.
    if (!isNativeByteOrder(dtype)) {
        throw pybind11::type_error("Unicode text in foreign byte order");
    }
    size_t length = itemsize / sizeof(Py_UCS4);
    while (length > 0 && loadElement<Py_UCS4>(address + (length - 1) * sizeof(Py_UCS4)) == 0) {
        --length;
    }
    std::string text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        appendUtf8(text, loadElement<Py_UCS4>(address + i * sizeof(Py_UCS4)));
    }
    return text;
}

}  // namespace core_detail

std::string Array::extractString() const
{
    // Both checks come before the data pointer is read, so a None array throws here.
    if (!hasString()) {
        throw pybind11::type_error("extractString: the array holds no text");
    }
    if (count != 1) {
        throw pybind11::type_error("extractString: the array holds " + std::to_string(count) + " texts, not one");
    }
    return core_detail::textOfElement(static_cast<const char*>(numpyArray.data()), numpyArray.dtype());
}
