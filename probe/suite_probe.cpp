// Development module for the project's own tests: pieces of the module `tests` that no
// registered test function exposes, each run on a small fixture and reported to Python.

#include "module/carray2d.hpp"
#include "module/element_types.hpp"
#include "module/message_text.hpp"
#include "module/version_check.hpp"
#include "probe/array_access_probe.hpp"
#include "probe/array_probes.hpp"
#include "probe/conversion_probes.hpp"
#include "probe/factory_probes.hpp"
#include "probe/numpy_experiment_probe.hpp"
#include "probe/type_dispatch.hpp"

#include <core_shared/array.hpp>
#include <core_shared/io.hpp>
#include <core_shared/node.hpp>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <vector>

namespace py = pybind11;

namespace {

py::dict layoutOf(const Array& array)
{
    py::dict layout;
    layout["dimensions"] = array.dimensions();
    layout["size"] = array.size();
    layout["shape"] = array.shape();
    layout["strides"] = array.strides();
    return layout;
}

// Converts a block of rows x columns elements alternating 0 and 1, then writes 1 into the
// caller's first element, as a test that lends its memory does.
template <class T>
py::dict convertCArray2D(size_t rows, size_t columns, bool copy)
{
    // One element more than needed, so that even an empty block has an address to lend.
    const size_t count = rows * columns;
    const auto block = std::make_unique<T[]>(count + 1);
    for (size_t i = 0; i < count; ++i) {
        block[i] = static_cast<T>(i % 2);
    }
    Array array = arrayFromCArray2D<T>(block.get(), rows, columns, copy);
    block[0] = static_cast<T>(1);
    py::dict report = layoutOf(array);
    report["itemsize"] = sizeof(T);
    report["values"] = array.pyArray().attr("tolist")();
    report["base_is_none"] = array.pyArray().base().is_none();
    report["owns_data"] = (array.pyArray().flags() & py::detail::npy_api::NPY_ARRAY_OWNDATA_) != 0;
    report["writeable"] = array.pyArray().writeable();
    report["dtype_num"] = array.pyArray().dtype().num();
    return report;
}

py::object carray2d(const std::string& typeName, size_t rows, size_t columns, bool copy)
{
    return visitTypeNamed(AllTypes{}, typeName, [&](auto element) {
        return convertCArray2D<typename decltype(element)::type>(rows, columns, copy);
    });
}

// Assigns an Array over `source` to an Array over `target`, then drops the source Array,
// and reports what the target holds afterwards.
py::dict assignArray(const py::array& target, const py::array& source)
{
    Array assigned(target);
    {
        Array from(source);
        assigned = from;
    }
    py::dict report = layoutOf(assigned);
    report["array"] = assigned.pyArray();
    return report;
}

// Assigns an Array to itself and reports its NumPy array's reference count before and after.
py::tuple assignArrayToItself(const py::array& wrapped)
{
    Array array(wrapped);
    const Array& same = array;
    const auto before = array.pyArray().ref_count();
    array = same;
    const auto after = array.pyArray().ref_count();
    return py::make_tuple(before, after);
}

// The reference count of the NumPy array while one Array holds it, and while a handle
// returned by pyArray() lives as well.
py::tuple referenceCountsAroundPyArray(const py::array& wrapped)
{
    Array array(wrapped);
    const auto heldByArray = wrapped.ref_count();
    const py::array handle = array.pyArray();
    const auto withHandle = wrapped.ref_count();
    return py::make_tuple(heldByArray, withHandle, handle.is(wrapped));
}

// A node copied from a value, as test_addChildAsPointer makes it, then given a child of its
// own: whether the copy's navigation finds that child, with the value kept or already gone.
bool copiedNodeFindsItsOwnChild(bool keepValue)
{
    auto value = std::make_unique<Node>("b");
    const auto copy = std::make_shared<Node>(*value);
    if (!keepValue) {
        value.reset();
    }
    const auto child = std::make_shared<Node>("c");
    child->attachTo(copy);
    return copy->nav().childByName("c") == child;
}

// The tree a{b{d}} with a copy of b named e, which shares b's children, attached below d (a
// loop through d) or beside b (d in two places), written to `filename`.
void writeTreeWithCopiedNode(const std::string& filename, bool belowItsChild)
{
    const auto a = std::make_shared<Node>("a");
    const auto b = std::make_shared<Node>("b");
    const auto d = std::make_shared<Node>("d");
    b->attachTo(a);
    d->attachTo(b);
    const auto copy = std::make_shared<Node>(*b);
    copy->setName("e");
    copy->attachTo(belowItsChild ? d : a);
    // The loop would keep its nodes alive.
    try {
        io::write_node(filename, a);
    } catch (...) {
        copy->detach();
        throw;
    }
    copy->detach();
}

// The node's data as the library holds them, where Node.data() gives a text as str: the
// NumPy array, or None for no data.
py::object dataArrayOf(Node& node)
{
    const auto* array = dynamic_cast<const Array*>(&node.data());
    if (!array || array->isNone()) {
        return py::none();
    }
    return array->pyArray();
}

}  // namespace

PYBIND11_MODULE(suite_probe, module)
{
    module.def("interpreter_version_matches",
               [](const std::string& compiled, const std::string& runtime) {
                   return interpreterVersionMatches(compiled, runtime.c_str());
               });
    module.def("version_mismatch_message", [](const std::string& compiled, const std::string& runtime) {
        return versionMismatchMessage(compiled, runtime.c_str());
    });
    // Fails as a test does that puts the library's text into its message.
    module.def("fail_with_text", [](const py::bytes& text) { throw py::value_error("got " + messageText(text)); });
    module.def("carray2d", &carray2d, py::arg("type_name"), py::arg("rows"), py::arg("columns"), py::arg("copy"));
    module.def("assign_array", &assignArray);
    module.def("assign_array_to_itself", &assignArrayToItself);
    module.def("reference_counts_around_pyarray", &referenceCountsAroundPyArray);
    module.def("copied_node_finds_its_own_child", &copiedNodeFindsItsOwnChild, py::arg("keep_value"));
    module.def("data_array_of", &dataArrayOf, py::arg("node"));
    module.def("write_tree_with_copied_node", &writeTreeWithCopiedNode, py::arg("filename"), py::arg("below_its_child"));
    defineArrayAccessProbes(module);
    defineFactoryProbes(module);
    defineConversionProbes(module);
    defineArrayProbes(module);
    defineNumpyExperimentProbes(module);
}
