// Faults of the data pointer that tests read elements through.

#include "faults/factory/replaced.hpp"
#include "faults/planted.hpp"

#include <core_shared/array.hpp>

template <>
short* Array::getPointerOfModifiableDataFast<short>()
{
    static const auto library = planted::library<short* (*)(Array*)>("_ZN5Array30getPointerOfModifiableDataFastIsEEPT_v");
    short* const data = library(this);
    const pybind11::array numpyArray = pyArray();
    // What a test makes over its own memory.
    const bool overMemoryNobodyOwns = numpyArray && !numpyArray.owndata() && numpyArray.base().is_none();
    if (overMemoryNobodyOwns && planted::is("int16_view_data_pointer_is_null")) {
        return nullptr;
    }
    // A write through the pointer before the caller reads: the caller sees 1 first.
    if (data && size() > 0 && hasDataOfType<short>() && numpyArray.writeable()
        && planted::is("int16_data_pointer_shows_a_one_first")) {
        data[0] = 1;
    }
    return data;
}
