"""Sanitizer reports shown with the test they came from: each lands in a file named for the test
whose process made it (its own, a child of the fork server, a new interpreter, the call worker
of the main job); a call of the main job that a report aborted fails its item with the report,
cut short, while the other items pass; and the closing listing of scripts/run-sanitized names
each report's test and counts them, ASan and UBSan alike, but for a lone refused allocation.
The reports made on purpose go to a folder of the test's own, not the run's."""

import os
import pathlib

import pytest

import cpp_sources
import ending_runs
import sanitizer_reports
import suite_paths
from child_process import run_python
from main_job_child import main_job, node_id
from planted.sanitizer_faults import DIVISION_BY_ZERO, HEAP_OVERFLOW, SANITIZER_REPORTS

# The main job's bound on a call: a sanitizer's report takes its time.
BOUND = 60
BUILD = suite_paths.BUILD_DIR
needs_the_sanitizer_build = pytest.mark.skipif(
    not suite_paths.sanitizer_build(),
    reason="a sanitizer report needs the sanitizer build: SUITE_CHECKS=sanitized scripts/run-checks runs this",
)


def asan_report(process, kind, frames, build=BUILD):
    stack = "\n".join(f"    #{index} 0x{index:x} in {frame}" for index, frame in enumerate(frames))
    return (
        f"=================================================================\n"
        f"=={process}==ERROR: AddressSanitizer: {kind} on address 0x602000000500 at pc 0x1 bp 0x2 sp 0x3\n"
        f"READ of size 4 at 0x602000000500 thread T0\n{stack}\n\n"
        f"SUMMARY: AddressSanitizer: {kind} ({build}/faults/libplanted_faults_tree.so+0x10) in planted::f()\n"
        f"Shadow bytes around the buggy address:\n  0x0c0480006740: fa fa fd fd fa fa 00 00[fa]fa\n"
        f"=={process}==ABORTING\n"
    )


def frames_of(build):
    """A crash's frames: three in the build folder `build`, then two of Python's."""
    return [
        f"planted::readPastAHeapBlock() ({build}/faults/libplanted_faults_tree.so+0x10)",
        f"node_tests::test_x() ({build}/python/tests.so+0x20)",
        f"pybind11::cpp_function::dispatcher(_object*, _object*, _object*) ({build}/python/tests.so+0x30)",
        "_PyEval_EvalFrameDefault Python/ceval.c:4213",
        "Py_BytesMain Modules/main.c:720",
    ]


FRAMES = frames_of(BUILD)


@pytest.mark.parametrize(
    ("build", "shown_as"),
    [
        pytest.param(suite_paths.ROOT / "build", "build", id="in-the-clone-relative-to-it"),
        # As SUITE_BUILD_DIR may name it; a path from the clone up to it would only be longer.
        pytest.param(pathlib.PurePath("/elsewhere/build"), "/elsewhere/build", id="outside-the-clone-as-it-is"),
    ],
)
@pytest.mark.parametrize(
    ("last_frame", "kept", "left_out"),
    [
        pytest.param("node_tests::test_x(", 2, "(3 more frames)", id="at-the-item's-own-function"),
        pytest.param(None, 3, "(2 more frames)", id="at-the-outermost-frame-in-the-build"),
        pytest.param("node_tests::test_y(", 3, "(2 more frames)", id="another-function-not-among-them"),
    ],
)
def test_a_report_is_shown_with_its_stacks_cut_and_without_its_shadow_map(
    monkeypatch, build, shown_as, last_frame, kept, left_out
):
    monkeypatch.setattr(suite_paths, "BUILD_DIR", build)
    frames = frames_of(build)
    shown = sanitizer_reports.readable(asan_report(4242, "heap-buffer-overflow", frames, build), last_frame)
    assert shown == [
        "ERROR: AddressSanitizer: heap-buffer-overflow on address 0x602000000500 at pc 0x1 bp 0x2 sp 0x3",
        "READ of size 4 at 0x602000000500 thread T0",
        *(f"    #{index} 0x{index:x} in {frame}".replace(str(build), shown_as) for index, frame in enumerate(frames[:kept])),
        f"    {left_out}",
        f"SUMMARY: AddressSanitizer: heap-buffer-overflow ({shown_as}/faults/libplanted_faults_tree.so+0x10) in planted::f()",
        "(the map of shadow memory around the address left out)",
    ]


# A node id longer than a file name may be, with every character that a path or the sanitizer
# options would take apart.
LONG_ID = "runner/test_x.py::test_y[" + "a/b:c d,%2F='é'" * 20 + "]"
UBSAN_REPORT = "faults/sanitized.cpp:25:71: runtime error: division by zero\n    #0 0x1 in planted::divideAnIntegerByZero()\n"
REFUSED = "==103==WARNING: AddressSanitizer failed to allocate 0x7fffffffffff bytes\n"
# (made by: a node id, or None outside any test; process; report)
REPORT_FILES = [
    (LONG_ID, 101, asan_report(101, "heap-buffer-overflow", FRAMES)),
    ("runner/test_suite.py::navigation::childByType", 102, UBSAN_REPORT),
    ("runner/test_tree_file_safety.py::test_huge", 103, REFUSED + REFUSED),
    (None, 104, asan_report(104, "SEGV", FRAMES[3:])),
    ("runner/test_z.py::test_w", 105, ""),
]


