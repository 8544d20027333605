// HDF5 calls of the library, failed as HDF5 fails them: the call returns a negative value
// and leaves an error stack, of as many messages as the plan's error says (the one on top,
// pushed last, is "<call> failed as planned"), or none. The failed call does nothing, so HDF5
// itself never sees a failure, which it would not recover from when writing.

#include "core/src/hdf5_versions.hpp"
#include "faults/imported_calls/failing_call.hpp"

#include <hdf5.h>

#include <string>

namespace imported_calls {

namespace {

struct Hdf5Failure {
    template <class Result>
    static Result failed(const char* call)
    {
        H5Eclear2(H5E_DEFAULT);
        const int messages = plannedError();
        for (int message = 1; message <= messages; ++message) {
            const std::string text = message == messages ? std::string(call) + " failed as planned"
                                                         : "planned cause " + std::to_string(message) + " below " + call;
            H5Epush2(H5E_DEFAULT, __FILE__, call, __LINE__, H5E_ERR_CLS, H5E_ARGS, H5E_BADVALUE, "%s", text.c_str());
        }
        // Every HDF5 call of the library, whatever it returns (an id, a status, a count, a
        // layout, a filter), fails with -1.
        return static_cast<Result>(-1);
    }
};

}  // namespace

#define FAILING_HDF5_CALL(function) failingCall<Hdf5Failure, function>(#function)
#define NAME_OF(function) NAME_OF_TOKEN(function)
#define NAME_OF_TOKEN(function) #function
// Named as before HDF5 1.12 whatever the version, as the tests' tables name them.
#define FAILING_VERSIONED_HDF5_CALL(call, before112, since112)                   \
    failingCall<Hdf5Failure, CORE_IO_HDF5_OF_THIS_VERSION(before112, since112)>( \
        NAME_OF(CORE_IO_HDF5_OF_THIS_VERSION(before112, since112)), #before112),

const std::vector<Call>& hdf5Calls()
{
    static const std::vector<Call> calls{
        CORE_IO_VERSIONED_HDF5_CALLS(FAILING_VERSIONED_HDF5_CALL)
        FAILING_HDF5_CALL(H5Gopen2),
        FAILING_HDF5_CALL(H5Lexists),
        FAILING_HDF5_CALL(H5Aexists),
        FAILING_HDF5_CALL(H5Aopen),
        FAILING_HDF5_CALL(H5Aget_type),
        FAILING_HDF5_CALL(H5Aget_space),
        FAILING_HDF5_CALL(H5Aread),
        FAILING_HDF5_CALL(H5Awrite),
        FAILING_HDF5_CALL(H5Dopen2),
        FAILING_HDF5_CALL(H5Dget_create_plist),
        FAILING_HDF5_CALL(H5Dget_space),
        FAILING_HDF5_CALL(H5Dget_type),
        FAILING_HDF5_CALL(H5Dget_space_status),
        FAILING_HDF5_CALL(H5Dget_num_chunks),
        FAILING_HDF5_CALL(H5Sget_simple_extent_dims),
        FAILING_HDF5_CALL(H5Pget_layout),
        FAILING_HDF5_CALL(H5Pget_external_count),
        FAILING_HDF5_CALL(H5Pget_nfilters),
        FAILING_HDF5_CALL(H5Pget_filter2),
        FAILING_HDF5_CALL(H5Pget_chunk),
    };
    return calls;
}

#undef FAILING_HDF5_CALL
#undef NAME_OF
#undef NAME_OF_TOKEN
#undef FAILING_VERSIONED_HDF5_CALL

}  // namespace imported_calls
