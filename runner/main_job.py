"""The pytest plugin of the main job, loaded by pytest.ini in every run: collects
runner/test_suite.py as one item per registered call, chooses items by the registered names
(--select), bounds each call's time (--call-timeout) or makes the calls in the test process
(--calls-in-process), and with --main-job runs the suite alone when no test path or node id is
given.

An item's path is its C++ source, so a path or node id may name that source in place of
runner/test_suite.py, to run items or to deselect them (--deselect):

    tree/node_detach.cpp                        the items that the source defines
    tree/node_detach.cpp::node                  those of them in the submodule node
    tree/node_detach.cpp::node::test_detach_2   the item, which the source must define

and pytest-xdist's --dist loadfile keeps the items of one source on one worker."""

import argparse
import collections
import difflib
import functools
import os
import pathlib
import sys

import pytest

import cpp_sources
from suite_file import SUITE_FILE, collect_the_suite_alone

# The paths and node ids given on the command line, as given.
_GIVEN = pytest.StashKey()
# The (submodule, item name) of the suite's items that --deselect names by a form that
# pytest's own --deselect, a prefix of node ids, does not take.
_DESELECTED = pytest.StashKey()


def pytest_addoption(parser):
    group = parser.getgroup("main job")
    group.addoption(
        "--select", action="append", default=[], metavar="NAME",
        help="run the registered functions that NAME chooses: a submodule (array.factory), "
        "a function with or without its submodule (node.test_detach_2, test_detach_2), or "
        "shell wildcards in either (zeros_c_order_*); repeat to choose more",
    )
    group.addoption(
        "--call-timeout", type=_positive_seconds, default=60.0, metavar="SECONDS",
        help="fail the item of a registered call that has not returned SECONDS after it started "
        "(default 60; the worker's start does not count)",
    )
    group.addoption(
        "--calls-in-process", action="store_true",
        help="make the registered calls in the test process, without a time bound: a crash then "
        "ends the run (for a debugger, as scripts/debug-test runs them)",
    )
    group.addoption(
        "--main-job", action="store_true",
        help="with no test path or node id given, run runner/test_suite.py alone",
    )


def _positive_seconds(text):
    try:
        seconds = float(text)
    except ValueError:
        seconds = None
    if seconds is None or not 0 < seconds < float("inf"):
        raise argparse.ArgumentTypeError(f"a number of seconds above 0, not {text!r}")
    return seconds


@pytest.hookimpl(tryfirst=True)
def pytest_load_initial_conftests(early_config):
    # Started in the repository with no path given, pytest loads the conftest file of every
    # testpath before it parses the options: the main job's are the suite's alone, not the checks'.
    known = early_config.known_args_namespace
    if known.main_job and not known.file_or_dir and early_config.invocation_params.dir == early_config.rootpath:
        known.file_or_dir = [str(SUITE_FILE)]


def pytest_configure(config):
    problems = []

    def resolved(function, argument, given_as):
        try:
            return function(argument, config)
        except _ChoosesNothing as why:
            problems.append(f"{given_as}{argument}: {why}")
            return []

    if config.args_source == pytest.Config.ArgsSource.ARGS:
        config.stash[_GIVEN] = list(config.args)
        config.args = [node_id for argument in config.args for node_id in resolved(_in_the_suites_file, argument, "")]
    config.stash[_DESELECTED] = {
        item for argument in config.getoption("deselect") or []
        for item in resolved(_deselected_by, argument, "--deselect ")
    }
    if problems:
        raise pytest.UsageError("\n".join(problems))
    if config.getoption("main_job"):
        collect_the_suite_alone(config)


class _ChoosesNothing(Exception):
    """Why a path or node id that names the suite's file or a C++ file chooses no item."""


class _Named(collections.namedtuple("_Named", "file names folder absolute")):
    """What a path or node id names where its path is the suite's file or a C++ file: the file,
    the names after it, and the folder that its path was taken from, or whether it is absolute."""

    def shown(self, path):
        """A file's path as the argument writes its own."""
        return str(path) if self.absolute else os.path.relpath(path, self.folder)


_CPP_SUFFIXES = (".cpp", ".hpp")


