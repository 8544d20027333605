#pragma once

// Text from the library in a failure message. Python receives a message as a C string that it
// decodes as UTF-8: a byte that is no UTF-8 would leave the whole message empty, and a NUL
// byte would cut it there.

#include <string>

// `text` with its valid UTF-8 kept letter for letter and every other byte, and every NUL
// byte, written as \xNN with two lowercase hexadecimal digits, as Python's "backslashreplace"
// writes the bytes that it cannot decode.
std::string messageText(const std::string& text);
