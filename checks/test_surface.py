"""The registered surface of `tests`: names and their order, signatures, docstrings, the
binding layer's refusal of calls with the wrong number of arguments, and the keys of the
expected errors, each naming a call."""

import re

import pytest

import registered
import tests
from expected_surface import EXPECTED_SURFACE, FAMILIES, TABLE_NAMES
from suite_expectations import EXPECTED_ERRORS

ALL_FUNCTIONS = [
    pytest.param(submodule_name, name, function, id=f"{submodule_name} {name}")
    for submodule_name in registered.SUBMODULES
    for name, function in registered.functions_of(submodule_name)
]

NODE_TAKING = {"test_binding_setNameAndTypeFromPython", "test_binding_addChildrenFromPython"}
FILE_FUNCTIONS = {
    # name: (parameters, result, docstring)
    "test_write_nodes": ("filename: str = 'test.cgns'", "None", "test write a cgns file"),
    "test_read": ("tmp_filename: str = 'test_read.cgns'", "core_bindings.Node", "test read a cgns file"),
}
CONVERSION_FAMILIES = tuple(
    f"from_{source}_toArray{dimensions}D_"
    for dimensions in (1, 2, 3)
    for source in ("carray", "stdarray", "vector")
)


def expected_signature(submodule_name, name):
    """(parameters, result, docstring) of a registered function."""
    if submodule_name == "io":
        return FILE_FUNCTIONS[name]
    if submodule_name == "node" and name in NODE_TAKING:
        return "arg0: core_bindings.Node", "None", None
    if submodule_name == "array.factory" and name.startswith(CONVERSION_FAMILIES):
        return "arg0: bool", "None", None
    return "", "None", None


def surface_difference(submodule_name, bound, listed):
    """How the names a submodule binds differ from its table, naming the table to update; None
    when they do not."""
    if bound == listed:
        return None
    table = f"{TABLE_NAMES[submodule_name]} in runner/expected_surface.py"
    added = [name for name in bound if name not in listed]
    missing = [name for name in listed if name not in bound]
    found = [f"bound but not listed: {', '.join(added)}"] if added else []
    found += [f"listed but not bound: {', '.join(missing)}"] if missing else []
    if not found:
        index = next(i for i, (one, other) in enumerate(zip(bound, listed)) if one != other)
        found = [f"bound in another order: {bound[index]!r} at index {index}, where the table has {listed[index]!r}"]
    return (
        f"tests.{submodule_name} does not bind the names of {table} in its order ({'; '.join(found)}): "
        f"a registration was added, removed or moved, so update {table} to match, "
        "a typed family as one row family(base, type list)"
    )


CASE_IDS = [call.case_id for call in registered.calls()]
# A call's item as a node id (runner/test_suite.py::node::test_detach_4, the path left out or
# not), as a selection (node.test_detach_4) or as a case id without the copy flag, with the
# flag as pytest writes it or not.
_ITEM_NAME = re.compile(r"(?:.*::)?(?P<submodule>[\w.]+?)(?:::|\.| )(?P<name>\w+)(?:\[(?P<flag>copy=\w+)\])?")


def expectation_key_problem(key, case_ids):
    """Why a key of EXPECTED_ERRORS names no call, with the form it should have; None when it
    names one."""
    if key in case_ids:
        return None
    found = _ITEM_NAME.fullmatch(key)
    meant = []
    if found:
        start = f"{found['submodule']} {found['name']}"
        meant = [case_id for case_id in case_ids if case_id == start or case_id.startswith(start + " ")]
        if found["flag"]:
            meant = [case_id for case_id in meant if case_id == f"{start} {found['flag']}"]
    problem = (
        f"runner/suite_expectations.py: the key {key!r} names no call of the suite; a key is a call's "
        "case id, its submodule, name and copy flag (for a function that takes it) separated by spaces"
    )
    if meant:
        return problem + f", so write {' or '.join(repr(case_id) for case_id in meant)}"
    return problem + ", such as 'node test_detach_2' or 'array.factory from_carray_toArray1D_int32 copy=True'"


def test_each_expected_error_names_a_call():
    problems = [problem for key in EXPECTED_ERRORS if (problem := expectation_key_problem(key, CASE_IDS))]
    assert not problems, "\n".join(problems)


