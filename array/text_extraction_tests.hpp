#pragma once

// Text put into an array comes back unchanged, ASCII and Unicode alike.

namespace array_tests {

void extractStringAscii();
void extractStringUnicode();

}  // namespace array_tests
