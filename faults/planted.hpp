#pragma once

// What every replacement needs: whether its fault is the planted one, and the library's own
// definition of the function it replaces, to forward to.

namespace planted {

// True when `fault` is the fault named by PLANTED_FAULT. Each true answer counts as one use
// of the fault, so that a test can tell a fault that never fired from one that was caught.
bool is(const char* fault);

// The library's own definition of the function whose mangled name is `symbol`: the next
// definition after this object's in the process's search order. Aborts when there is none,
// since a replacement that cannot forward would misbehave for every fault.
void* librarySymbol(const char* symbol);

template <class Function>
Function library(const char* symbol)
{
    return reinterpret_cast<Function>(librarySymbol(symbol));
}

// The shared object that holds the code or data at `address` (its load address), or null.
const void* objectOf(const void* address);

}  // namespace planted
