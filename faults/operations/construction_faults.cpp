// Faults of the constructor that wraps a NumPy array.

#include "faults/operations/replaced.hpp"
#include "faults/planted.hpp"

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>

namespace {

bool overMemoryNobodyOwns(const pybind11::array& array)
{
    return array && array.base().is_none() && (array.flags() & pybind11::detail::npy_api::NPY_ARRAY_OWNDATA_) == 0;
}

}  // namespace

// Array::Array(const pybind11::array&), the complete-object constructor, defined under its
// own symbol so that it can forward to the library's on the same object.
extern "C" __attribute__((visibility("default"))) void plantedArrayOverNumpyArray(Array* self,
                                                                                   const pybind11::array& array)
    __asm__("_ZN5ArrayC1ERKN8pybind115arrayE");

void plantedArrayOverNumpyArray(Array* self, const pybind11::array& array)
{
    static const auto wrap =
        planted::library<void (*)(Array*, const pybind11::array&)>("_ZN5ArrayC1ERKN8pybind115arrayE");
    static const auto none = planted::library<void (*)(Array*)>("_ZN5ArrayC1Ev");
    if (overMemoryNobodyOwns(array) && planted::is("lent_memory_wrapped_as_none")) {
        none(self);
        return;
    }
    wrap(self, array);
}
