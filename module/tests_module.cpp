// The module body: submodules and their test functions, in the order of binding.

#include "array/learn_pybind11_tests.hpp"
#include "module/registration.hpp"

#include "tree/navigation_search.hpp"
#include "tree/node_construction.hpp"
#include "tree/node_data.hpp"
#include "tree/node_detach.hpp"
#include "tree/node_from_python.hpp"
#include "tree/node_links.hpp"
#include "tree/node_printing.hpp"
#include "tree/tree_files.hpp"

#include <core_shared/factory.hpp>
#include <core_shared/node.hpp>

#include <memory>
#include <string>

namespace py = pybind11;

// The calls below run in this order, which is also the order in which the submodules appear as
// attributes of `module`: io, array (with array.factory made by defineArrayTests), node, data,
// navigation, learn_pybind11.
void defineTestsModule(py::module_& module)
{
    // Runs first, before any submodule exists, so it has finished by the time the import returns
    // and any test can be called from Python.
    ensureFactoryInitialized();

    py::module_ io = module.def_submodule("io");
    // Both io defaults are relative names, resolved against the process's working directory. They
    // differ, so running both tests with their defaults writes and reads two separate files; a
    // caller may pass another name by keyword.
    io.def("test_write_nodes", &io_tests::test_write_nodes, "test write a cgns file",
           py::arg("filename") = std::string("test.cgns"));
    io.def("test_read", &io_tests::test_read, "test read a cgns file", py::arg("tmp_filename") = std::string("test_read.cgns"));

    defineArrayTests(module);

    // The node tests, like those of data, navigation and learn_pybind11, are bound without
    // py::arg, so Python passes their arguments by position only. Bind each name once: a second
    // def under the same name adds a pybind11 overload instead of replacing the first.
    py::module_ node = module.def_submodule("node");
    node.def("test_init", &node_tests::test_init);
    node.def("test_name", &node_tests::test_name);
    node.def("test_setName", &node_tests::test_setName);
    node.def("test_type", &node_tests::test_type);
    node.def("test_setType", &node_tests::test_setType);
    node.def("test_binding_setNameAndTypeFromPython", &node_tests::test_binding_setNameAndTypeFromPython);
    node.def("test_noData", &node_tests::test_noData);
    node.def("test_children_empty", &node_tests::test_children_empty);
    node.def("test_parent_empty", &node_tests::test_parent_empty);
    node.def("test_root_itself", &node_tests::test_root_itself);
    node.def("test_level_0", &node_tests::test_level_0);
    node.def("test_positionAmongSiblings_null", &node_tests::test_positionAmongSiblings_null);
    node.def("test_getPath_itself", &node_tests::test_getPath_itself);
    node.def("test_attachTo", &node_tests::test_attachTo);
    node.def("test_attachTo_multiple_levels", &node_tests::test_attachTo_multiple_levels);
    node.def("test_addChild", &node_tests::test_addChild);
    node.def("test_addChildAsPointer", &node_tests::test_addChildAsPointer);
    node.def("test_detach_0", &node_tests::test_detach_0);
    node.def("test_detach_1", &node_tests::test_detach_1);
    node.def("test_detach_2", &node_tests::test_detach_2);
    node.def("test_detach_3", &node_tests::test_detach_3);
    node.def("test_delete_multiple_descendants", &node_tests::test_delete_multiple_descendants);
    node.def("test_getPath", &node_tests::test_getPath);
    node.def("test_root", &node_tests::test_root);
    node.def("test_level", &node_tests::test_level);
    node.def("test_printTree", &node_tests::test_printTree);
    node.def("test_children", &node_tests::test_children);
    // The function needs a node: None is refused before it runs, as other non-nodes are.
    node.def("test_binding_addChildrenFromPython", &node_tests::test_binding_addChildrenFromPython, py::arg().none(false));
    node.def("test_positionAmongSiblings", &node_tests::test_positionAmongSiblings);

    py::module_ data = module.def_submodule("data");
    data.def("hasString", &data_tests::hasString);
    data.def("isNone", &data_tests::isNone);
    data.def("isScalar", &data_tests::isScalar);
    data.def("expectedString", &data_tests::expectedString);

    py::module_ navigation = module.def_submodule("navigation");
    navigation.def("childByName", &navigation_tests::childByName);
    navigation.def("byName", &navigation_tests::byName);
    navigation.def("byNamePattern", &navigation_tests::byNamePattern);
    navigation.def("childByType", &navigation_tests::childByType);
    navigation.def("byType", &navigation_tests::byType);
    navigation.def("byTypePattern", &navigation_tests::byTypePattern);

    // Binds slicingReferences and pointerAccess only. requireIndexingCopiesElementZero, from the
    // same header, is reached through the probe module's indexing_copies_element_zero instead.
    py::module_ learn = module.def_submodule("learn_pybind11");
    learn.def("slicingReferences", &learn_pybind11_tests::slicingReferences);
    learn.def("pointerAccess", &learn_pybind11_tests::pointerAccess);
}