@pytest.mark.parametrize(
    ("key", "meant"),
    [
        pytest.param("runner/test_suite.py::node::test_detach_2", "'node test_detach_2'", id="a-node-id"),
        pytest.param(
            "runner/test_suite.py::array.factory::from_carray_toArray1D_int32[copy=True]",
            "'array.factory from_carray_toArray1D_int32 copy=True'", id="a-node-id-with-the-copy-flag",
        ),
        pytest.param("node.test_detach_2", "'node test_detach_2'", id="a-selection"),
        pytest.param(
            "array.factory.from_carray_toArray1D_int32",
            "'array.factory from_carray_toArray1D_int32 copy=True' or "
            "'array.factory from_carray_toArray1D_int32 copy=False'", id="a-selection-of-two-calls",
        ),
        pytest.param("node test_detach_99", None, id="no-such-function"),
        pytest.param(
            "array.factory from_carray_toArray1D_int32",
            "'array.factory from_carray_toArray1D_int32 copy=True' or "
            "'array.factory from_carray_toArray1D_int32 copy=False'", id="a-case-id-without-its-copy-flag",
        ),
    ],
)
def test_an_expected_error_under_another_key_names_the_case_id_to_write(key, meant):
    problem = expectation_key_problem(key, CASE_IDS)
    assert problem.startswith(f"runner/suite_expectations.py: the key {key!r} names no call of the suite; ")
    if meant:
        assert problem.endswith(f", so write {meant}")
    else:
        assert problem.endswith(", such as 'node test_detach_2' or 'array.factory from_carray_toArray1D_int32 copy=True'")


@pytest.mark.parametrize("submodule_name", registered.SUBMODULES)
def test_each_submodule_binds_its_names_in_the_order_of_the_registration_tables(submodule_name):
    names = tuple(name for name, _ in registered.functions_of(submodule_name))
    difference = surface_difference(submodule_name, names, EXPECTED_SURFACE[submodule_name])
    assert difference is None, difference


@pytest.mark.parametrize(
    ("bound", "says"),
    [
        pytest.param(("a", "new", "b", "c"), "bound but not listed: new)", id="added"),
        pytest.param(("a", "c"), "listed but not bound: b)", id="removed"),
        pytest.param(("a", "c", "b"), "bound in another order: 'c' at index 1, where the table has 'b')", id="moved"),
    ],
)
def test_a_surface_difference_names_the_table_to_update(bound, says):
    difference = surface_difference("node", bound, ("a", "b", "c"))
    assert says in difference
    assert "update NODE in runner/expected_surface.py" in difference


@pytest.mark.parametrize(
    ("submodule_name", "family"), [pytest.param(s, f, id=f[0].rsplit("_", 1)[0]) for s, f in FAMILIES]
)
def test_a_typed_family_is_bound_whole_as_one_run_in_suffix_order(submodule_name, family):
    names = [name for name, _ in registered.functions_of(submodule_name)]
    start = names.index(family[0])
    assert tuple(names[start : start + len(family)]) == family


def test_the_two_isNone_functions_are_distinct_and_both_pass():
    assert tests.data.isNone is not tests.array.isNone
    assert tests.data.isNone() is None and tests.array.isNone() is None


@pytest.mark.parametrize(("submodule_name", "name", "function"), ALL_FUNCTIONS)
def test_signature_and_docstring(submodule_name, name, function):
    parameters, result, docstring = expected_signature(submodule_name, name)
    assert function.__name__ == name
    bound = registered.signature_of(function)
    assert bound == (parameters, result), (
        f"tests.{submodule_name}.{name} is bound as ({bound[0]}) -> {bound[1]}, not ({parameters}) -> {result}: "
        "a function that takes an argument or returns a value has its signature in expected_signature "
        "(checks/test_surface.py)"
    )
    assert registered.docstring_of(function) == docstring


@pytest.mark.parametrize(("submodule_name", "name", "function"), ALL_FUNCTIONS)
def test_a_call_with_one_argument_too_many_or_too_few_is_refused(submodule_name, name, function):
    parameters, _, _ = expected_signature(submodule_name, name)
    with pytest.raises(TypeError, match="incompatible function arguments"):
        function(True, True) if parameters else function(True)
    if parameters.startswith("arg0"):
        with pytest.raises(TypeError, match="incompatible function arguments"):
            function()
