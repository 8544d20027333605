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


def sanitizer_build():
    """Whether the build is the sanitizer build (scripts/setup --sanitize)."""
    cache = (BUILD_DIR / "CMakeCache.txt").read_text()
    return re.search(r"^SUITE_SANITIZE:BOOL=ON$", cache, re.MULTILINE) is not None
