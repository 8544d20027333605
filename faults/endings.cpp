#include "faults/endings.hpp"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

// The sanitizers would report each of these before the signal, and end the process their way.
#define PLAIN_MACHINE_CODE __attribute__((noinline, no_sanitize("address", "undefined")))

namespace {

// Volatile, so that the compiler knows nothing of what the crashing code will meet.
int* volatile nowhere = nullptr;
volatile int one = 1;
volatile int zero = 0;
volatile int quotient = 0;
constexpr rlim_t stackBound = rlim_t{8} << 20;

[[noreturn]] __attribute__((noinline)) void throwLogicError()
{
    throw std::logic_error("planted: an exception through a noexcept function");
}

[[noreturn]] void callThrowing() noexcept { throwLogicError(); }

// Never reached: the compiler cannot know that the recursion has no end.
volatile unsigned deepest = ~0u;

PLAIN_MACHINE_CODE unsigned recurseWithoutEnd(unsigned depth)
{
    // A frame of some size, so that the stack overflows after thousands of calls, not millions.
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    const unsigned deeper = depth == deepest ? depth : recurseWithoutEnd(depth + 1);
    // Read after the call, which is thus no tail call: every level keeps its frame.
    return deeper + static_cast<unsigned char>(frame[0]);
}

}  // namespace

namespace planted {

PLAIN_MACHINE_CODE void writeThroughNull()
{
    *nowhere = 1;
    __builtin_unreachable();
}

PLAIN_MACHINE_CODE void readPastAMappedFile()
{
    // A page mapped over an empty file: reading it finds no byte of the file.
    const int file = memfd_create("planted-empty", 0);
    auto* const page = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, file, 0));
    if (page != MAP_FAILED) {
        static_cast<void>(page[0]);
    }
    // Without a mapping there is no bus error to show; a null pointer ends the call all the same.
    writeThroughNull();
}

PLAIN_MACHINE_CODE void divideByZero()
{
    quotient = one / zero;
    writeThroughNull();
}

PLAIN_MACHINE_CODE void executeATrap() { __builtin_trap(); }

void overflowTheStack()
{
    // However large the limit, or none: the overflow comes after 8 MiB of the stack.
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > stackBound)) {
        limit.rlim_cur = stackBound;
        static_cast<void>(setrlimit(RLIMIT_STACK, &limit));
    }
    static_cast<void>(recurseWithoutEnd(0));
    writeThroughNull();
}

void throwThroughNoexcept() { callThrowing(); }

void neverReturn(const char* replaced)
{
    // A call that never returns has no frames to show: this line tells which function it hangs in.
    const std::string line = std::string("planted: ") + replaced + " waits for ever\n";
    static_cast<void>(write(STDERR_FILENO, line.data(), line.size()));
    // Signals that interrupt the wait, Ctrl-C's among them, do not end it.
    for (;;) {
        pause();
    }
}

}  // namespace planted
