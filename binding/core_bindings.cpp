// Python classes of the core library. Both are registered globally, so every pybind11
// module of the process that shares these internals (the module `tests` among them)
// converts Node and Array to and from these classes.

#include <core_shared/array.hpp>
#include <core_shared/factory.hpp>
#include <core_shared/io.hpp>
#include <core_shared/node.hpp>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// The library's own printed form, as one line without its line feed.
std::string printedForm(const Array& array)
{
    std::string form = array.getPrintString();
    if (!form.empty() && form.back() == '\n') {
        form.pop_back();
    }
    return form;
}

// The library keeps byte strides as size_t; Python gets them signed, as NumPy shows them, so
// that a view in reverse has negative ones.
std::vector<py::ssize_t> signedStridesOf(const Array& array)
{
    const std::vector<size_t> strides = array.strides();
    return std::vector<py::ssize_t>(strides.begin(), strides.end());
}

void defineArray(py::module_& module)
{
    py::class_<Array>(module, "Array")
        .def(py::init<>())
        .def(py::init<const std::string&>(), py::arg("text"))
        .def(py::init<const py::array&>(), py::arg("array"))
        .def("pyArray", &Array::pyArray)
        .def("size", &Array::size)
        .def("dimensions", &Array::dimensions)
        .def("shape", &Array::shape)
        .def("strides", &signedStridesOf)
        .def("isNone", &Array::isNone)
        .def("hasString", &Array::hasString)
        .def("isScalar", &Array::isScalar)
        .def("extractString", &Array::extractString)
        .def("getPrintString", &Array::getPrintString, py::arg("maxLength") = 80)
        .def("__str__", &printedForm);
}

// What a node holds, as Python sees it: None, the one text of a text array of one element, or
// else the NumPy array, several texts included.
py::object dataOf(Node& node)
{
    const auto* array = dynamic_cast<const Array*>(&node.data());
    if (!array || array->isNone()) {
        return py::none();
    }
    if (array->hasString() && array->size() == 1) {
        return py::str(array->extractString());
    }
    return array->pyArray();
}

void defineNode(py::module_& module)
{
    py::class_<Node, std::shared_ptr<Node>>(module, "Node")
        .def(py::init<const std::string&, const std::string&>(), py::arg("name") = "", py::arg("type") = "DataArray_t")
        .def("name", &Node::name)
        .def("type", &Node::type)
        .def("setName", &Node::setName, py::arg("name"))
        .def("setType", &Node::setType, py::arg("type"))
        .def("path", &Node::path)
        .def("parent", [](const Node& node) { return node.parent().lock(); })
        .def("children", &Node::children)
        .def("root", &Node::root)
        .def("level", &Node::level)
        .def("positionAmongSiblings", &Node::positionAmongSiblings)
        .def("addChild", &Node::addChild, py::arg("child"))
        .def("attachTo", &Node::attachTo, py::arg("parent"))
        .def("detach", &Node::detach)
        .def("noData", &Node::noData)
        .def("data", &dataOf)
        .def("setData", [](Node& node, const Array& data) { node.setData(data); }, py::arg("data"));

    // The tree files of the library, for trees built and examined from Python.
    module.def("write_tree", &io::write_node, py::arg("filename"), py::arg("root"));
    module.def("read_tree", &io::read, py::arg("filename"));
}

}  // namespace

PYBIND11_MODULE(core_bindings, module)
{
    ensureFactoryInitialized();
    defineArray(module);
    defineNode(module);
}
