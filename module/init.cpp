// The init function of the extension module `tests`.

#include "module/registration.hpp"
#include "module/version_check.hpp"

#include <exception>

namespace {

PyModuleDef testsModuleDefinition;

const std::string compiledPythonVersion = PYBIND11_TOSTRING(PY_MAJOR_VERSION) "." PYBIND11_TOSTRING(PY_MINOR_VERSION);

}  // namespace

extern "C" PYBIND11_EXPORT PyObject* PyInit_tests()
{
    const char* runtimeVersion = Py_GetVersion();
    if (!interpreterVersionMatches(compiledPythonVersion, runtimeVersion)) {
        PyErr_SetString(PyExc_ImportError, versionMismatchMessage(compiledPythonVersion, runtimeVersion).c_str());
        return nullptr;
    }

    // Joining the shared internals and creating the module object can fail too; the import
    // then fails with the error that stopped it.
    pybind11::module_ module;
    try {
        pybind11::detail::get_internals();
        module = pybind11::module_::create_extension_module("tests", nullptr, &testsModuleDefinition);
    } catch (pybind11::error_already_set& error) {
        error.restore();
        return nullptr;
    } catch (const std::exception& error) {
        pybind11::set_error(PyExc_ImportError, error.what());
        return nullptr;
    }

    try {
        defineTestsModule(module);
        return module.ptr();
    } catch (pybind11::error_already_set& error) {
        pybind11::raise_from(error, PyExc_ImportError, "initialization failed");
        return nullptr;
    } catch (const std::exception& error) {
        pybind11::set_error(PyExc_ImportError, error.what());
        return nullptr;
    }
}
