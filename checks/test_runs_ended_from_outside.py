"""A main-job run ended from outside during a call that never returns leaves nothing, however it
ends: by the signals that `timeout`, a CI service's cancel button or a closed terminal send, by
SIGKILL, or by a plugin's os._exit, in one process or on pytest-xdist workers. Its call workers'
folders in TMPDIR are gone, and so is every process it started, within a few seconds. SIGKILL and
os._exit run no handler of pytest's: the folders' keepers remove them."""

import ctypes
import os
import signal
import subprocess
import time

import pytest

from child_process import as_from_a_terminal, in_child_process
from main_job_child import interpreter_command
from suite_paths import ROOT

_PR_SET_CHILD_SUBREAPER = 36
BOUND_SECONDS = 15
ARGUMENTS = ["-v", "--planted-fault", "calls_crash_or_hang", "--select", "navigation"]

# Ends pytest during its wait for the call that never returns, as a plugin may.
EXITS_AT_ONCE = """
import os
import signal


def pytest_runtest_logstart(nodeid, location):
    if nodeid.endswith("::childByName"):
        signal.signal(signal.SIGALRM, lambda *_: os._exit(3))
        signal.setitimer(signal.ITIMER_REAL, 0.3)
"""


def _signalled(*numbers, group=False):
    """Ends the run with these signals, sent in turn to pytest or to its process group."""

    def end(pid):
        for number in numbers:
            (os.killpg if group else os.kill)(pid, number)

    return end


# pytest-xdist workers (or None), what else pytest is given, how the run is ended (None: it ends
# itself) and the exit code that says so.
ENDINGS = {
    "SIGTERM": (None, [], _signalled(signal.SIGTERM), -signal.SIGTERM),
    "SIGHUP": (None, [], _signalled(signal.SIGHUP), -signal.SIGHUP),
    "SIGKILL": (None, [], _signalled(signal.SIGKILL), -signal.SIGKILL),
    "os._exit-in-a-plugin": (None, ["-p", "exits_at_once"], None, 3),
    # Its worker killed in its call too, as `timeout -s KILL` kills them.
    "SIGKILL-to-its-process-group": (None, [], _signalled(signal.SIGKILL, group=True), -signal.SIGKILL),
    # A shell whose terminal closes hangs up its stopped jobs, and continues them.
    "stopped-then-its-terminal-closed": (
        None, [], _signalled(signal.SIGSTOP, signal.SIGHUP, signal.SIGCONT, group=True), -signal.SIGHUP,
    ),
    "on-two-workers-SIGTERM-to-its-process-group": (2, [], _signalled(signal.SIGTERM, group=True), -signal.SIGTERM),
}


def _worker_folders(temporary):
    return [path for path in temporary.iterdir() if path.name.startswith("suite-calls-")]


def _wait_for(condition, what):
    given_up = time.monotonic() + BOUND_SECONDS
    while not condition():
        assert time.monotonic() < given_up, f"{what} after {BOUND_SECONDS} s"
        time.sleep(0.02)


def _descendants_ended():
    """Whether every process that this one started has ended: as a subreaper, it is the parent
    of those whose parents ended before them."""
    try:
        os.waitpid(-1, os.WNOHANG)
    except ChildProcessError:
        return True
    return False


@pytest.mark.parametrize(("workers", "options", "end", "exit_code"), ENDINGS.values(), ids=ENDINGS.keys())
@in_child_process(timeout=90)
def test_a_run_ended_from_outside_leaves_no_folder_and_no_process(tmp_path, workers, options, end, exit_code):
    assert ctypes.CDLL(None).prctl(_PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0
    temporary, plugins = tmp_path / "temporary", tmp_path / "plugins"
    temporary.mkdir()
    plugins.mkdir()
    (plugins / "exits_at_once.py").write_text(EXITS_AT_ONCE)
    environment = dict(os.environ, TMPDIR=str(temporary), PYTHONPATH=str(plugins))
    with open(tmp_path / "output", "wb") as output:
        run = subprocess.Popen(interpreter_command([*ARGUMENTS, *options], workers), cwd=ROOT, env=environment,
                               stdout=output, stderr=subprocess.STDOUT, preexec_fn=as_from_a_terminal)
    try:
        if end:
            _wait_for(lambda: len(_worker_folders(temporary)) >= (workers or 1) or run.poll() is not None,
                      "no call worker had started")
            # Into the call that never returns.
            time.sleep(0.5)
            assert run.poll() is None, (tmp_path / "output").read_text()
            end(run.pid)
        run.wait(BOUND_SECONDS)
        _wait_for(_descendants_ended, "processes of the run were left")
    finally:
        if run.poll() is None:
            os.killpg(run.pid, signal.SIGKILL)
    assert run.returncode == exit_code, (tmp_path / "output").read_text()
    # pytest-xdist's controller keeps the base of its workers' tmp_path there, as pytest keeps it.
    assert _worker_folders(temporary) == []
