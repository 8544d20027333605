"""The suite in a project that holds the clone (a monorepo, a vendored copy), whose own pytest.ini
pytest reads instead of the clone's: however pytest reaches runner/ (testpaths naming the
suite's file, runner/ or the clone, through a symbolic link too, or -c another file), it
collects the suite's items, all of them, and the parent's conftest hooks apply to them. The
runner's options work where pytest finds runner/ as it starts; --planted-fault, which must be
loaded before the library, is refused there, saying how to run it."""

import os
import re
import shutil
import subprocess
import sys

import pytest

import registered
from suite_paths import BUILD_DIR, ROOT

ITEMS = registered.item_count()
SUITE_FILE_ALONE = ["-o", "python_files=test_suite.py"]


@pytest.fixture(scope="module")
def parent(tmp_path_factory):
    """A parent folder with a copy of the clone in clone/, its build the one under test."""
    folder = tmp_path_factory.mktemp("parent")
    # Not the build folders, the virtual environment or git's own.
    shutil.copytree(ROOT, folder / "clone", ignore=lambda where, names: [
        name for name in names if name == "__pycache__" or (where == str(ROOT) and name.startswith((".", "build")))
    ])
    (folder / "conftest.py").write_text(PARENT_CONFTEST)
    return folder


# The parent's own hooks, which apply to every item below it.
PARENT_CONFTEST = """
import os

import pytest


def pytest_runtest_setup(item):
    if os.environ.get("PARENT_SKIPS"):
        pytest.skip("skipped by the parent's conftest.py")
"""


def pytest_in(folder, ini_text, arguments, **variables):
    """(the output, and the status) of pytest run in `folder`, whose pytest.ini holds `ini_text`:
    in a new interpreter, as a fork server's child would hold the runner's modules of this clone,
    not of the copy."""
    (folder / "pytest.ini").write_text(f"[pytest]\n{ini_text}")
    child = subprocess.run(
        [sys.executable, "-m", "pytest", "-p", "no:cacheprovider", "-p", "no:xdist", "-q", *arguments], cwd=folder,
        env=dict(os.environ, SUITE_BUILD_DIR=str(BUILD_DIR), **variables), capture_output=True, text=True, timeout=120,
    )
    return child.stdout + child.stderr, child.returncode


@pytest.mark.parametrize(
    ("ini_text", "arguments", "items_below"),
    [
        pytest.param("testpaths = clone/runner/test_suite.py", [], "clone/runner", id="testpaths-the-suites-file"),
        # Of the runner's files, the suite's alone, which is all that the check needs.
        pytest.param("testpaths = clone/runner", SUITE_FILE_ALONE, "clone/runner", id="testpaths-the-runners-folder"),
        # pytest then finds runner/conftest.py as it collects.
        pytest.param("testpaths = clone", SUITE_FILE_ALONE, "clone/runner", id="testpaths-the-clone"),
        pytest.param("testpaths = link/runner/test_suite.py", [], "link/runner", id="through-a-symbolic-link"),
        # The rootdir is the ini file's folder, outside the clone, so that the node ids start
        # at the file given.
        pytest.param("", ["-c", "other/pytest.ini", "clone/runner/test_suite.py"], "", id="-c-another-file"),
    ],
)
def test_a_parent_folders_pytest_ini_collects_every_item_of_the_suite(parent, ini_text, arguments, items_below):
    (parent / "other").mkdir(exist_ok=True)
    (parent / "other" / "pytest.ini").write_text("[pytest]\n")
    if not (parent / "link").exists():
        (parent / "link").symlink_to(parent / "clone")
    output, status = pytest_in(parent, ini_text, ["--collect-only", *arguments])
    assert status == 0, output
    prefix = f"{items_below}/test_suite.py::" if items_below else "::"
    assert len([line for line in output.splitlines() if line.startswith(prefix)]) == ITEMS, output


@pytest.mark.parametrize(
    "arguments",
    # With a path below the clone, and no -c, pytest would read the clone's pytest.ini.
    [["--select=node.test_detach_2"], ["-c", "pytest.ini", "clone/runner/test_suite.py", "--select", "node.test_detach_2"]],
    ids=["as-testpaths-lead-there", "after-a-path-there"],
)
def test_the_runners_options_work_where_pytest_finds_runner_as_it_starts(parent, arguments):
    output, status = pytest_in(parent, "testpaths = clone/runner/test_suite.py", arguments)
    assert status == 0, output
    assert re.search(rf"^1 passed, {ITEMS - 1} deselected in ", output, re.MULTILINE), output


def test_the_parents_conftest_hooks_apply_to_the_suites_items(parent):
    # An item's path is its C++ source, whose folder pytest loaded no conftest file for.
    output, status = pytest_in(parent, "testpaths = clone/runner/test_suite.py", ["--select=node.test_detach_2"],
                               PARENT_SKIPS="1")
    assert status == 0, output
    assert re.search(rf"^1 skipped, {ITEMS - 1} deselected in ", output, re.MULTILINE), output


def test_a_planted_fault_from_a_parent_folders_pytest_ini_is_refused_saying_how_to_run_it(parent):
    fault = ["--planted-fault=zeros_returns_five_elements", "--select=array.factory.zeros_c_order_float"]
    output, status = pytest_in(parent, "testpaths = clone/runner/test_suite.py", fault)
    clone = parent / "clone"
    assert status == pytest.ExitCode.USAGE_ERROR, output
    assert ("ERROR: --planted-fault zeros_returns_five_elements: the fault must be loaded before runner/conftest.py "
            "loads the library, which the clone's pytest.ini makes sure of (-p planted.by_hand), and this run reads "
            f"{parent}/pytest.ini: run it with -c {clone}/pytest.ini, or through {clone}/scripts/run-suite") in output
    output, status = pytest_in(parent, "testpaths = clone/runner/test_suite.py", ["-c", f"{clone}/pytest.ini", *fault])
    assert status == pytest.ExitCode.TESTS_FAILED, output
    assert re.search(rf"^1 failed, {ITEMS - 1} deselected in ", output, re.MULTILINE), output
