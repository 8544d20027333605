/*
 * Each probe first resolves names from Python: check names through lookUp on a fixed map, and
 * element types through visitTypeNamed. It then runs one factory_tests check or one library
 * factory. The check probes return None and report only by raising. vectorToArray returns a dict
 * of the made array's dtype number, shape and nested values, and the two range probes return the
 * NumPy array of the Array the library builds. The type lists differ: all types for the vector
 * conversions, numeric types for filled arrays, step ranges and the factories, and floating-point
 * types only for half steps.
 */
#include "probe/factory_probes.hpp"

#include "factory/filled_arrays.hpp"
#include "factory/range_tests.hpp"
#include "factory/vector_conversion.hpp"
#include "module/element_types.hpp"
#include "module/typed_registration.hpp"
#include "probe/type_dispatch.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <map>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

template <class Entry>
const Entry& lookUp(const std::map<std::string, Entry>& entries, const std::string& name)
{
    // An unknown name raises value_error naming it. Callers look up before dispatching on the
    // type, so a bad check name is reported even when the type name is bad too.
    const auto found = entries.find(name);
    if (found == entries.end()) {
        throw py::value_error("no check named '" + name + "'");
    }
    return found->second;
}

// Converts a source given as nested lists, of `Depth` levels, with the std::vector
// conversion of that depth, and reports the array it makes.
template <size_t Depth, class T>
struct NestedVector {
    using type = std::vector<typename NestedVector<Depth - 1, T>::type>;
};
// Depth 0 ends the recursion: NestedVector<2, float> is std::vector<std::vector<float>>.
template <class T>
struct NestedVector<0, T> {
    using type = T;
};

template <size_t Depth>
py::dict vectorToArray(const std::string& typeName, const py::object& values, bool copy)
{
    return visitTypeNamed(AllTypes{}, typeName, [&](auto element) -> py::object {
        using T = typename decltype(element)::type;
        // A source whose nesting does not match Depth, such as a flat list for vector2d_to_array,
        // makes this cast raise before any array is made.
        auto source = values.cast<typename NestedVector<Depth, T>::type>();
        Array array = factory_tests::arrayFromVector(source, copy);
        py::dict report;
        // dtype().num() reports NumPy's type number, so Python can compare it with
        // numpy.dtype(...).num instead of with a name.
        report["dtype_num"] = array.pyArray().dtype().num();
        report["shape"] = array.shape();
        report["values"] = array.pyArray().attr("tolist")();
        return report;
    });
}

void filledArrayCheck(const std::string& family, const std::string& typeName, const py::array& array)
{
    // Built once, on the first call. It holds pointers to the factory_tests objects, which are
    // dereferenced after lookUp.
    static const std::map<std::string, const factory_tests::FilledArray*> families = {
        {"zeros_c_order", &factory_tests::zerosInCOrder}, {"zeros_f_order", &factory_tests::zerosInFOrder},
        {"ones_c_order", &factory_tests::onesInCOrder},   {"ones_f_order", &factory_tests::onesInFOrder},
        {"full_c_order", &factory_tests::fullInCOrder},   {"full_f_order", &factory_tests::fullInFOrder},
        {"empty_c_order", &factory_tests::emptyInCOrder}, {"empty_f_order", &factory_tests::emptyInFOrder},
    };
    const factory_tests::FilledArray& expected = *lookUp(families, family);
    visitTypeNamed(NumericTypes{}, typeName, [&](auto element) {
        Array checked(array);
        factory_tests::requireFilledArray<typename decltype(element)::type>(checked, expected);
        return py::none();
    });
}

void stepRangeCheck(const std::string& test, const std::string& typeName, const py::array& array)
{
    // Keys are the test names, with the uniformFromCount_ prefix of the bound range tests.
    static const std::map<std::string, const factory_tests::StepRange*> stepRanges = {
        {"uniformFromCount_positive_step", &factory_tests::positiveStep},
        {"uniformFromCount_negative_step", &factory_tests::negativeStep},
    };
    const factory_tests::StepRange& expected = *lookUp(stepRanges, test);
    visitTypeNamed(NumericTypes{}, typeName, [&](auto element) {
        Array checked(array);
        factory_tests::requireStepRange<typename decltype(element)::type>(checked, expected);
        return py::none();
    });
}

void halfStepsCheck(const std::string& typeName, const py::array& array)
{
    visitTypeNamed(FloatingPointTypes{}, typeName, [&](auto element) {
        Array checked(array);
        factory_tests::requireHalfSteps<typename decltype(element)::type>(checked);
        return py::none();
    });
}

// Bounds and step come from Python as double whatever the element type; the name only picks the
// uniformFromStep instance.
py::object uniformFromStep(const std::string& typeName, double start, double stop, double step)
{
    return visitTypeNamed(NumericTypes{}, typeName, [&](auto element) -> py::object {
        return arrayfactory::uniformFromStep<typename decltype(element)::type>(start, stop, step).pyArray();
    });
}

// count is size_t, so pybind11 refuses a negative Python int before the probe runs.
py::object uniformFromCount(const std::string& typeName, double start, double stop, size_t count, bool endpoint)
{
    return visitTypeNamed(NumericTypes{}, typeName, [&](auto element) -> py::object {
        return arrayfactory::uniformFromCount<typename decltype(element)::type>(start, stop, count, endpoint).pyArray();
    });
}

}  // namespace

void defineFactoryProbes(py::module_& module)
{
    // Depth is a template argument, so each depth is a separate instance bound under its own name.
    module.def("vector1d_to_array", &vectorToArray<1>, py::arg("type_name"), py::arg("values"), py::arg("copy"));
    module.def("vector2d_to_array", &vectorToArray<2>, py::arg("type_name"), py::arg("values"), py::arg("copy"));
    module.def("vector3d_to_array", &vectorToArray<3>, py::arg("type_name"), py::arg("values"), py::arg("copy"));
    module.def("filled_array_check", &filledArrayCheck, py::arg("family"), py::arg("type_name"), py::arg("array"));
    module.def("step_range_check", &stepRangeCheck, py::arg("test"), py::arg("type_name"), py::arg("array"));
    module.def("half_steps_check", &halfStepsCheck, py::arg("type_name"), py::arg("array"));
    module.def("uniform_from_step", &uniformFromStep, py::arg("type_name"), py::arg("start"), py::arg("stop"),
               py::arg("step"));
    module.def("uniform_from_count", &uniformFromCount, py::arg("type_name"), py::arg("start"), py::arg("stop"),
               py::arg("count"), py::arg("endpoint"));
}
