"""The main job as scripts/run-suite runs it, in a child pytest process started where the
caller stands: each way of choosing runs exactly its items, by name, node id or C++ source, and
--deselect takes each form that chooses; relative paths are the caller's; --dist loadfile keeps a
C++ source's items on one worker; and a failing item reports its call, its C++ function and
definition, and its exception."""

import collections
import os
import re
import xml.etree.ElementTree as ElementTree

import pytest

import cpp_sources
import registered
from child_process import run_python
from main_job_child import TIME_BOUND_SECONDS, main_job, node_id
from planted.catalog import plantable
from suite_paths import ROOT

CASE_IDS = [call.case_id for call in registered.calls()]


def listed(arguments, cwd):
    output, problem = main_job(["--collect-only", "-q", *arguments], cwd)
    assert problem is None, problem
    return [line for line in output.splitlines() if line.startswith("runner/")]


def folder(where, tmp_path):
    """Where a child starts: the clone's folder, its runner/, or a folder outside it."""
    return {"clone": ROOT, "runner": ROOT / "runner", "elsewhere": tmp_path}[where]


def from_there(arguments, cwd):
    """The arguments with {clone} made the clone's path as seen from cwd (its real path, which
    the child's is, and from which ".." leads)."""
    return [argument.format(clone=os.path.relpath(ROOT, cwd.resolve())) for argument in arguments]


def defined_in(source, submodule=None):
    """The case ids of the items whose C++ definition is in `source` (of one submodule)."""
    return [call.case_id for call in registered.calls() if submodule in (None, call.submodule)
            and cpp_sources.cpp_function(call.submodule, call.name).path == ROOT / source]


def without(case_ids, *removed):
    return [case_id for case_id in case_ids if case_id not in {case for cases in removed for case in cases}]


def named(submodule=None, name=None, starting=None):
    """The case ids of a submodule, a name, or names that start so."""
    chosen = []
    for case_id in CASE_IDS:
        its_submodule, its_name = case_id.split(" ")[:2]
        if (submodule in (None, its_submodule) and name in (None, its_name)
                and (starting is None or its_name.startswith(starting))):
            chosen.append(case_id)
    return chosen


DETACH = "tree/node_detach.cpp"
# A conversion function of the copy flag, defined in a source of such functions alone.
CONVERSION = ("factory/carray_conversions.cpp", "array.factory", "from_carray_toArray1D_int32")


