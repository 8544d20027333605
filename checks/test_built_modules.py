"""A pytest run that cannot import the built modules fails at once, saying why: a build folder
without them names the folder looked in, where its name came from, and that scripts/setup
builds it; a built module whose import fails names itself, its file, and each cause with the
file it came from (pybind11's "initialization failed" hides the cause, and pytest shows only
the last exception of a failed conftest)."""

import os
import shlex
import shutil
import subprocess
import sys

import pytest

from suite_paths import PYTHON_DIR, ROOT

BINDINGS = next(PYTHON_DIR.glob("core_bindings*.so"))


def a_clone_without_a_build(tmp_path):
    """A copy of the runner and pytest.ini, with no build beside them, and none named."""
    clone = tmp_path / "clone"
    shutil.copytree(ROOT / "runner", clone / "runner", ignore=shutil.ignore_patterns("__pycache__"))
    shutil.copy(ROOT / "pytest.ini", clone)
    return clone, {"SUITE_BUILD_DIR": None}


def a_build_folder_without_a_build(tmp_path):
    (tmp_path / "empty").mkdir()
    return ROOT, {"SUITE_BUILD_DIR": str(tmp_path / "empty")}


def a_stray_module(text):
    """A numpy.py that holds `text`, found first on PYTHONPATH."""

    def make(tmp_path):
        (tmp_path / "stray").mkdir()
        (tmp_path / "stray" / "numpy.py").write_text(text)
        return ROOT, {"PYTHONPATH": str(tmp_path / "stray")}

    return make


NO_BUILD = ("no built modules in {clone}/build/python (no core_bindings*.so): the build folder is {clone}/build, beside the "
            "runner; scripts/setup builds it")
NO_BUILD_THERE = ("no built modules in {tmp}/empty/python (no core_bindings*.so): SUITE_BUILD_DIR names the build folder "
                  "{tmp}/empty; SUITE_BUILD_DIR={empty_quoted} scripts/setup builds it")
FAILED_IMPORT = [
    f"the built module core_bindings ({BINDINGS}) failed to import:",
    f"    ImportError: initialization failed (from {BINDINGS})",
]


@pytest.mark.parametrize(
    ("prepare", "said"),
    [
        pytest.param(a_clone_without_a_build, [NO_BUILD], id="no-build-beside-the-runner", marks=pytest.mark.build_independent),
        pytest.param(a_build_folder_without_a_build, [NO_BUILD_THERE], id="no-build-in-SUITE_BUILD_DIR",
                     marks=pytest.mark.build_independent),
        pytest.param(
            a_stray_module('print("a stray numpy")\n'),
            [*FAILED_IMPORT, "    caused by AttributeError: module 'numpy' has no attribute '__version__' (from {tmp}/stray/numpy.py)"],
            id="a-stray-module-without-what-pybind11-asks-of-it",
        ),
        pytest.param(
            a_stray_module('import sys\nraise RuntimeError("a broken numpy")\n'),
            [*FAILED_IMPORT, "    caused by RuntimeError: a broken numpy (from {tmp}/stray/numpy.py:2)"],
            id="a-stray-module-that-raises",
        ),
    ],
)
def test_a_run_that_cannot_import_the_built_modules_says_why(tmp_path, prepare, said):
    clone, variables = prepare(tmp_path)
    environment = {**os.environ, "PYTHONPATH": "", **variables}
    child = subprocess.run(
        [sys.executable, "-m", "pytest", "-p", "no:cacheprovider", "runner/test_suite.py::node"], cwd=clone,
        env={name: value for name, value in environment.items() if value is not None}, capture_output=True, text=True,
        timeout=60,
    )
    output = child.stdout + child.stderr
    assert child.returncode == pytest.ExitCode.USAGE_ERROR, output
    assert f"ImportError while loading conftest '{clone}/runner/conftest.py'." in output
    lines = [line.removeprefix("E   ") for line in output.splitlines() if line.startswith("E   ")]
    # In the command to type, the path as the shell takes it, whatever TMPDIR holds.
    first, *causes = (line.format(clone=clone, tmp=tmp_path, empty_quoted=shlex.quote(f"{tmp_path}/empty")) for line in said)
    assert lines == [f"ImportError: {first}", *causes], output
