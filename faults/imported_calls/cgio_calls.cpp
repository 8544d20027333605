// cgio calls of the library, failed as cgio fails them: the call returns an error code (the
// plan's error) and cgio_error_message then tells "<call> failed as planned". A failed call
// does nothing, but for a close, which closes all the same.

#include "faults/imported_calls/planned_failure.hpp"

#include <cgns_io.h>

#include <cstring>
#include <string>

namespace imported_calls {

namespace {

// The message of the failure planted last, until cgio_error_message hands it out.
std::string plantedMessage;

bool failsNowInCgio(const char* call)
{
    if (enter(call, "") != Action::fail) {
        return false;
    }
    plantedMessage = std::string(call) + " failed as planned";
    return true;
}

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

int failingOpenFile(const char* path, int mode, int type, int* file)
{
    return failsNowInCgio("cgio_open_file") ? plannedError() : cgio_open_file(path, mode, type, file);
}

int failingCloseFile(int file)
{
    const int closed = cgio_close_file(file);
    return failsNowInCgio("cgio_close_file") ? plannedError() : closed;
}

int failingGetRootId(int file, double* root)
{
    return failsNowInCgio("cgio_get_root_id") ? plannedError() : cgio_get_root_id(file, root);
}

int failingNewNode(int file, double parent, const char* name, const char* label, const char* dataType, int dimensionCount,
                   const cgsize_t* dimensions, const void* data, double* id)
{
    return failsNowInCgio("cgio_new_node") ? plannedError()
                                     : cgio_new_node(file, parent, name, label, dataType, dimensionCount, dimensions, data, id);
}

int failingNumberChildren(int file, double id, int* count)
{
    return failsNowInCgio("cgio_number_children") ? plannedError() : cgio_number_children(file, id, count);
}

int failingChildrenIds(int file, double parent, int start, int most, int* returned, double* ids)
{
    if (failsNowInCgio("cgio_children_ids")) {
        *returned = 0;
        return plannedError();
    }
    return cgio_children_ids(file, parent, start, most, returned, ids);
}

int failingGetName(int file, double id, char* name)
{
    return failsNowInCgio("cgio_get_name") ? plannedError() : cgio_get_name(file, id, name);
}

int failingGetLabel(int file, double id, char* label)
{
    return failsNowInCgio("cgio_get_label") ? plannedError() : cgio_get_label(file, id, label);
}

int failingGetDataType(int file, double id, char* dataType)
{
    return failsNowInCgio("cgio_get_data_type") ? plannedError() : cgio_get_data_type(file, id, dataType);
}

int failingGetDimensions(int file, double id, int* dimensionCount, cgsize_t* dimensions)
{
    return failsNowInCgio("cgio_get_dimensions") ? plannedError() : cgio_get_dimensions(file, id, dimensionCount, dimensions);
}

int failingReadAllData(int file, double id, void* data)
{
    return failsNowInCgio("cgio_read_all_data") ? plannedError() : cgio_read_all_data(file, id, data);
}

int failingReadAllDataType(int file, double id, const char* dataType, void* data)
{
    return failsNowInCgio("cgio_read_all_data_type") ? plannedError() : cgio_read_all_data_type(file, id, dataType, data);
}

template <class Function>
Call failingInCgio(const char* name, Function function)
{
    return {name, {{name, reinterpret_cast<void*>(function)}}, false, false};
}

}  // namespace

const std::vector<Call>& cgioCalls()
{
    static const std::vector<Call> calls{
        // Never failed itself: it tells the message of a planted failure.
        {"cgio_error_message", {{"cgio_error_message", reinterpret_cast<void*>(errorMessage)}}, false, false},
        failingInCgio("cgio_open_file", failingOpenFile),
        failingInCgio("cgio_close_file", failingCloseFile),
        failingInCgio("cgio_get_root_id", failingGetRootId),
        failingInCgio("cgio_new_node", failingNewNode),
        failingInCgio("cgio_number_children", failingNumberChildren),
        failingInCgio("cgio_children_ids", failingChildrenIds),
        failingInCgio("cgio_get_name", failingGetName),
        failingInCgio("cgio_get_label", failingGetLabel),
        failingInCgio("cgio_get_data_type", failingGetDataType),
        failingInCgio("cgio_get_dimensions", failingGetDimensions),
        failingInCgio("cgio_read_all_data", failingReadAllData),
        failingInCgio("cgio_read_all_data_type", failingReadAllDataType),
    };
    return calls;
}

}  // namespace imported_calls