@pytest.mark.parametrize(
    ("arguments", "where", "chosen"),
    [
        pytest.param([], "elsewhere", CASE_IDS, id="nothing-chosen-is-the-whole-suite"),
        pytest.param(["--select", "array.factory"], "elsewhere", named("array.factory"), id="a-submodule"),
        pytest.param(["--select", "array"], "elsewhere", named("array"), id="a-submodule-without-the-one-below-it"),
        pytest.param(["--select", "node.test_detach_2"], "elsewhere", ["node test_detach_2"], id="a-function"),
        pytest.param(
            ["--select", "isNone"], "elsewhere", ["array isNone", "data isNone"], id="a-name-in-each-submodule",
        ),
        pytest.param(["--select", "zeros_c_order_*"], "elsewhere", named(starting="zeros_c_order_"), id="a-family"),
        pytest.param(
            ["--select", "array.factory.from_vector_toArray2D_*"], "elsewhere",
            named("array.factory", starting="from_vector_toArray2D_"), id="a-family-with-the-copy-flag",
        ),
        pytest.param(
            ["--select", "data", "--select", "learn_pybind11.pointerAccess"], "elsewhere",
            [*named("data"), "learn_pybind11 pointerAccess"], id="two-choices",
        ),
        pytest.param(
            ["runner/test_suite.py::array.factory::from_carray_toArray1D_int32[copy=False]"], "elsewhere",
            ["array.factory from_carray_toArray1D_int32 copy=False"], id="a-node-id",
        ),
        pytest.param(
            ["runner/test_suite.py::array.factory::from_carray_toArray1D_int32"], "elsewhere",
            named("array.factory", "from_carray_toArray1D_int32"), id="a-node-id-without-its-parameter",
        ),
        pytest.param(["test_suite.py::node"], "runner", named("node"), id="a-node-id-from-where-the-caller-stands"),
        pytest.param(
            ["-k", "node and test_detach"], "elsewhere", named("node", starting="test_detach_"), id="pytest's-k",
        ),
        pytest.param([DETACH], "clone", defined_in(DETACH), id="a-cpp-source"),
        pytest.param(
            ["{clone}/" + DETACH], "elsewhere", defined_in(DETACH), id="a-cpp-source-from-where-the-caller-stands",
        ),
        # As an editor or a dashboard writes it, from the clone's root, wherever the caller stands.
        pytest.param([DETACH], "elsewhere", defined_in(DETACH), id="a-cpp-source-from-the-rootdir"),
        pytest.param([f"{DETACH}::node"], "clone", defined_in(DETACH, "node"), id="a-cpp-source-and-submodule"),
        pytest.param([f"{DETACH}::node::test_detach_2"], "elsewhere", ["node test_detach_2"], id="a-cpp-node-id"),
        pytest.param(
            ["::".join(CONVERSION) + "[copy=False]", f"{ROOT}/tree/node_printing.cpp"], "clone",
            [" ".join(CONVERSION[1:]) + " copy=False", *defined_in("tree/node_printing.cpp")],
            id="a-cpp-node-id-with-its-parameter-and-an-absolute-source",
        ),
        # pytest's own --deselect takes a prefix of node ids.
        pytest.param(
            ["--select", "node", "--deselect", "runner/test_suite.py::node::test_detach_2"], "elsewhere",
            without(named("node"), ["node test_detach_2"]), id="deselect-a-node-id",
        ),
        pytest.param(
            ["--select", "node", "--select", "data", "--deselect", "test_suite.py::node"], "runner", named("data"),
            id="deselect-a-node-id-from-where-the-caller-stands",
        ),
        pytest.param(
            ["--select", "node", "--deselect", f"{DETACH}::node::test_detach_2", "--deselect",
             f"{ROOT}/tree/node_links.cpp::node", "--deselect", "{clone}/tree/node_printing.cpp"], "elsewhere",
            without(named("node"), ["node test_detach_2"], defined_in("tree/node_links.cpp"),
                    defined_in("tree/node_printing.cpp")),
            id="deselect-each-cpp-form",
        ),
    ],
)
def test_each_way_of_choosing_runs_exactly_its_items(arguments, where, chosen, tmp_path):
    assert chosen
    cwd = folder(where, tmp_path)
    assert listed(from_there(arguments, cwd), cwd) == [node_id(case) for case in chosen]


