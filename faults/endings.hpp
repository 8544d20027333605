#pragma once

// Ways a call can end instead of returning or throwing: the faults that show how the runner
// reports a call that crashes or never returns use them. Each ends the process by its own
// signal in every build, the sanitized one included.

namespace planted {

[[noreturn]] void writeThroughNull();     // SIGSEGV
[[noreturn]] void readPastAMappedFile();  // SIGBUS
[[noreturn]] void divideByZero();         // SIGFPE
[[noreturn]] void executeATrap();         // SIGILL
[[noreturn]] void overflowTheStack();     // SIGSEGV, in a recursion without end
[[noreturn]] void throwThroughNoexcept(); // std::terminate, then SIGABRT
// A wait for a signal that never comes, after a line to standard error naming the library
// function `replaced` that waits.
[[noreturn]] void neverReturn(const char* replaced);

}  // namespace planted
