#pragma once

// How the array tests that provoke an error on purpose treat it. A provoked call that returns
// normally fails the test with a std::runtime_error, which no handler here catches: a check
// that never fails must not pass for one that works.

#include <core_shared/array.hpp>
#include <core_shared/utils.hpp>

#include <pybind11/pybind11.h>

#include <iostream>
#include <stdexcept>
#include <string>

namespace array_tests {

// Runs `provoke`, which must throw pybind11::type_error with a message that `fits` accepts;
// a type error with another message is thrown again as a copy.
template <class Provoke, class Fits>
void expectTypeError(Provoke provoke, Fits fits)
{
    try {
        provoke();
        throw std::runtime_error("should have raised an error");
    } catch (const pybind11::type_error& error) {
        if (!fits(std::string(error.what()))) {
            throw error;
        }
    }
}

inline auto messageStartingWith(std::string prefix)
{
    return [prefix = std::move(prefix)](const std::string& message) { return utils::stringStartsWith(message, prefix); };
}

inline auto messageEqualTo(std::string expected)
{
    return [expected = std::move(expected)](const std::string& message) { return message == expected; };
}

// The size check must accept the object that `makeSameSize` makes, then refuse the one that
// `makeOtherSize` makes; each is made just before its check, and the refusal is printed.
template <class MakeSameSize, class MakeOtherSize>
void expectSizeCheckToAcceptThenRefuse(const Array& array, MakeSameSize makeSameSize, MakeOtherSize makeOtherSize)
{
    array.must().haveSameSizeAs(makeSameSize());
    const auto otherSize = makeOtherSize();
    try {
        array.must().haveSameSizeAs(otherSize);
        throw std::runtime_error("should have raised an error");
    } catch (const pybind11::value_error& error) {
        std::cout << "Test passed: Caught expected error: " << error.what() << std::endl;
    }
}

}  // namespace array_tests
