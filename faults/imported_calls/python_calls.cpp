// Python calls of an extension module, failed as Python fails them: the call returns null and
// leaves a MemoryError "<call> failed as planned" set. The failed call does nothing else.

#include <Python.h>

#include "faults/imported_calls/failing_call.hpp"

#include <string>

namespace imported_calls {

namespace {

struct PythonFailure {
    template <class Result>
    static Result failed(const char* call)
    {
        PyErr_SetString(PyExc_MemoryError, (std::string(call) + " failed as planned").c_str());
        return nullptr;
    }
};

}  // namespace

#define FAILING_PYTHON_CALL(function) failingCall<PythonFailure, function>(#function)

// Those of the module `tests` as it joins pybind11's internals and creates its module object.
const std::vector<Call>& pythonCalls()
{
    static const std::vector<Call> calls{
        FAILING_PYTHON_CALL(PyDict_GetItemWithError),
        FAILING_PYTHON_CALL(PyModule_Create2),
    };
    return calls;
}

#undef FAILING_PYTHON_CALL

}  // namespace imported_calls
