// Faults of the data pointer that tests read elements through.

#include "faults/planted.hpp"

#include <core_shared/array.hpp>

template <>
short* Array::getPointerOfModifiableDataFast<short>()
{
    static const auto library = planted::library<short* (*)(Array*)>("_ZN5Array30getPointerOfModifiableDataFastIsEEPT_v");
    short* const data = library(this);
    // A write through the pointer before the caller reads: the caller sees 1 first.
    if (data && size() > 0 && hasDataOfType<short>() && pyArray().writeable()
        && planted::is("int16_data_pointer_shows_a_one_first")) {
        data[0] = 1;
    }
    return data;
}
