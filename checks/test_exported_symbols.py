"""The dynamic symbol table of the module `tests`: it exports its init function and the
fourteen instances of Array::Assertions that it compiles, and no other symbol of its own; and
the build's check that it leaves no test function undefined."""

import os
import subprocess

import pytest

import tests
from suite_paths import ROOT

TIME_BOUND_SECONDS = 60

ASSERTION_INSTANCES = [
    f"void Array::Assertions::haveDataOfType<{type_name}>() const"
    for type_name in (
        "bool", "float", "double", "signed char", "short", "int", "long",
        "unsigned char", "unsigned short", "unsigned int", "unsigned long",
    )
] + [
    "void Array::Assertions::haveSameSizeAs<std::vector<float, std::allocator<float> > >"
    "(std::vector<float, std::allocator<float> > const&) const",
    "void Array::Assertions::haveSameSizeAs<Array>(Array const&) const",
    "void Array::Assertions::haveSameSizeAs<pybind11::array_t<int, 16> >(pybind11::array_t<int, 16> const&) const",
]


def _defined_dynamic_symbols(path):
    """{demangled name: (type, binding, visibility)} of the symbols that the file defines."""
    table = subprocess.run(["readelf", "--dyn-syms", "--wide", path], capture_output=True, text=True, check=True).stdout
    rows = []
    for line in table.splitlines():
        fields = line.split(None, 7)
        # Num: Value Size Type Bind Vis Ndx Name
        if len(fields) == 8 and fields[0].rstrip(":").isdigit() and fields[6] != "UND":
            rows.append(fields)
    names = subprocess.run(
        ["c++filt"], input="\n".join(row[7] for row in rows), capture_output=True, text=True, check=True
    ).stdout.splitlines()
    return {name: (row[3], row[4], row[5]) for name, row in zip(names, rows)}


@pytest.fixture(scope="module")
def exported():
    return _defined_dynamic_symbols(tests.__file__)


def test_the_module_exports_its_init_function_and_the_assertion_instances_only(exported):
    assert sorted(exported) == sorted(["PyInit_tests"] + ASSERTION_INSTANCES)


@pytest.mark.parametrize("name", ["PyInit_tests"] + ASSERTION_INSTANCES)
def test_each_export_is_a_global_function_of_default_visibility(exported, name):
    symbol_type, binding, visibility = exported[name]
    # Template instances are weak definitions: global, and merged with any other copy.
    assert (symbol_type, visibility) == ("FUNC", "DEFAULT")
    assert binding in ("GLOBAL", "WEAK")


# A shared object that calls a function of `namespace` it does not define, as the module does
# when a typed family lacks its INSTANTIATE_TEST_FAMILY line.
CALLER = """namespace {namespace} {{ template <class T> void family(); void plain(); }}
void caller() {{ {namespace}::{called}; }}
"""


@pytest.mark.parametrize(
    ("namespace", "called", "message"),
    [
        pytest.param(
            "demo_tests", "family<signed char>()",
            "tests module: no definition of demo_tests::family<signed char>(): a typed family needs "
            "INSTANTIATE_TEST_FAMILY(<types>, family, ...) after its definition",
            id="a-typed-family-member",
        ),
        pytest.param(
            "demo_tests", "plain()",
            "tests module: no definition of demo_tests::plain(): "
            "a registered function needs its definition in its topic's source",
            id="a-plain-function",
        ),
        pytest.param("demo", "family<int>()", None, id="outside-the-test-namespaces"),
    ],
)
def test_the_build_fails_on_an_undefined_test_function_and_removes_the_module(tmp_path, namespace, called, message):
    # The compiler and tools run without the sanitizer runtime that the checks may preload.
    environment = {name: value for name, value in os.environ.items() if name != "LD_PRELOAD"}
    source, module = tmp_path / "caller.cpp", tmp_path / "caller.so"
    source.write_text(CALLER.format(namespace=namespace, called=called))
    subprocess.run(
        ["g++", "-shared", "-fPIC", "-o", module, source], check=True, env=environment, timeout=TIME_BOUND_SECONDS
    )
    checked = subprocess.run(
        ["cmake", f"-DMODULE={module}", "-DNM=nm", "-P", ROOT / "cmake" / "check_test_definitions.cmake"],
        capture_output=True, text=True, env=environment, timeout=TIME_BOUND_SECONDS,
    )
    if message is None:
        assert checked.returncode == 0 and module.exists(), checked.stderr
    else:
        assert checked.returncode != 0 and not module.exists()
        assert f"\n   {message}\n" in checked.stderr
