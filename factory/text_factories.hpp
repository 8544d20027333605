#pragma once

// Arrays made from ASCII and from Unicode text.

namespace factory_tests {

void arrayFromString();
void arrayFromUnicodeString();

}  // namespace factory_tests
