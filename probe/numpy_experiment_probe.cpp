#include "probe/numpy_experiment_probe.hpp"

#include "array/learn_pybind11_tests.hpp"

#include <pybind11/numpy.h>

#include <string>

namespace py = pybind11;

namespace {

// The checks write int values into element 0: the array must hold int32 elements, one
// dimension of at least one, and be writable. An ndarray subclass stays what it is, so that
// its own item lookup is the one the checks go through.
void checkIndexingCopies(py::array array)
{
    if (!py::array_t<int>::check_(array)) {
        throw py::type_error("the array holds " + py::repr(array.dtype()).cast<std::string>() + ", not int32");
    }
    if (array.ndim() != 1 || array.size() < 1 || !array.writeable()) {
        throw py::value_error("the array must be writable, of one dimension and not empty");
    }
    learn_pybind11_tests::requireIndexingCopiesElementZero(array);
}

}  // namespace

void defineNumpyExperimentProbes(py::module_& module)
{
    module.def("indexing_copies_element_zero", &checkIndexingCopies, py::arg("array"));
}
