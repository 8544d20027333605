"""From a registered name to its C++ source: every registered function is found as one C++
function with one definition, a typed family's member as the template's instance for its
element type."""

import pytest

import registered
from cpp_sources import ROOT, cpp_function


def test_every_registered_function_has_one_definition_at_the_line_that_names_it():
    problems = []
    for submodule in registered.SUBMODULES:
        for name, _ in registered.functions_of(submodule):
            cpp = cpp_function(submodule, name)
            if cpp is None or cpp.path is None:
                problems.append(f"{submodule} {name}: {cpp}")
                continue
            unqualified = cpp.name.split("<", 1)[0].rsplit("::", 1)[-1]
            if f" {unqualified}(" not in cpp.path.read_text().splitlines()[cpp.line - 1]:
                problems.append(f"{submodule} {name}: line {cpp.line} of {cpp.path} is no head of {unqualified}")
    assert problems == []


@pytest.mark.parametrize(
    ("submodule", "name", "cpp_name", "source"),
    [
        ("array.factory", "zeros_c_order_float", "factory_tests::zeros_c_order<float>", "factory/filled_arrays.cpp"),
        ("array.factory", "from_vector_toArray3D_uint16", "factory_tests::from_vector_toArray3D<unsigned short>",
         "factory/vector_conversions.cpp"),
        ("array", "isScalar_int8", "array_tests::isScalar<signed char>", "array/scalar_tests.cpp"),
        # A plain function of the same name, in another submodule and namespace.
        ("data", "isScalar", "data_tests::isScalar", "tree/node_data.cpp"),
        ("array", "isNone", "array_tests::isNone", "array/construction_tests.cpp"),
        ("io", "test_read", "io_tests::test_read", "tree/tree_files.cpp"),
        ("learn_pybind11", "pointerAccess", "learn_pybind11_tests::pointerAccess", "array/learn_pybind11_tests.cpp"),
    ],
)
def test_a_registered_name_is_its_cpp_function(submodule, name, cpp_name, source):
    cpp = cpp_function(submodule, name)
    assert (cpp.name, cpp.path) == (cpp_name, ROOT / source)


def test_a_name_that_is_not_registered_has_no_cpp_function():
    assert cpp_function("array", "zeros_c_order_float") is None
