// The module body: submodules and their test functions, in the order of binding.

#include "array/learn_pybind11_tests.hpp"
#include "module/registration.hpp"

#include <core_shared/factory.hpp>

namespace py = pybind11;

void defineTestsModule(py::module_& module)
{
    ensureFactoryInitialized();

    py::module_ io = module.def_submodule("io");

    defineArrayTests(module);

    py::module_ node = module.def_submodule("node");

    py::module_ data = module.def_submodule("data");

    py::module_ navigation = module.def_submodule("navigation");

    py::module_ learn = module.def_submodule("learn_pybind11");
    learn.def("slicingReferences", &learn_pybind11_tests::slicingReferences);
    learn.def("pointerAccess", &learn_pybind11_tests::pointerAccess);
}