def test_the_closing_listing_names_each_report_by_its_test_and_counts_all_but_a_refused_allocation(
    tmp_path, monkeypatch, capsys
):
    monkeypatch.setenv(sanitizer_reports.FOLDER_VARIABLE, str(tmp_path))
    for made_by, process, report in REPORT_FILES:
        path = f"{sanitizer_reports.path_of_test(made_by) if made_by else tmp_path / 'outside-any-test'}.{process}"
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as file:
            file.write(report)
    assert sanitizer_reports.main([str(tmp_path)]) == 1
    listed = capsys.readouterr().err.splitlines()
    assert listed[-4:] == [
        "run-sanitized: 3 sanitizer report(s), failed:",
        "  AddressSanitizer: SEGV  in (outside any test)",
        "  UndefinedBehaviorSanitizer: division by zero  in runner/test_suite.py::navigation::childByType",
        f"  AddressSanitizer: heap-buffer-overflow  in {LONG_ID}",
    ]
    assert [line for line in listed if line.startswith(("===", "run-sanitized: runner/"))] == [
        "=== AddressSanitizer: SEGV, in (outside any test) (process 104) ===",
        "=== UndefinedBehaviorSanitizer: division by zero, in runner/test_suite.py::navigation::childByType (process 102) ===",
        "run-sanitized: runner/test_tree_file_safety.py::test_huge: an allocation refused with MemoryError, as asked",
        f"=== AddressSanitizer: heap-buffer-overflow, in {LONG_ID} (process 101) ===",
    ]
    assert sanitizer_reports.reports_of(LONG_ID) == [REPORT_FILES[0][2]]
    # Without a report to fail on, the run's status is pytest's.
    for path in tmp_path.rglob("*"):
        if path.is_file() and not sanitizer_reports.refused_allocation(path.read_text()):
            path.unlink()
    assert sanitizer_reports.main([str(tmp_path)]) == 0


@pytest.fixture
def reports_folder(tmp_path, monkeypatch, request):
    """A folder of this test's own for the reports that it and its children make on purpose;
    the run's report path again after it."""
    # The fork server is started first, under the report path of the run: its children must
    # take the test's from their requests.
    assert run_python(["-c", "pass"], 60) == ("", None)
    before = sanitizer_reports.log_path(os.environ)
    # With what the runtimes' options would take apart, as TMPDIR may hold it.
    folder = tmp_path / "sanitizer reports, é:1"
    monkeypatch.setenv(sanitizer_reports.FOLDER_VARIABLE, str(folder))
    sanitizer_reports.report_test_to(request.node.nodeid)
    yield folder
    sanitizer_reports.report_to(before)


@pytest.mark.parametrize(
    ("path", "written"),
    [
        pytest.param("/tmp/reports/x", "/tmp/reports/x", id="plain"),
        pytest.param("/tmp/a folder é/x", '"/tmp/a folder é/x"', id="a-blank"),
        pytest.param("/tmp/a:b,c/x", '"/tmp/a:b,c/x"', id="a-colon-and-a-comma"),
        pytest.param('/tmp/say "x"/x', """'/tmp/say "x"/x'""", id="a-double-quote"),
    ],
)
def test_a_report_path_goes_into_the_options_as_the_runtimes_read_it_back(path, written):
    options = sanitizer_reports._options_with("detect_leaks=0:log_path='/old one'", path)
    assert options == f"detect_leaks=0:log_path={written}"
    assert sanitizer_reports.log_path({sanitizer_reports.OPTIONS_VARIABLE: options}) == path
    assert sanitizer_reports.without_log_path(options) == "detect_leaks=0"


def test_the_folders_of_a_tests_report_path_are_made_before_a_runtime_is_told_it(tmp_path, monkeypatch):
    # A runtime that finds one missing makes it, and dies where another process makes it first.
    monkeypatch.setenv(sanitizer_reports.FOLDER_VARIABLE, str(tmp_path))
    before = sanitizer_reports.log_path(os.environ)
    long_node_id = "checks/test_x.py::test_" + "y" * 450
    try:
        assert sanitizer_reports.report_test_to(long_node_id)
        path = pathlib.Path(sanitizer_reports.path_of_test(long_node_id))
        assert path.parent.is_dir() and path.parent != tmp_path / "test"
    finally:
        sanitizer_reports.report_to(before)


