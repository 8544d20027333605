"""A fault planted by hand belongs to its own pytest session. Its object, loaded ahead of the
library, stays in the process: in one interpreter, a session after it runs only if it asks for
that fault again, and a session that asks for a fault after the library was loaded is refused,
each refusal saying why and to start a new interpreter, never a run with the fault absent or
present where none was asked for. A session with a fault collects the suite alone: the runner's
own tests check the library as it is, and given by path are refused."""

import json
import re

import pytest

import registered
from child_process import run_python
from suite_paths import ROOT

FAULT = "zeros_returns_five_elements"
# It fails under FAULT, and passes without it.
ITEM = "runner/test_suite.py::array.factory::zeros_c_order_float"
NEW_INTERPRETER = "run this session in a new interpreter (python -m pytest ...)"

# Runs the pytest sessions of the JSON list in argv in turn, and prints each one's status after
# what it printed.
SESSIONS = """
import contextlib
import json
import sys

import pytest

with contextlib.redirect_stderr(sys.stdout):
    for arguments in json.loads(sys.argv[1]):
        print(f"status {int(pytest.main(arguments))}", flush=True)
"""


def sessions(*plantings):
    """(status, output) of each session in one interpreter, a session for each planting: the
    fault's name, or None."""
    runs = [["-p", "no:cacheprovider", "-p", "no:xdist", "-q", *(["--planted-fault", fault] if fault else []), ITEM]
            for fault in plantings]
    output, problem = run_python(["-c", SESSIONS, json.dumps(runs)], 120, cwd=ROOT, runs_pytest=True)
    assert problem is None, problem
    parts = re.split(r"^status (\d+)\n", output, flags=re.MULTILINE)
    return [(int(status), text) for text, status in zip(parts[0::2], parts[1::2])]


@pytest.mark.parametrize(
    ("plantings", "statuses", "refusal"),
    [
        pytest.param(
            [FAULT, None], [1, 4],
            f"ERROR: this process holds the planted fault {FAULT}, which an earlier pytest session in it loaded for good, "
            f"and this session asks for none; {NEW_INTERPRETER}", id="none-after-a-fault",
        ),
        pytest.param(
            [None, FAULT], [0, 4],
            f"ERROR: --planted-fault {FAULT}: this process has loaded the library already (an earlier pytest session in "
            f"it, or an import of tests or core_bindings), and the fault must be loaded ahead of it; {NEW_INTERPRETER}",
            id="a-fault-after-the-library",
        ),
        pytest.param(
            [FAULT, "zeros_int16_has_a_one_at_row_1_column_0"], [1, 4],
            "ERROR: --planted-fault zeros_int16_has_a_one_at_row_1_column_0: this process holds the planted fault "
            f"{FAULT}, which an earlier pytest session in it loaded for good; {NEW_INTERPRETER}",
            id="another-fault-of-its-topic-after-a-fault",
        ),
        pytest.param([FAULT, FAULT], [1, 1], None, id="the-same-fault-again"),
    ],
)
def test_a_session_in_an_interpreter_that_cannot_give_it_its_fault_or_none_is_refused(plantings, statuses, refusal):
    ran = sessions(*plantings)
    assert [status for status, _ in ran] == statuses, ran
    for fault, (status, output) in zip(plantings, ran):
        if status == 4:
            assert refusal in output.splitlines(), output
            assert " passed" not in output and " failed" not in output, output
        elif fault:
            assert re.search(rf"^planted fault {fault} changed what the library did [1-9]\d* time\(s\)$", output, re.MULTILINE)


def pytest_run(arguments):
    """The output of `python -m pytest` run from the repository, and why it did not end with
    status 0, or None."""
    return run_python(["-m", "pytest", "-p", "no:cacheprovider", "-p", "no:xdist", "-q", *arguments], 120, cwd=ROOT,
                      runs_pytest=True)


@pytest.mark.parametrize("paths", [[], ["runner"]], ids=["testpaths", "the-runners-folder"])
def test_a_fault_run_from_the_repository_collects_the_suite_alone(paths):
    output, problem = pytest_run(["--planted-fault", FAULT, "--select", "array.factory.zeros_c_order_float", *paths])
    assert problem and "exit status 1" in problem, output
    assert re.search(rf"^1 failed, {registered.item_count() - 1} deselected in ", output, re.MULTILINE), output


def test_a_fault_run_refuses_the_runners_own_tests():
    output, problem = pytest_run(["--planted-fault", FAULT, "checks/test_tree_files.py", ITEM])
    assert problem and "exit status 4" in problem, output
    assert (f"ERROR: --planted-fault {FAULT} runs the suite's items alone (runner/test_suite.py), not "
            "checks/test_tree_files.py: the runner's own tests check the library as it is; run them in a session "
            "without it") in problem
