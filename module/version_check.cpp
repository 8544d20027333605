/*
 * Checks the interpreter's version text against the version the module was built for, and words
 * the text for a mismatch.
 */
#include "module/version_check.hpp"

#include <cstring>

bool interpreterVersionMatches(const std::string& compiled, const char* runtime)
{
    if (std::strncmp(runtime, compiled.c_str(), compiled.size()) != 0) {
        return false;
    }
    // strncmp matched every compiled character, so runtime reaches this index; an exact "3.10"
    // reads its terminating NUL, which is not a digit, and so matches.
    const char next = runtime[compiled.size()];
    return next < '0' || next > '9';
}

std::string versionMismatchMessage(const std::string& compiled, const char* runtime)
{
    return "Python version mismatch: module was compiled for Python " + compiled
           + ", but the interpreter version is incompatible: " + runtime + ".";
}