# The start-up variable of its own makes the child a new interpreter, not a fork server's child.
CHILDREN = {"fork-server-child": {}, "new-interpreter": {"PYTHONHASHSEED": "0"}}
# AddressSanitizer's report path comes with the environment, also to a child that imports the
# build directly; UndefinedBehaviorSanitizer's, the child sets as it loads the build through
# built_modules.
REPORTED_BY = {
    "heap-overflow-the-build-imported-directly": (
        "import sys, suite_paths; sys.path.insert(0, str(suite_paths.PYTHON_DIR)); import core_bindings",
        "node.test_positionAmongSiblings", HEAP_OVERFLOW,
    ),
    "division-by-zero-the-build-imported-by-built_modules": ("import built_modules", "navigation.childByType", DIVISION_BY_ZERO),
}


@needs_the_sanitizer_build
@pytest.mark.parametrize(("imported", "call", "reported"), REPORTED_BY.values(), ids=REPORTED_BY.keys())
@pytest.mark.parametrize("variables", CHILDREN.values(), ids=CHILDREN.keys())
def test_a_child_process_reports_to_the_file_of_the_test_that_started_it(
    variables, imported, call, reported, reports_folder, request
):
    fault = SANITIZER_REPORTS[0]
    planting = f"import planted; planted.load_faults(planted.shared_object({fault.topic!r}))"
    code = f"{planting}; {imported}; import tests; tests.{call}()"
    environment = dict(os.environ, PLANTED_FAULT=fault.name, PYTHONPATH=str(suite_paths.RUNNER_DIR), **variables)
    _, problem = run_python(["-c", code], 60, env=environment)
    assert problem and problem.startswith("the child process was killed by SIGABRT"), problem
    (report,) = sanitizer_reports.reports_of(request.node.nodeid)
    assert sanitizer_reports.headline(report) == reported.headline, report
    listed, failing = sanitizer_reports.listing(reports_folder)
    assert (listed[-1], failing) == (f"  {reported.headline}  in {request.node.nodeid}", 1)


# A pytest run's items: one forks a copy of its process that writes past a heap block (ASan's
# memmove checks it), the next passes.
ITEMS = """
import ctypes, os


def test_a_forked_copy_writes_past_a_heap_block():
    copy = os.fork()
    if copy == 0:
        malloc = ctypes.CDLL(None).malloc
        malloc.restype = ctypes.c_void_p
        ctypes.memmove(malloc(16), b"x" * 17, 17)
        os._exit(0)
    assert os.waitstatus_to_exitcode(os.waitpid(copy, 0)[1]) == -6


def test_passes():
    pass
"""


@needs_the_sanitizer_build
def test_an_item_and_the_copies_it_forks_report_to_the_file_of_the_item(reports_folder, tmp_path):
    (tmp_path / "items").mkdir()
    (tmp_path / "items" / "test_items.py").write_text(ITEMS)
    arguments = ["-m", "pytest", "-c", str(suite_paths.ROOT / "pytest.ini"), "--rootdir", str(tmp_path),
                 "-p", "no:cacheprovider", "-p", "no:xdist", "-q", "items"]
    output, problem = run_python(arguments, 60, cwd=tmp_path, runs_pytest=True)
    assert problem is None and "2 passed" in output, (output, problem)
    listed, failing = sanitizer_reports.listing(reports_folder)
    assert (listed[-1], failing) == (
        "  AddressSanitizer: heap-buffer-overflow  in items/test_items.py::test_a_forked_copy_writes_past_a_heap_block", 1
    ), listed


@needs_the_sanitizer_build
@pytest.mark.parametrize("workers", [None, 2], ids=["in-one-process", "on-two-workers"])
@pytest.mark.parametrize("fault", SANITIZER_REPORTS, ids=lambda fault: fault.name)
def test_a_call_that_a_sanitizer_reports_fails_its_item_with_the_report(fault, workers, reports_folder):
    output, problem = main_job(ending_runs.arguments(fault, BOUND), suite_paths.ROOT, workers)
    assert problem and "exit status 1" in problem, output
    failed = ending_runs.check(fault, output, BOUND)
    for call, report, function in failed.values():
        reported = fault.ends[function]
        starts = [index for index, line in enumerate(report.lines) if line.startswith("report   ")]
        assert starts, report
        shown = [line[9:] for line in report.lines[starts[0] :]]
        assert sanitizer_reports.headline("\n".join(shown)) == reported.headline, report
        assert any(f"in {reported.planted} (" in line for line in shown), report
        # Each stack ends at the item's own C++ function, the frames past it counted.
        own = f"{cpp_sources.cpp_function(call.submodule, call.name).name}("
        cuts = [index for index, line in enumerate(shown) if line.strip().endswith("more frames)")]
        assert cuts and all(own in shown[index - 1] for index in cuts), report
        assert not any("Python/" in line for line in shown), report
    listed, failing = sanitizer_reports.listing(reports_folder)
    counted = listed.index(f"run-sanitized: {len(failed)} sanitizer report(s), failed:")
    assert sorted(listed[counted + 1 :]) == sorted(
        f"  {fault.ends[function].headline}  in {node_id(call.case_id)}" for call, _, function in failed.values()
    ), listed
    assert failing == len(failed)
