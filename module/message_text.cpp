#include "module/message_text.hpp"

#include <cstddef>

namespace {

// The length of the UTF-8 sequence that begins at `at`, or 0 when no valid one begins there:
// overlong forms, surrogates and code points past U+10FFFF are not valid, as Python decides.
size_t sequenceLengthAt(const std::string& text, size_t at)
{
    const auto byteAt = [&text](size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byteAt(at);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    // The range of the second byte; the later ones lie in 80 to BF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (text.size() - at < length) {
        return 0;
    }
    for (size_t next = 1; next < length; ++next) {
        const unsigned char byte = byteAt(at + next);
        if (byte < (next == 1 ? low : 0x80) || byte > (next == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string messageText(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = text[at] == '\0' ? 0 : sequenceLengthAt(text, at);
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(text[at]);
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 0xF];
            ++at;
        } else {
            shown.append(text, at, length);
            at += length;
        }
    }
    return shown;
}
