#pragma once

// The wrapper of a library call that fails as the plan says and forwards otherwise: one per
// function, made from the function itself. `Failure` says how a call of its library fails:
// its static member template failed<Result>(call) leaves what the library leaves on a
// failure and gives the value a failed call returns. The failed call does nothing else.

#include "faults/imported_calls/planned_failure.hpp"

namespace imported_calls {

template <class Failure, auto Function>
struct FailingCall;

template <class Failure, class Result, class... Arguments, Result (*Function)(Arguments...)>
struct FailingCall<Failure, Function> {
    static inline const char* name = nullptr;

    static Result call(Arguments... arguments)
    {
        if (enter(name, "") == Action::fail) {
            return Failure::template failed<Result>(name);
        }
        return Function(arguments...);
    }
};

// The entry of `Function`, imported as `symbol`, named `name` (the symbol itself if none);
// its calls are counted, not recorded.
template <class Failure, auto Function>
Call failingCall(const char* symbol, const char* name = nullptr)
{
    FailingCall<Failure, Function>::name = name ? name : symbol;
    return {FailingCall<Failure, Function>::name, {{symbol, reinterpret_cast<void*>(&FailingCall<Failure, Function>::call)}},
            false, false};
}

}  // namespace imported_calls
