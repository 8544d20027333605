#include "probe/conversion_probes.hpp"

#include "factory/conversion_protocol.hpp"
#include "module/element_types.hpp"
#include "probe/type_dispatch.hpp"

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>

#include <cstddef>
#include <string>

namespace py = pybind11;

namespace {

// `count` elements in the source, whose first element now holds `written`. As in the tests,
// the count is checked before the first element is read.
void sharingCheck(const std::string& typeName, const py::array& array, size_t count, const py::object& written,
                  bool copy)
{
    if (count == 0) {
        throw py::value_error("a source has at least one element");
    }
    visitTypeNamed(AllTypes{}, typeName, [&](auto element) {
        using T = typename decltype(element)::type;
        Array checked(array);
        factory_tests::requireCount(checked, count);
        factory_tests::requireSharingAsAsked(factory_tests::seesSourceWrite<T>(checked, written.cast<T>()), copy);
        return py::none();
    });
}

}  // namespace

void defineConversionProbes(py::module_& module)
{
    module.def("sharing_check", &sharingCheck, py::arg("type_name"), py::arg("array"), py::arg("count"),
               py::arg("written"), py::arg("copy"));
}
