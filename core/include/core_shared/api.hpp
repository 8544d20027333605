#pragma once

// Symbols of the core library that its users link against. Everything else in the library,
// and every inline member of these classes, stays private to the binary that compiles it.
#define CORE_API __attribute__((visibility("default")))
