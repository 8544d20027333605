"""The pytest plugin of the main job, loaded by pytest.ini in every run: collects
runner/test_suite.py as one item per registered call, chooses items by the registered names
(--select), bounds each call's time (--call-timeout) or makes the calls in the test process
(--calls-in-process), takes a node id that names an item's C++ source for the item's, and with
--main-job runs the suite alone when no test path or node id is given."""

import argparse
import difflib
import pathlib
import sys

import pytest

import cpp_sources

SUITE_FILE = pathlib.Path(__file__).resolve().parent / "test_suite.py"
# The paths and node ids given on the command line, as given.
_GIVEN = pytest.StashKey()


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


def pytest_configure(config):
    if config.args_source == pytest.Config.ArgsSource.ARGS:
        config.stash[_GIVEN] = list(config.args)
        config.args = [_from_cpp_source(argument, config) for argument in config.args]
    if config.getoption("main_job"):
        collect_the_suite_alone(config)


def collect_the_suite_alone(config, option=None):
    """With no test path or node id given, has the session collect runner/test_suite.py alone.
    Paths are the caller's; a node id that names no path from there is read from the
    repository, as pytest prints node ids. Where `option` asks for the suite alone (a planted
    fault), a folder given that holds the suite stands for it, and any other path is refused."""
    if config.args_source != pytest.Config.ArgsSource.ARGS:
        config.args, config.args_source = [str(SUITE_FILE)], pytest.Config.ArgsSource.ARGS
        return
    config.args = [_from_repository(argument, config) for argument in config.args]
    if option is None:
        return
    kept, others = [], []
    for argument in config.args:
        path, separator, _ = argument.partition("::")
        given = (config.invocation_params.dir / path).resolve()
        if given == SUITE_FILE:
            kept.append(argument)
        elif not separator and given.is_dir() and given in SUITE_FILE.parents:
            kept.append(str(SUITE_FILE))
        else:
            others.append(argument)
    if others:
        raise pytest.UsageError(
            f"{option} runs the suite's items alone (runner/test_suite.py), not {' '.join(others)}: "
            "the runner's own tests check the library as it is; run them in a session without it"
        )
    config.args = kept


def _from_cpp_source(argument, config):
    """A suite item's node id written with the item's path, its C++ source, in place of
    runner/test_suite.py (/path/to/clone/factory/filled_arrays.cpp::array.factory::zeros_c_order_float),
    as a tool that joins an item's path to the names below its file writes it: the node id in
    the suite's file."""
    path, separator, rest = argument.partition("::")
    source = config.invocation_params.dir / path
    if not separator or source.suffix not in (".cpp", ".hpp") or not source.is_file():
        return argument
    folders = {(cpp_sources.ROOT / folder).resolve() for folder in cpp_sources.TEST_FOLDERS}
    return f"{SUITE_FILE}::{rest}" if source.resolve().parent in folders else argument


def _from_repository(argument, config):
    path, separator, rest = argument.partition("::")
    if (config.invocation_params.dir / path).exists() or not (config.rootpath / path).exists():
        return argument
    return str(config.rootpath / path) + separator + rest


def pytest_sessionfinish(session, exitstatus):
    suite = sys.modules.get("test_suite")
    if suite:
        # At once after Ctrl-C; otherwise the worker is let end by itself, as a process that
        # valgrind watches needs to write its summary.
        suite.close_worker(let_end=exitstatus != pytest.ExitCode.INTERRUPTED)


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
