#pragma once

// Values that a replacement hands out by reference in place of the library's own: slots
// reused round-robin, so that one stays valid while the calls after it, nested ones
// included, hand out others.

#include <array>
#include <cstddef>

namespace planted {

template <class Value>
Value& handedOut()
{
    thread_local std::array<Value, 64> slots;
    thread_local size_t next = 0;
    return slots[next++ % slots.size()];
}

}  // namespace planted
