"""Runs a test case again in a child interpreter of its own, with a time bound, so that a crash
or a hang of the code under test fails that case instead of ending the whole run. Meant for
cases that hand the library memory it could read or write outside of, or loop over for long."""

import functools
import os
import pathlib
import signal
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parent.parent
_IN_CHILD = "SUITE_CASE_IN_CHILD_PROCESS"
_CHILD_ENVIRONMENT = {_IN_CHILD: "1"}


def _outcome(returncode):
    if returncode < 0:
        return f"was killed by {signal.Signals(-returncode).name}"
    return f"ended with exit status {returncode}"


def in_child_process(timeout=120):
    """Decorates a test function: each of its cases runs as a pytest run of that one case in a
    child process, which must pass within `timeout` seconds."""

    def decorate(test):
        @functools.wraps(test)
        def run_case(*args, **kwargs):
            if os.environ.get(_IN_CHILD):
                return test(*args, **kwargs)
            # "runner/test_x.py::test_y[case] (call)": the case being run, relative to ROOT.
            node_id = os.environ["PYTEST_CURRENT_TEST"].rsplit(" ", 1)[0]
            try:
                child = subprocess.run(
                    [sys.executable, "-m", "pytest", "-q", "-p", "no:xdist", node_id],
                    cwd=ROOT, env=dict(os.environ, **_CHILD_ENVIRONMENT),
                    capture_output=True, text=True, timeout=timeout,
                )
            except subprocess.TimeoutExpired:
                pytest.fail(f"{node_id} did not finish within {timeout} s in its child process", pytrace=False)
            if child.returncode != 0:
                pytest.fail(f"{node_id} {_outcome(child.returncode)} in its child process:\n"
                            f"{child.stdout[-6000:]}\n{child.stderr[-6000:]}", pytrace=False)
            return None

        return run_case

    return decorate
