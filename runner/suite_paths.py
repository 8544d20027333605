"""Where the runner finds what the build made: SUITE_BUILD_DIR, or build/ beside the runner."""

import os
import pathlib

RUNNER_DIR = pathlib.Path(__file__).resolve().parent
BUILD_DIR = pathlib.Path(os.environ.get("SUITE_BUILD_DIR", RUNNER_DIR.parent / "build"))
PYTHON_DIR = BUILD_DIR / "python"
