"""Where the runner finds the repository and what the build made: SUITE_BUILD_DIR, or build/
beside the runner."""

import os
import pathlib
import re

RUNNER_DIR = pathlib.Path(__file__).resolve().parent
ROOT = RUNNER_DIR.parent
# Absolute, as the loaded objects' paths are, and whatever directory a call works in.
BUILD_DIR = pathlib.Path(os.environ.get("SUITE_BUILD_DIR", ROOT / "build")).absolute()
PYTHON_DIR = BUILD_DIR / "python"


def _cached(name):
    """The value of `name` in the build's CMake cache, or None."""
    found = re.search(rf"^{name}:[A-Z]+=(.*)$", (BUILD_DIR / "CMakeCache.txt").read_text(), re.MULTILINE)
    return found and found.group(1)


def sanitizer_build():
    """Whether the build is the sanitizer build (scripts/setup --sanitize)."""
    return _cached("SUITE_SANITIZE") == "ON"


def build_virtual_environment():
    """The virtual environment whose interpreter the build was configured for: set-up, given
    another, would configure the build again."""
    return pathlib.Path(_cached("Python_EXECUTABLE")).parent.parent
