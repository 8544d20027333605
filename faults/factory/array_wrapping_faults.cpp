// Faults of Array(const pybind11::array&), which makes every Array over a NumPy array, the
// conversions' copies and views among them.
//
// The constructor is replaced by its mangled name, as a function taking the object first:
// a C++ definition of the constructor would have to build the object itself rather than
// leave that to the library's. So this file does not see the class, only the NumPy array.

#include "faults/factory/replaced.hpp"
#include "faults/planted.hpp"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace {

constexpr const char* constructorSymbol = "_ZN5ArrayC1ERKN8pybind115arrayE";

// A NumPy array over memory that nothing owns: what a test makes over its own memory.
bool viewsMemoryNobodyOwns(const pybind11::array& array)
{
    const pybind11::object base = array.base();
    return !array.owndata() && (!base || base.is_none());
}

bool holds(const pybind11::array& array, const pybind11::dtype& type) { return array.dtype().equal(type); }

// The array the faulty constructor wraps instead of `array`, or `array` itself.
pybind11::array wrappedInstead(const pybind11::array& array)
{
    if (!array) {
        return array;
    }
    if (viewsMemoryNobodyOwns(array) && planted::is("array_copies_memory_it_does_not_own")) {
        return array.attr("copy")();
    }
    if (viewsMemoryNobodyOwns(array) && holds(array, pybind11::dtype::of<float>())
        && planted::is("array_stores_float_views_as_double")) {
        return array.attr("astype")("float64");
    }
    if (holds(array, pybind11::dtype::of<unsigned short>()) && array.ndim() >= 1 && array.shape(0) >= 1
        && planted::is("array_adds_a_row_to_uint16_arrays")) {
        const pybind11::module_ numpy = pybind11::module_::import("numpy");
        const pybind11::object firstRow = array[pybind11::slice(0, 1, 1)];
        return numpy.attr("concatenate")(pybind11::make_tuple(array, numpy.attr("zeros_like")(firstRow)));
    }
    return array;
}

}  // namespace

__attribute__((visibility("default"))) void constructArrayFromNumpy(void* self, const pybind11::array& array) __asm__(
    "_ZN5ArrayC1ERKN8pybind115arrayE");

void constructArrayFromNumpy(void* self, const pybind11::array& array)
{
    static const auto library = planted::library<void (*)(void*, const pybind11::array&)>(constructorSymbol);
    static const void* const libraryObject = planted::objectOf(reinterpret_cast<const void*>(library));
    // The library's own calls reach this replacement only while they go through the dynamic
    // linker: the faults strike where the suite calls the constructor, and the factories that
    // the suite calls wrap their arrays again (filled_array_faults.cpp).
    if (planted::objectOf(__builtin_return_address(0)) == libraryObject) {
        library(self, array);
        return;
    }
    library(self, wrappedInstead(array));
}
