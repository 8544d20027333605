"""Child interpreters with a time bound, so that a crash or a hang of the code under test fails
one case instead of ending the whole run: run_python for any child, and in_child_process to
run a test case again in one. Meant for cases that hand the library memory it could read or
write outside of, or loop over for long. A child inherits the environment (the sanitizer
runtime that scripts/run-sanitized preloads, the one BLAS thread that conftest sets)."""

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


def run_python(arguments, timeout, **options):
    """Runs `python <arguments>`; returns (its standard output, None), or (what it wrote to
    its standard output, why it did not end normally, with the end of what it wrote)."""
    try:
        child = subprocess.run([sys.executable, *arguments], capture_output=True, text=True, timeout=timeout, **options)
    except subprocess.TimeoutExpired as expired:
        return _text(expired.stdout), f"the child process did not end within {timeout} s"
    if child.returncode != 0:
        return child.stdout, f"the child process {_outcome(child.returncode)}:\n{child.stdout[-6000:]}\n{child.stderr[-6000:]}"
    return child.stdout, None


def _text(output):
    # What a child killed at its time limit wrote comes as bytes, or None.
    return output.decode(errors="replace") if isinstance(output, bytes) else output or ""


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
            _, problem = run_python(
                ["-m", "pytest", "-q", "-p", "no:xdist", node_id], timeout,
                cwd=ROOT, env=dict(os.environ, **_CHILD_ENVIRONMENT),
            )
            if problem:
                pytest.fail(f"{node_id}: {problem}", pytrace=False)
            return None

        return run_case

    return decorate