@pytest.mark.parametrize(
    ("arguments", "where", "message"),
    [
        pytest.param(
            ["--select", "node", "runner/test_suite.py::data"], "clone",
            "--select node: the items of the given paths or node ids (runner/test_suite.py::data) do not include it",
            id="a-name-outside-the-given-node-id",
        ),
        pytest.param(["--planted-fault", ""], "clone", "--planted-fault '': name a fault (--planted-faults lists them)",
                     id="no-fault"),
        pytest.param(
            ["--planted-fault", "detach_does_nothing", "--planted-fault", "roots_are_missing"], "clone",
            "--planted-fault given 2 times ('detach_does_nothing', 'roots_are_missing'): one fault at a time",
            id="two-faults",
        ),
        pytest.param(
            ["--call-timeout", "0"], "clone", "argument --call-timeout: a number of seconds above 0, not '0'",
            id="no-time-at-all",
        ),
        pytest.param(
            [f"{DETACH}::array::constructorEmpty"], "clone",
            f"{DETACH}::array::constructorEmpty: array.constructorEmpty is defined in array/construction_tests.cpp, "
            f"not in {DETACH}", id="a-cpp-node-id-of-an-item-defined-elsewhere",
        ),
        pytest.param(
            ["{clone}/tree/node_detach.hpp::node::test_detach_2"], "elsewhere",
            "{clone}/tree/node_detach.hpp::node::test_detach_2: node.test_detach_2 is defined in "
            "{clone}/tree/node_detach.cpp, not in {clone}/tree/node_detach.hpp",
            id="a-cpp-node-id-of-the-header-from-where-the-caller-stands",
        ),
        pytest.param(
            ["module/tests_module.cpp"], "clone",
            "module/tests_module.cpp: the file defines none of the functions that tests registers, "
            "which are the suite's items",
            id="a-cpp-source-that-defines-no-item",
        ),
        pytest.param(
            [f"{DETACH}::data"], "clone", f"{DETACH}::data: the file defines no function of data, only of node",
            id="a-cpp-source-and-a-submodule-it-defines-nothing-of",
        ),
        pytest.param(
            [f"{DETACH}::node::test_detach_2[copy=True]"], "clone",
            f"{DETACH}::node::test_detach_2[copy=True]: tests.node has no item test_detach_2[copy=True]",
            id="no-such-item",
        ),
        pytest.param(
            ["--select", "node", "--deselect", "tree/node_detach.hpp"], "elsewhere",
            "--deselect tree/node_detach.hpp: the file defines none of the functions that tests registers",
            id="deselect-what-chooses-nothing",
        ),
    ],
)
def test_what_would_choose_or_plant_nothing_is_an_error_that_says_so(arguments, where, message, tmp_path):
    # -q here is run-suite's -qq, which lists node ids: a script reading them gets none.
    cwd = folder(where, tmp_path)
    output, problem = main_job(["--collect-only", "-q", *from_there(arguments, cwd)], cwd)
    assert "exit status 4" in problem
    assert from_there([message], cwd)[0] in problem
    assert "::" not in output, output
    # Every file named exists.
    assert "not found" not in problem, problem


def test_a_name_that_no_function_has_is_an_error_that_lists_the_closest_registered_names():
    _, problem = main_job(["--collect-only", "-q", "--select", "node.test_detach_9"], ROOT)
    assert "exit status 4" in problem
    hint = re.search(r"--select node\.test_detach_9: no registered function has that name \(did you mean (.+)\?\)$",
                     problem, re.MULTILINE)
    assert hint, problem
    # The closest are the other detach tests, however many the suite has.
    detach = {f"node.{call.name}" for call in registered.calls_of("node") if call.name.startswith("test_detach_")}
    names = hint[1].split(" or ")
    assert len(names) == min(3, len(detach)) and set(names) <= detach, problem


def test_relative_paths_are_the_callers(tmp_path):
    _, problem = main_job(["--select", "node.test_detach_2", "--junitxml=rel.xml"], tmp_path)
    assert problem is None, problem
    cases = ElementTree.parse(tmp_path / "rel.xml").getroot().iter("testcase")
    assert [case.get("name") for case in cases] == ["test_detach_2"]
    assert not (ROOT / "rel.xml").exists()


def test_last_failed_runs_just_the_items_that_failed(tmp_path):
    fault = "zeros_returns_five_elements"
    _, problem = main_job(["--planted-fault", fault, "--select", "array.factory"], ROOT, cache=tmp_path)
    assert "exit status 1" in problem
    failed = sorted(plantable(fault).fails)
    output, problem = main_job(["-v", "--lf"], ROOT, cache=tmp_path)
    assert problem is None, problem
    ran = sorted(re.findall(r"^(runner/test_suite.py::\S+) PASSED", output, re.MULTILINE))
    assert ran == sorted(node_id(case) for case in failed)


def test_pytest_xdists_loadfile_keeps_each_cpp_sources_items_on_one_worker_and_spreads_the_sources():
    # node's items come from several sources: grouped by the file of their node id, or by their
    # submodule, they would all run on one worker.
    output, problem = main_job(["-v", "--dist=loadfile", "--select=node"], ROOT, workers=2)
    assert problem is None, problem
    ran = {nodeid: worker for worker, nodeid in re.findall(r"^\[(gw\d+)\] .* PASSED (\S+) *$", output, re.MULTILINE)}
    chosen = named("node")
    assert sorted(ran) == sorted(node_id(case) for case in chosen), output
    workers_of = collections.defaultdict(set)
    for case in chosen:
        submodule, name = case.split(" ")[:2]
        workers_of[cpp_sources.cpp_function(submodule, name).path].add(ran[node_id(case)])
    assert {source: sorted(them) for source, them in workers_of.items() if len(them) > 1} == {}
    assert set(ran.values()) == {"gw0", "gw1"}, output


