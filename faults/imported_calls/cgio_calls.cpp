// cgio calls of the library, failed as cgio fails them: the call returns an error code (the
// plan's error) and cgio_error_message then tells "<call> failed as planned". The failed call
// does nothing, but for a close, which closes all the same.

#include "faults/imported_calls/failing_call.hpp"

#include <cgns_io.h>
#include <hdf5.h>

#include <cstring>
#include <string>

namespace imported_calls {

namespace {

// The message of the failure planted last, until cgio_error_message hands it out.
std::string plantedMessage;

struct CgioFailure {
    template <class Result>
    static Result failed(const char* call)
    {
        plantedMessage = std::string(call) + " failed as planned";
        return static_cast<Result>(plannedError());
    }
};

int errorMessage(char* message)
{
    if (plantedMessage.empty()) {
        return cgio_error_message(message);
    }
    std::strncpy(message, plantedMessage.c_str(), CGIO_MAX_ERROR_LENGTH);
    message[CGIO_MAX_ERROR_LENGTH] = '\0';
    plantedMessage.clear();
    return CGIO_ERR_NONE;
}

// HDF5 objects open in the process when the library last closed a file: cgio closes them with
// the file, but each one left open until then is an id that the library did not release.
ssize_t objectsOpenAtClose = -1;

int closeFile(int file)
{
    objectsOpenAtClose = H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_ALL & ~H5F_OBJ_FILE);
    const int closed = cgio_close_file(file);
    return enter("cgio_close_file", "") == Action::fail ? CgioFailure::failed<int>("cgio_close_file") : closed;
}

}  // namespace

#define FAILING_CGIO_CALL(function) failingCall<CgioFailure, function>(#function)

const std::vector<Call>& cgioCalls()
{
    static const std::vector<Call> calls{
        // Never failed itself: it tells the message of a planted failure.
        {"cgio_error_message", {{"cgio_error_message", reinterpret_cast<void*>(errorMessage)}}, false, false},
        {"cgio_close_file", {{"cgio_close_file", reinterpret_cast<void*>(closeFile)}}, false, false},
        FAILING_CGIO_CALL(cgio_open_file),
        FAILING_CGIO_CALL(cgio_get_root_id),
        FAILING_CGIO_CALL(cgio_new_node),
        FAILING_CGIO_CALL(cgio_number_children),
        FAILING_CGIO_CALL(cgio_children_ids),
        FAILING_CGIO_CALL(cgio_get_name),
        FAILING_CGIO_CALL(cgio_get_label),
        FAILING_CGIO_CALL(cgio_get_data_type),
        FAILING_CGIO_CALL(cgio_get_dimensions),
        FAILING_CGIO_CALL(cgio_read_all_data),
        FAILING_CGIO_CALL(cgio_read_all_data_type),
    };
    return calls;
}

#undef FAILING_CGIO_CALL

}  // namespace imported_calls

// How many HDF5 objects other than files were open when the library last closed a file
// through cgio; -1 before the first close.
extern "C" __attribute__((visibility("default"))) long imported_call_faults_objects_open_at_close()
{
    return static_cast<long>(imported_calls::objectsOpenAtClose);
}
