"""Makes the built modules importable and imports them in the order they need: the binding
module registers Node and Array before `tests` is loaded."""

import os
import pathlib
import sys

RUNNER_DIR = pathlib.Path(__file__).resolve().parent
BUILD_DIR = pathlib.Path(os.environ.get("SUITE_BUILD_DIR", RUNNER_DIR.parent / "build"))
PYTHON_DIR = BUILD_DIR / "python"
sys.path.insert(0, str(PYTHON_DIR))

import core_bindings  # noqa: E402,F401
import tests  # noqa: E402,F401