def fault_row(fault_name, case_id):
    """The class, message and printed text that the planted-fault table expects of the call."""
    expected = plantable(fault_name).fails[case_id]
    error, printed = (expected.error, expected.text) if hasattr(expected, "error") else (expected, "")
    return f"{type(error).__name__}: {error}", printed


def line_of(path, text):
    return (ROOT / path).read_text().splitlines().index(text) + 1


@pytest.mark.parametrize(
    ("fault", "case_id", "called", "cpp", "definition"),
    [
        pytest.param(
            "zeros_returns_five_elements", "array.factory zeros_c_order_float",
            "tests.array.factory.zeros_c_order_float()", "factory_tests::zeros_c_order<float>",
            ("factory/filled_arrays.cpp", "void zeros_c_order()"), id="a-typed-family-member",
        ),
        pytest.param(
            "array_copies_memory_it_does_not_own", "array.factory from_carray_toArray2D_float copy=False",
            "tests.array.factory.from_carray_toArray2D_float(False)", "factory_tests::from_carray_toArray2D<float>",
            ("factory/carray_conversions.cpp", "void from_carray_toArray2D(bool copy)"), id="a-call-that-prints-first",
        ),
        pytest.param(
            "children_stop_after_two", "node test_detach_2", "tests.node.test_detach_2()", "node_tests::test_detach_2",
            ("tree/node_detach.cpp", "void test_detach_2()"), id="a-plain-function",
        ),
    ],
)
def test_a_failing_item_reports_its_call_cpp_function_definition_and_exception(fault, case_id, called, cpp, definition):
    raised, printed = fault_row(fault, case_id)
    place = f"{definition[0]}:{line_of(*definition)}"
    selection = node_id(case_id)
    output, problem = main_job(["-q", "--planted-fault", fault, selection], ROOT)
    assert "exit status 1" in problem
    lines = output.splitlines()
    start = lines.index(next(line for line in lines if line.startswith("___"))) + 1
    report = lines[start : start + 3]
    assert report == [f"called   {called}", f"C++      {cpp} at {place}", f"raised   {raised}"]
    captured = lines[start + 3 : lines.index(next(line for line in lines if line.startswith("planted fault ")))]
    assert [line for line in captured if "Captured stdout call" not in line] == printed.splitlines()
    assert any("Captured stdout call" in line for line in captured) == bool(printed)
    # No frame of the runner, no object's address.
    assert "runner/" not in "\n".join(lines[start:]).replace(selection, "") and " at 0x" not in output


def test_the_one_line_report_names_the_cpp_function_where_the_caller_stands(tmp_path):
    raised, _ = fault_row("zeros_returns_five_elements", "array.factory zeros_c_order_float")
    output, _ = main_job(["-q", "--tb=line", "--planted-fault", "zeros_returns_five_elements",
                          "--select", "array.factory.zeros_c_order_float"], tmp_path)
    source = os.path.relpath(ROOT / "factory" / "filled_arrays.cpp", tmp_path)
    line = line_of("factory/filled_arrays.cpp", "void zeros_c_order()")
    assert f"{source}:{line}: factory_tests::zeros_c_order<float>: {raised}" in output.splitlines()


def test_a_check_reads_the_main_jobs_lines_whatever_colour_or_width_the_caller_asks_of_pytest():
    # The checks' own run, started by a caller whose environment forces colour and a narrow
    # width: the main job that its check starts still prints plain lines of a pipe's width.
    check = f"{__file__}::test_a_failing_item_reports_its_call_cpp_function_definition_and_exception[a-plain-function]"
    environment = dict(os.environ, FORCE_COLOR="1", PY_COLORS="1", COLUMNS="40")
    output, problem = run_python(["-m", "pytest", "-q", "-p", "no:xdist", "-p", "no:cacheprovider", check],
                                 TIME_BOUND_SECONDS, cwd=ROOT, env=environment, runs_pytest=True)
    assert problem is None, output
