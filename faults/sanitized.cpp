#include "faults/sanitized.hpp"

#include <memory>

namespace {

// Volatile, so that the compiler knows nothing of what the code will meet. (Named apart from
// those of endings.cpp, which shares a unity batch with this file.)
volatile int divisor = 0;
volatile int reported = 0;

}  // namespace

namespace planted {

__attribute__((noinline)) void readPastAHeapBlock()
{
    // Four elements: the fifth lies within the allocation's slack, which only AddressSanitizer
    // poisons.
    const std::unique_ptr<int[]> block(new int[4]{});
    int* volatile elements = block.get();
    reported = elements[4];
}

__attribute__((noinline)) void divideAnIntegerByZero() { reported = 1 / divisor; }

}  // namespace planted