def _named_file(argument, config):
    """What an argument names where its path is the suite's file or a C++ file, or None. A
    relative path is the caller's, or, where it names no file there, the rootdir's, as a node
    id that --collect-only prints (a tool's, written from its root)."""
    path, separator, rest = argument.partition("::")
    for folder in (config.invocation_params.dir, config.rootpath):
        file = folder / path
        if file.is_file() and (file.suffix in _CPP_SUFFIXES or file.resolve() == SUITE_FILE):
            names = rest.split("::") if separator else []
            return _Named(file.resolve(), names, folder.resolve(), pathlib.Path(path).is_absolute())
    return None


def _in_the_suites_file(argument, config):
    """The node ids, in the suite's file, of the items that an argument naming a C++ file
    chooses; any other argument as it is."""
    named = _named_file(argument, config)
    if named is None or named.file == SUITE_FILE:
        return [argument]
    return [f"{SUITE_FILE}::{submodule}::{name}" for submodule, name in _chosen_items(named)]


def _deselected_by(argument, config):
    """The (submodule, item name) of the items that --deselect ARGUMENT names by a C++ file, or
    by the suite's file written otherwise than node ids start; none where pytest's own
    --deselect, a prefix of node ids, takes it."""
    named = _named_file(argument, config)
    if named is None or argument.partition("::")[0] == os.path.relpath(SUITE_FILE, config.rootpath):
        return []
    return _chosen_items(named)


def _chosen_items(named):
    """(submodule, item name), in the suite's order, of the items that the names after a file
    choose and, where it is a C++ file, that it defines."""
    import built_modules  # noqa: F401,PLC0415 - the items are the registered functions of the built module
    import registered  # noqa: PLC0415

    submodule, name, below = [*named.names, None, None, None][:3]
    if submodule is not None and submodule not in registered.SUBMODULES:
        submodules = ", ".join(registered.SUBMODULES)
        raise _ChoosesNothing(f"tests has no submodule {submodule!r} (its submodules: {submodules})")
    if below is not None:
        raise _ChoosesNothing(f"{submodule}::{name} is an item, with nothing below it")
    calls = [call for call in registered.calls()
             if submodule in (None, call.submodule) and name in (None, call.name, registered.item_name(call))]
    if not calls:
        names = [registered.item_name(call) for call in registered.calls_of(submodule)]
        close = difflib.get_close_matches(name, names, n=3)
        hint = f" (did you mean {' or '.join(close)}?)" if close else ""
        raise _ChoosesNothing(f"tests.{submodule} has no item {name}{hint}")
    if named.file != SUITE_FILE:
        defined = [call for call in calls if _definition_of(call.submodule, call.name) == named.file]
        if not defined:
            raise _ChoosesNothing(_not_defined_in(named, calls))
        calls = defined
    return [(call.submodule, registered.item_name(call)) for call in calls]


def _definition_of(submodule, name):
    cpp = cpp_sources.cpp_function(submodule, name)
    return cpp and cpp.path


def _not_defined_in(named, calls):
    """Why a C++ file defines none of the calls that the names after it choose: the source
    that defines the one named, or what the file defines."""
    import registered  # noqa: PLC0415

    submodule, name = [*named.names, None, None][:2]
    if name is not None:
        where = _definition_of(submodule, calls[0].name)
        if where is None:
            return f"the definition of {submodule}.{calls[0].name} was not found (or found twice) in the sources"
        return f"{submodule}.{calls[0].name} is defined in {named.shown(where)}, not in {named.shown(named.file)}"
    its = dict.fromkeys(call.submodule for call in registered.calls()
                        if _definition_of(call.submodule, call.name) == named.file)
    if submodule is not None:
        return f"the file defines no function of {submodule}" + (f", only of {', '.join(its)}" if its else "")
    return "the file defines none of the functions that tests registers, which are the suite's items"


def pytest_sessionfinish(session, exitstatus):
    suite = sys.modules.get("test_suite")
    if suite:
        # At once after Ctrl-C; otherwise the worker is let end by itself, as a process that
        # valgrind watches needs to write its summary.
        suite.close_worker(let_end=exitstatus != pytest.ExitCode.INTERRUPTED)


@pytest.hookimpl(optionalhook=True)
def pytest_xdist_make_scheduler(config, log):
    # pytest-xdist's loadfile groups items by the file of their node id, the suite's file for
    # every suite item: by their C++ source instead, the file where they show.
    if config.getvalue("dist") != "loadfile":
        return None
    from xdist.scheduler import LoadFileScheduling  # noqa: PLC0415 - where pytest-xdist runs the session

    class BySource(LoadFileScheduling):
        def _split_scope(self, nodeid):
            return _cpp_source_of(nodeid, config.rootpath) or super()._split_scope(nodeid)

    return BySource(config, log)


