"""Import of the module `tests`: its submodules, docstrings and the interpreter version check,
and the error of an import that a failed call stops."""

import glob
import json
import os
import shutil
import subprocess
import sys
import textwrap

import pytest

import registered
import suite_probe
import tests
from child_process import CHECKS_PATH, run_python


def test_module_has_the_seven_submodules_and_no_docstring():
    assert tests.__doc__ is None
    assert [name for name, value in vars(tests).items() if type(value) is type(tests)] == [
        "io",
        "array",
        "node",
        "data",
        "navigation",
        "learn_pybind11",
    ]
    assert [name for name, value in vars(tests.array).items() if type(value) is type(tests)] == ["factory"]


@pytest.mark.parametrize("name", registered.SUBMODULES)
def test_submodules_are_named_after_their_parent_and_entered_in_sys_modules(name):
    module = registered.submodule(name)
    assert module.__name__ == f"tests.{name}"
    assert sys.modules[f"tests.{name}"] is module
    assert module.__doc__ == ("Array factory tests submodule" if name == "array.factory" else None)


@pytest.mark.parametrize(
    ("runtime", "matches"),
    [
        ("3.10", True),
        ("3.10.0", True),
        ("3.10.12 (main, Jun  1 2024, 10:00:00) [GCC 12.2.0]", True),
        ("3.10+", True),
        ("3.10a1", True),
        ("3.9.18", False),
        ("3.11.4", False),
        ("3.1.2", False),
        ("3.100.1", False),
        ("3.109", False),
        ("", False),
    ],
)
def test_interpreter_version_check(runtime, matches):
    assert suite_probe.interpreter_version_matches("3.10", runtime) is matches


def test_version_mismatch_message_names_both_versions_and_ends_with_a_full_stop():
    assert suite_probe.version_mismatch_message("3.10", "3.11.4 (main) [GCC]") == (
        "Python version mismatch: module was compiled for Python 3.10, "
        "but the interpreter version is incompatible: 3.11.4 (main) [GCC]."
    )


def _other_cpython_interpreters():
    roots = [os.environ.get("PYENV_ROOT", os.path.expanduser("~/.pyenv")) + "/versions/*/bin/python3"]
    found = {path for pattern in roots for path in glob.glob(pattern)}
    found |= {shutil.which(f"python3.{minor}") for minor in (9, 11, 12, 13)} - {None}
    return sorted(path for path in found if not os.path.samefile(path, sys.executable) and _minor_of(path) not in (None, 10))


def _minor_of(interpreter):
    try:
        output = subprocess.run(
            [interpreter, "-c", "import sys; print(sys.version_info[0], sys.version_info[1])"],
            capture_output=True, text=True, timeout=30, check=True,
        ).stdout.split()
    except (OSError, subprocess.SubprocessError):
        return None
    return int(output[1]) if output[0] == "3" else None


def test_import_under_another_interpreter_fails_with_the_version_mismatch():
    interpreters = _other_cpython_interpreters()
    if not interpreters:
        pytest.skip("no CPython other than 3.10 on this machine")
    script = textwrap.dedent(
        """
        import importlib.machinery, importlib.util, json, os, sys
        sys.setdlopenflags(os.RTLD_LAZY)
        path = sys.argv[1]
        loader = importlib.machinery.ExtensionFileLoader("tests", path)
        try:
            importlib.util.module_from_spec(importlib.util.spec_from_file_location("tests", path, loader=loader))
        except ImportError as error:
            print(json.dumps([str(error), sys.version]))
        """
    )
    (module_path,) = glob.glob(os.path.join(os.path.dirname(tests.__file__), "tests.cpython-310-*.so"))
    output = subprocess.run(
        [interpreters[0], "-c", script, module_path], capture_output=True, text=True, timeout=60, check=True
    ).stdout
    message, version = json.loads(output)
    assert message == (
        "Python version mismatch: module was compiled for Python 3.10, "
        f"but the interpreter version is incompatible: {version}."
    )


@pytest.mark.parametrize("module", ["core_bindings", "tests"])
def test_import_without_numpy_fails_at_import_naming_numpy(module):
    # Every NumPy module made unimportable, also where the child starts with NumPy loaded.
    script = textwrap.dedent(
        f"""
        import sys
        for name in [name for name in sys.modules if name == "numpy" or name.startswith("numpy.")]:
            sys.modules[name] = None
        sys.modules["numpy"] = None
        sys.path[:0] = [{os.path.dirname(tests.__file__)!r}]
        try:
            import {module}
        except ImportError as error:
            print(type(error).__name__, "|", error.__cause__)
        """
    )
    output, problem = run_python(["-c", script], timeout=60)
    assert problem is None
    assert output == "ImportError | import of numpy halted; None in sys.modules\n"


# Imports `tests` with the first call of a Python function that its import makes failing, as
# Python fails it; prints the error that the import raised, and whether the failure came.
IMPORT_WITH_A_FAILED_CALL = """
import ctypes, os, sys
sys.path.insert(0, os.path.dirname(sys.argv[1]))
import core_bindings
from imported_call_faults import ImportedCallFaults
# Loaded ahead of its import, so that its calls reach the wrappers from its first.
ctypes.CDLL(sys.argv[1])
faults = ImportedCallFaults()
faults.install_in("tests.cpython")
faults.plan(sys.argv[2], 1)
try:
    import tests
except Exception as error:
    print(type(error).__name__, "|", error, "|", faults.fired())
"""


@pytest.mark.parametrize(
    "call", ["PyDict_GetItemWithError", "PyModule_Create2"], ids=["joining-the-internals", "creating-the-module"]
)
def test_an_import_stopped_by_a_failed_call_fails_with_the_error_of_that_call(call):
    environment = dict(os.environ, PYTHONPATH=CHECKS_PATH)
    output, problem = run_python(["-c", IMPORT_WITH_A_FAILED_CALL, tests.__file__, call], timeout=60, env=environment)
    assert problem is None, problem
    assert output == f"MemoryError | {call} failed as planned | True\n"
