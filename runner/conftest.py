"""Makes the built modules importable and imports them in the order they need: the binding
module registers Node and Array before `tests` is loaded."""

import os
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUILD_PYTHON_DIR = pathlib.Path(os.environ.get("SUITE_BUILD_DIR", ROOT / "build")) / "python"
sys.path.insert(0, str(BUILD_PYTHON_DIR))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import core_bindings  # noqa: E402,F401
import tests  # noqa: E402,F401