def _cpp_source_of(nodeid, rootpath):
    """The C++ source, from the rootdir, of the suite item of a node id; None for any other
    node id, or an item whose definition was not found."""
    path, _, names = nodeid.partition("::")
    submodule, _, name = names.partition("::")
    if not name or not _is_suite_file(rootpath / path):
        return None
    source = _definition_of(submodule, name.partition("[")[0])
    return source and os.path.relpath(source, rootpath)


@functools.lru_cache(maxsize=None)
def _is_suite_file(path):
    return path.resolve() == SUITE_FILE


@pytest.hookimpl(wrapper=True)
def pytest_runtest_makereport(item, call):
    # A call made ahead of pytest by the worker takes its own time, not the time of pytest's
    # wait for its outcome.
    report = yield
    seconds = getattr(item, "seconds", None)
    if call.when == "call" and seconds is not None:
        report.duration = seconds
    return report


def pytest_report_collectionfinish(config, items):
    # pytest-repeat's --count repeats Python test functions alone (through their parameters),
    # which the suite's items are not. Said as a line, not a warning, which -W error would make
    # an error.
    count = getattr(config.option, "count", None)
    suite = sys.modules.get("test_suite")
    if not isinstance(count, int) or count <= 1 or suite is None:
        return None
    calls = sum(isinstance(item, suite.RegisteredCall) for item in items)
    if not calls:
        return None
    return f"--count {count} repeats Python test functions only: the suite's {calls} item(s) run once each"


def pytest_pycollect_makemodule(module_path, parent):
    # Reached through a symbolic link too.
    if module_path.name == SUITE_FILE.name and module_path.resolve() == SUITE_FILE:
        import test_suite  # noqa: PLC0415 - needs the built modules, which conftest makes importable

        return test_suite.SuiteFile.from_parent(parent, path=module_path)
    return None


def pytest_collection_modifyitems(config, items):
    _select(config, items)
    deselected = config.stash.get(_DESELECTED, None)
    suite = sys.modules.get("test_suite")
    if not deselected or suite is None:
        return
    removed = {id(item) for item in items
               if isinstance(item, suite.RegisteredCall) and (item.call.submodule, item.name) in deselected}
    if removed:
        config.hook.pytest_deselected(items=[item for item in items if id(item) in removed])
        items[:] = [item for item in items if id(item) not in removed]


def _select(config, items):
    patterns = config.getoption("select")
    if not patterns:
        return
    import registered  # noqa: PLC0415
    import test_suite  # noqa: PLC0415

    chosen = {pattern: [] for pattern in patterns}
    for item in items:
        if isinstance(item, test_suite.RegisteredCall):
            for pattern in patterns:
                if registered.selects(pattern, item.call):
                    chosen[pattern].append(item)
    unmatched = [pattern for pattern, matched in chosen.items() if not matched]
    if unmatched:
        # pytest lists the items (--collect-only) even after this error: none is chosen.
        config.hook.pytest_deselected(items=list(items))
        items.clear()
        raise pytest.UsageError("\n".join(_chose_nothing(pattern, config) for pattern in unmatched))
    kept = {id(item) for matched in chosen.values() for item in matched}
    config.hook.pytest_deselected(items=[item for item in items if id(item) not in kept])
    items[:] = [item for item in items if id(item) in kept]


def _chose_nothing(pattern, config):
    """Why --select PATTERN chose no item: no registered function has that name (with the
    closest names that one has), or the given paths and node ids hold none of them."""
    import registered  # noqa: PLC0415

    calls = list(registered.calls())
    if any(registered.selects(pattern, call) for call in calls):
        given = config.stash.get(_GIVEN, None)
        where = f"the items of the given paths or node ids ({' '.join(given)})" if given else "the collected items"
        return f"--select {pattern}: {where} do not include it"
    names = {*registered.SUBMODULES, *(f"{call.submodule}.{call.name}" for call in calls), *(call.name for call in calls)}
    close = difflib.get_close_matches(pattern, sorted(names), n=3)
    hint = f" (did you mean {' or '.join(close)}?)" if close else ""
    return f"--select {pattern}: no registered function has that name{hint}"
