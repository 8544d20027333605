"""Puts the runner's own modules on the path, loads the runner's plugins where pytest.ini has not
and imports the built modules. A test marked
build_independent runs none of the build's code (the scripts' tests): the checks on the
normal build run it, and those on the sanitizer build, which would only run it again, skip it."""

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

from suite_paths import sanitizer_build  # noqa: E402


@pytest.fixture
def awkward_folder(tmp_path):
    """A new folder whose path holds a blank and a letter outside ASCII, as a clone's may."""
    folder = tmp_path / "a folder é"
    folder.mkdir()
    return folder


# The runner's plugins. The repository's pytest.ini loads them first (-p), as a planted fault
# must be in place before this file loads the library; a run that reads another ini file (a
# parent folder's, or -c another) finds them here, wherever pytest reaches this folder from.
RUNNER_PLUGINS = ("main_job", "planted.by_hand", "sanitizer_items")


def pytest_addoption(parser, pluginmanager):
    # Called as pytest registers this file, before it reads the command line's options where
    # it found the file at its start (a path or node id below runner/, or testpaths naming one).
    for plugin in RUNNER_PLUGINS:
        pluginmanager.import_plugin(plugin)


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
