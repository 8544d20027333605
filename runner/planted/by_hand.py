"""A planted fault chosen by hand for a pytest run, loaded by pytest.ini in every run:
--planted-fault NAME loads the fault object of NAME's topic into the process's global scope
and sets PLANTED_FAULT before anything loads the library, as the children of the planted-fault
tests do, and the run collects the suite alone; --planted-faults lists the faults with their
descriptions. The summary counts the fault's uses in the items that ran, each time one ran: the
call worker makes calls ahead of pytest, and those whose items never ran, or whose outcome was
thrown away, count nothing.

The fault object stays in the process: a later pytest session in it (pytest.main again,
pytester's runpytest_inprocess) that asks for another fault or none, and one that asks for a
fault after the library was loaded, are refused, as they would run with the wrong fault."""

import ctypes
import json
import os
import subprocess
import sys

import pytest

import call_worker
import planted
import suite_paths
from suite_file import collect_the_suite_alone

_PLANTED = pytest.StashKey()
_USES = pytest.StashKey()  # in the items that this process ran
_WORKER_USES = pytest.StashKey()
_UNREPORTED = pytest.StashKey()  # how many pytest-xdist workers ended without telling their count


def pytest_addoption(parser):
    group = parser.getgroup("planted faults")
    group.addoption(
        "--planted-fault", action="append", metavar="NAME", help="run with the planted fault NAME in the library",
    )
    group.addoption("--planted-faults", action="store_true", help="list the planted faults with their descriptions")


def _catalog(*arguments):
    """The catalog's answer from a child process, which may load the library: this one must not
    before the fault is in place."""
    environment = dict(os.environ, PYTHONPATH=str(suite_paths.RUNNER_DIR))
    return subprocess.run(
        [sys.executable, "-m", "planted.catalog", *arguments], capture_output=True, text=True, env=environment,
    )


@pytest.hookimpl(tryfirst=True)
def pytest_load_initial_conftests(early_config):
    names = early_config.known_args_namespace.planted_fault
    if names is None:
        return
    if len(names) > 1:
        raise pytest.UsageError(f"--planted-fault given {len(names)} times ({', '.join(map(repr, names))}): one fault at a time")
    (name,) = names
    if not name:
        raise pytest.UsageError("--planted-fault '': name a fault (--planted-faults lists them)")
    answer = _catalog(name)
    if answer.returncode != 0:
        raise pytest.UsageError(answer.stderr.strip() or f"the catalog of planted faults failed ({answer.returncode})")
    fault = json.loads(answer.stdout)
    # A fault object, once loaded, stays ahead of the library until the process ends: a session
    # runs with the fault it asks for, or none, only where the process holds just that.
    topics, library = planted.in_this_process()
    if topics != {fault["topic"]} or os.environ.get("PLANTED_FAULT") != name:
        if topics:
            raise pytest.UsageError(f"--planted-fault {name}: {_holds(topics)}; {_NEW_INTERPRETER}")
        if library:
            raise pytest.UsageError(
                f"--planted-fault {name}: this process has loaded the library already (an earlier pytest session "
                f"in it, or an import of tests or core_bindings), and the fault must be loaded ahead of it; {_NEW_INTERPRETER}"
            )
    os.environ["PLANTED_FAULT"] = name
    objects = planted.load_faults(planted.shared_object(fault["topic"]))
    for count in (objects.planted_fault_uses, objects.planted_fault_uses_here):
        count.restype = ctypes.c_long
    early_config.stash[_PLANTED] = (name, fault, objects)
    early_config.stash[_USES] = 0
    # Only a run with a fault planted counts its items' uses.
    early_config.pluginmanager.register(_ItemUses(objects.planted_fault_uses_here), "planted-fault-item-uses")


_NEW_INTERPRETER = "run this session in a new interpreter (python -m pytest ...)"


def _holds(topics):
    held = os.environ.get("PLANTED_FAULT") or f"of {' and '.join(sorted(topics))} (PLANTED_FAULT unset)"
    return f"this process holds the planted fault {held}, which an earlier pytest session in it loaded for good"


