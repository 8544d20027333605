"""Puts the runner's own modules on the path, loads the runner's plugins where pytest.ini has not
and imports the built modules."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import built_modules  # noqa: E402,F401

# The runner's plugins. The repository's pytest.ini loads them first (-p), as a planted fault
# must be in place before this file loads the library; a run that reads another ini file (a
# parent folder's, or -c another) finds them here, wherever pytest reaches this folder from.
RUNNER_PLUGINS = ("main_job", "planted.by_hand", "sanitizer_items")


def pytest_addoption(parser, pluginmanager):
    # Called as pytest registers this file, before it reads the command line's options where
    # it found the file at its start (a path or node id below runner/, or testpaths naming one).
    for plugin in RUNNER_PLUGINS:
        pluginmanager.import_plugin(plugin)
