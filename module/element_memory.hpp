#pragma once

// Where the elements of an array lie, as NumPy describes them (data pointer, extents, strides
// and element size), not as the library under test says: a test that reads or writes through
// a pointer that the library gives stays within these bytes.

#include <pybind11/numpy.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The bytes from the lowest element of an array to the end of its highest. An array without
// elements, or no array at all, spans none.
class ElementMemory {
public:
    explicit ElementMemory(const pybind11::array& array)
    {
        if (!array || array.size() == 0) {
            return;
        }
        auto lowest = reinterpret_cast<std::intptr_t>(array.data());
        auto highest = lowest;
        for (pybind11::ssize_t axis = 0; axis < array.ndim(); ++axis) {
            const std::intptr_t offset = (array.shape(axis) - 1) * array.strides(axis);
            (offset < 0 ? lowest : highest) += offset;
        }
        begin = static_cast<std::uintptr_t>(lowest);
        end = static_cast<std::uintptr_t>(highest + array.itemsize());
    }

    // How many whole elements of T lie within these bytes from `first` on: none when `first`
    // lies outside them.
    template <class T>
    size_t elementsFrom(const T* first) const
    {
        const auto address = reinterpret_cast<std::uintptr_t>(first);
        return address < begin ? 0 : (end - std::min(address, end)) / sizeof(T);
    }

    // Whether the `count` elements of T from `first` lie within these bytes.
    template <class T>
    bool holds(const T* first, size_t count) const
    {
        return count <= elementsFrom(first);
    }

private:
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

template <class T>
bool alignedFor(const T* first)
{
    return reinterpret_cast<std::uintptr_t>(first) % alignof(T) == 0;
}

// Whether the `count` elements from `first` may be loaded as T: a bool is a byte that holds
// 0 or 1, every bit pattern is a value of the other element types.
template <class T>
bool loadableAs(const T* first, size_t count)
{
    if constexpr (std::is_same_v<T, bool>) {
        for (size_t i = 0; i < count; ++i) {
            unsigned char byte = 0;
            std::memcpy(&byte, first + i, 1);
            if (byte > 1) {
                return false;
            }
        }
    }
    return true;
}