@pytest.hookimpl(trylast=True)
def pytest_configure(config):
    if _PLANTED in config.stash:
        # The runner's own tests check the library as it is, and some would not even import.
        collect_the_suite_alone(config, f"--planted-fault {config.stash[_PLANTED][0]}")
        return
    names = config.getoption("planted_fault")
    if names:
        raise pytest.UsageError(
            f"--planted-fault {names[0]}: the fault must be loaded before runner/conftest.py loads the library, which "
            f"the clone's pytest.ini makes sure of (-p planted.by_hand), and this run reads {config.inipath or 'no ini file'}: "
            f"run it with -c {suite_paths.ROOT / 'pytest.ini'}, or through {suite_paths.ROOT / 'scripts' / 'run-suite'}"
        )
    topics, _ = planted.in_this_process()
    if topics:
        raise pytest.UsageError(f"{_holds(topics)}, and this session asks for none; {_NEW_INTERPRETER}")


def use_counter(config):
    """The count of the planted fault's uses for the call worker to read around each call, or
    None where no fault is planted."""
    if _PLANTED not in config.stash:
        return None
    objects = config.stash[_PLANTED][2]
    return call_worker.Counter(objects.planted_fault_uses_here, objects.planted_fault_uses)


def pytest_cmdline_main(config):
    if not config.getoption("planted_faults"):
        return None
    answer = _catalog()
    sys.stdout.write(answer.stdout)
    sys.stderr.write(answer.stderr)
    return answer.returncode


def pytest_report_header(config):
    if _PLANTED in config.stash:
        name, fault, _ = config.stash[_PLANTED]
        return [f"planted fault: {name} ({fault['topic']}): {fault['description']}"]
    return None


class _ItemUses:
    """Adds up the planted fault's uses of each item that runs: those in this process (an item
    of the runner's own tests; a suite item's calls under --calls-in-process), and those of a
    suite item's calls in the call worker."""

    def __init__(self, here):
        self.here = here

    @pytest.hookimpl(wrapper=True)
    def pytest_runtest_protocol(self, item):
        start = self.here() + getattr(item, "uses_in_worker", 0)
        try:
            return (yield)
        finally:
            item.config.stash[_USES] += self.here() + getattr(item, "uses_in_worker", 0) - start


def pytest_sessionfinish(session):
    # A pytest-xdist worker hands its count to the controller, which makes no calls itself.
    if _PLANTED in session.config.stash and hasattr(session.config, "workeroutput"):
        session.config.workeroutput["planted_fault_uses"] = session.config.stash[_USES]


@pytest.hookimpl(optionalhook=True)
def pytest_testnodedown(node, error):
    config = node.config
    if _PLANTED not in config.stash:
        return
    # A worker that died (a crash, an out-of-memory kill) told nothing: its count is unknown.
    told = getattr(node, "workeroutput", {})
    if "planted_fault_uses" in told:
        config.stash[_WORKER_USES] = config.stash.get(_WORKER_USES, 0) + told["planted_fault_uses"]
    else:
        config.stash[_UNREPORTED] = config.stash.get(_UNREPORTED, 0) + 1


def pytest_terminal_summary(terminalreporter, config):
    if _PLANTED not in config.stash:
        return
    name = config.stash[_PLANTED][0]
    distributed = getattr(config.option, "dist", "no") != "no"
    if distributed and _WORKER_USES not in config.stash and _UNREPORTED not in config.stash:
        return  # interrupted before any pytest-xdist worker could tell its count
    # The count of the items that ran here, or the pytest-xdist workers' counts, short of those
    # that died.
    uses = config.stash[_USES] + config.stash.get(_WORKER_USES, 0)
    unreported = config.stash.get(_UNREPORTED, 0)
    untold = f" ({unreported} pytest-xdist worker(s) ended without reporting theirs)" if unreported else ""
    terminalreporter.write_line(f"planted fault {name} changed what the library did {uses} time(s){untold}")
