#pragma once

#include <string>

// True when the interpreter's version text `runtime` names the version `compiled`
// ("3.10"): it begins with exactly those characters, and the next one is not a digit,
// so that "3.100.1" does not pass for 3.10.
bool interpreterVersionMatches(const std::string& compiled, const char* runtime);

// The ImportError text for an interpreter that does not match.
std::string versionMismatchMessage(const std::string& compiled, const char* runtime);
