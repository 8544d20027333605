"""Puts the runner's own modules on the path and imports the built modules."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import built_modules  # noqa: E402,F401
