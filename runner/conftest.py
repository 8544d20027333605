"""Puts the runner's own modules on the path and imports the built modules."""

import os
import pathlib
import sys

import pytest

# The suite does no linear algebra: NumPy's BLAS thread pool would only cost start-up time,
# here and in the child processes that inherit the environment.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
# The checks that several test files share report a failing assert as the tests' own do.
pytest.register_assert_rewrite("ending_runs")

import built_modules  # noqa: E402,F401
