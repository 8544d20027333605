// Text arrays: one element of NumPy byte text ('S', the bytes as given) or Unicode text
// ('U', UCS-4 code points decoded from UTF-8), and the way back to UTF-8.

#include "element_types.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <algorithm>
#include <cstring>

namespace {

// NumPy has no text types of size 0: an empty text is one NUL, which extraction drops.
pybind11::array oneTextElement(const std::string& dtypeKind, size_t characters)
{
    const pybind11::dtype dtype(dtypeKind + std::to_string(std::max<size_t>(characters, 1)));
    pybind11::array array(dtype, std::vector<pybind11::ssize_t>{1});
    std::memset(array.mutable_data(), 0, static_cast<size_t>(dtype.itemsize()));
    return array;
}

}  // namespace

namespace arrayfactory {

Array arrayFromString(const std::string& text)
{
    pybind11::array array = oneTextElement("S", text.size());
    std::memcpy(array.mutable_data(), text.data(), text.size());
    return Array(array);
}

Array arrayFromUnicodeString(const std::string& text)
{
    // Invalid UTF-8 raises UnicodeDecodeError here.
    const pybind11::str decoded(text);
    const auto codePoints = static_cast<size_t>(PyUnicode_GetLength(decoded.ptr()));
    const auto ucs4 = pybind11::reinterpret_steal<pybind11::bytes>(
        PyUnicode_AsEncodedString(decoded.ptr(), PY_LITTLE_ENDIAN ? "utf-32-le" : "utf-32-be", "strict"));
    if (!ucs4) {
        throw pybind11::error_already_set();
    }
    pybind11::array array = oneTextElement("U", codePoints);
    std::memcpy(array.mutable_data(), PyBytes_AS_STRING(ucs4.ptr()), codePoints * 4);
    return Array(array);
}

}  // namespace arrayfactory

std::string Array::extractString() const
{
    if (!hasString()) {
        throw pybind11::type_error("extractString: the array holds no text");
    }
    const pybind11::dtype dtype = numpyArray.dtype();
    const auto* element = static_cast<const char*>(numpyArray.data());
    const auto itemsize = static_cast<size_t>(dtype.itemsize());
    if (dtype.kind() == 'S') {
        // NumPy pads byte text with NULs at the end; NULs inside belong to the text.
        size_t length = itemsize;
        while (length > 0 && element[length - 1] == '\0') {
            --length;
        }
        return std::string(element, length);
    }
    if (!core_detail::isNativeByteOrder(dtype)) {
        throw pybind11::type_error("extractString: Unicode text in foreign byte order");
    }
    std::vector<Py_UCS4> codePoints(itemsize / sizeof(Py_UCS4));
    std::memcpy(codePoints.data(), element, codePoints.size() * sizeof(Py_UCS4));
    while (!codePoints.empty() && codePoints.back() == 0) {
        codePoints.pop_back();
    }
    const auto text = pybind11::reinterpret_steal<pybind11::str>(PyUnicode_FromKindAndData(
        PyUnicode_4BYTE_KIND, codePoints.data(), static_cast<pybind11::ssize_t>(codePoints.size())));
    if (!text) {
        throw pybind11::error_already_set();
    }
    return std::string(text);
}
