// The submodules `array` and `array.factory`, in the order of binding: `array` is
// interrupted by the whole of `array.factory`.

#include "module/registration.hpp"
#include "module/typed_registration.hpp"

namespace py = pybind11;

void defineArrayTests(py::module_& module)
{
    py::module_ array = module.def_submodule("array");

    // construction, detection, contiguity and element types

    py::module_ factory = array.def_submodule("factory", "Array factory tests submodule");

    // conversions from C arrays, std::array and std::vector, one dimension after the other

    // text

    defineUniformFromCountTests(factory);

    // filled arrays

    // printing

    // element views, element references, data pointers, accessors, flat indices and text

    // comparison

    // assignment

    // arithmetic

    // assertions
}

void defineUniformFromCountTests(py::module_& factory)
{
    (void)factory;
}
