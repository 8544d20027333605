"""The checks' own fixtures and marks, with their helpers and the runner's modules on the path
and the built modules imported, wherever pytest reaches this folder from. A test marked
build_independent runs none of the build's code (the scripts' tests): the checks on the
normal build run it, and those on the sanitizer build, which would only run it again, skip it."""

import os
import pathlib
import sys

import pytest

CHECKS_DIR = pathlib.Path(__file__).resolve().parent
sys.path[:0] = [str(CHECKS_DIR), str(CHECKS_DIR.parent / "runner")]
# The checks that several test files share report a failing assert as the tests' own do.
pytest.register_assert_rewrite("ending_runs")

import built_modules  # noqa: E402,F401

from suite_paths import sanitizer_build  # noqa: E402


@pytest.fixture
def awkward_folder(tmp_path):
    """A new folder whose path holds a blank and a letter outside ASCII, as a clone's may."""
    folder = tmp_path / "a folder é"
    folder.mkdir()
    return folder


def pytest_configure(config):
    config.addinivalue_line("markers", "build_independent: runs none of the build's code; skipped on the sanitizer build")


def pytest_sessionstart(session):
    # The checks read what the pytest runs that they start print: plain lines of the width of
    # output to a pipe, whatever colour or width the caller's environment asks of pytest. This
    # process's own terminal output, set up by now, keeps them.
    os.environ["PY_COLORS"] = "0"
    os.environ.pop("COLUMNS", None)


def pytest_collection_modifyitems(config, items):
    if not sanitizer_build():
        return
    skip = pytest.mark.skip(reason="it runs none of the build's code: the checks on the normal build run it")
    for item in items:
        if item.get_closest_marker("build_independent"):
            item.add_marker(skip)
