// HDF5 calls of the library, failed as HDF5 fails them: the call returns a negative value
// and leaves an error stack, of as many messages as the plan's error says (the one on top,
// pushed last, is "<call> failed as planned"), or none. The failed call does nothing, so HDF5
// itself never sees a failure, which it would not recover from when writing.

#include "faults/imported_calls/planned_failure.hpp"

#include <hdf5.h>

#include <string>

namespace imported_calls {

namespace {

void plantErrorStack(const char* call)
{
    H5Eclear2(H5E_DEFAULT);
    const int messages = plannedError();
    for (int message = 1; message <= messages; ++message) {
        const std::string text = message == messages ? std::string(call) + " failed as planned"
                                                     : "planned cause " + std::to_string(message) + " below " + call;
        H5Epush2(H5E_DEFAULT, __FILE__, call, __LINE__, H5E_ERR_CLS, H5E_ARGS, H5E_BADVALUE, "%s", text.c_str());
    }
}

bool failsNow(const char* call)
{
    if (enter(call, "") != Action::fail) {
        return false;
    }
    plantErrorStack(call);
    return true;
}

hid_t failingDopen(hid_t location, const char* name, hid_t properties)
{
    return failsNow("H5Dopen2") ? H5I_INVALID_HID : H5Dopen2(location, name, properties);
}

hid_t failingAopen(hid_t object, const char* name, hid_t properties)
{
    return failsNow("H5Aopen") ? H5I_INVALID_HID : H5Aopen(object, name, properties);
}

herr_t failingAwrite(hid_t attribute, hid_t type, const void* buffer)
{
    return failsNow("H5Awrite") ? -1 : H5Awrite(attribute, type, buffer);
}

herr_t failingAread(hid_t attribute, hid_t type, void* buffer)
{
    return failsNow("H5Aread") ? -1 : H5Aread(attribute, type, buffer);
}

hid_t failingOopenByAddress(hid_t location, haddr_t address)
{
    return failsNow("H5Oopen_by_addr") ? H5I_INVALID_HID : H5Oopen_by_addr(location, address);
}

herr_t failingOgetInfo(hid_t location, H5O_info_t* info, unsigned fields)
{
    return failsNow("H5Oget_info2") ? -1 : H5Oget_info2(location, info, fields);
}

herr_t failingLiterate(hid_t group, H5_index_t index, H5_iter_order_t order, hsize_t* position, H5L_iterate_t visit,
                       void* data)
{
    return failsNow("H5Literate") ? -1 : H5Literate(group, index, order, position, visit, data);
}

template <class Function>
Call failing(const char* name, Function function)
{
    return {name, {{name, reinterpret_cast<void*>(function)}}, false, false};
}

}  // namespace

const std::vector<Call>& hdf5Calls()
{
    static const std::vector<Call> calls{
        failing("H5Dopen2", failingDopen),
        failing("H5Aopen", failingAopen),
        failing("H5Awrite", failingAwrite),
        failing("H5Aread", failingAread),
        failing("H5Oopen_by_addr", failingOopenByAddress),
        failing("H5Oget_info2", failingOgetInfo),
        failing("H5Literate", failingLiterate),
    };
    return calls;
}

}  // namespace imported_calls
