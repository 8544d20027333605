"""Child processes with a time bound, so that a crash or a hang of the code under test fails
one case instead of ending the whole run: run_python for a child interpreter, and
in_child_process to run a test case in a forked copy of the test process. Meant for cases
that hand the library memory it could read or write outside of, or loop over for long. A
child inherits the environment (the sanitizer runtime that scripts/run-sanitized preloads, the
one BLAS thread that conftest sets).

Starting an interpreter and importing NumPy cost a tenth of a second, more than most children
run for: run_python takes its children from a fork server (fork_server.py) that has done both
once, and starts a new interpreter only for what a forked child cannot have."""

import atexit
import faulthandler
import functools
import json
import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import traceback

import pytest

import child_wait
from fork_server import start_variables
from suite_paths import ROOT, RUNNER_DIR

CHECKS_DIR = pathlib.Path(__file__).resolve().parent
# The module path of a child that imports the checks' modules, and the runner's that they use.
CHECKS_PATH = os.pathsep.join([str(CHECKS_DIR), str(RUNNER_DIR)])
_FORK_SERVER = pathlib.Path(__file__).with_name("fork_server.py")


def _outcome(returncode):
    if returncode < 0:
        return f"was killed by {signal.Signals(-returncode).name}"
    return f"ended with exit status {returncode}"


def _problem(returncode, stdout, stderr):
    return f"the child process {_outcome(returncode)}:\n{stdout[-6000:]}\n{stderr[-6000:]}"


def _timed_out(timeout):
    return f"the child process did not end within {timeout} s"


class _ForkServer:
    """A fork server of this test process, started on first use with the process's environment
    of that moment, and the built modules of `preloaded` imported, where given, after the fault
    object `faults`, where given, and pytest, where asked."""

    def __init__(self, preloaded, runs_pytest, faults):
        options = [*(["--pytest"] if runs_pytest else []), *(["--faults", faults] if faults else [])]
        # The server imports the runner's modules: from its PYTHONPATH, which its children do not keep.
        path = os.pathsep.join(filter(None, [str(RUNNER_DIR), os.environ.get("PYTHONPATH")]))
        self.process = subprocess.Popen(
            [sys.executable, str(_FORK_SERVER), *options, *([preloaded] if preloaded else [])],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=ROOT, env=dict(os.environ, PYTHONPATH=path),
        )
        self.start_variables = start_variables(os.environ)
        atexit.register(self.stop)

    def stop(self):
        self.process.stdin.close()
        self.process.wait()

    def serves(self, environment):
        return start_variables(environment) == self.start_variables

    def run(self, arguments, timeout, cwd, environment):
        with tempfile.TemporaryDirectory(prefix="child-output-") as output:
            request = {"arguments": arguments, "timeout": timeout, "cwd": str(cwd), "env": environment,
                       "stdout": f"{output}/stdout", "stderr": f"{output}/stderr"}
            self.process.stdin.write(json.dumps(request).encode() + b"\n")
            self.process.stdin.flush()
            reply = self.process.stdout.readline()
            if not reply:
                raise RuntimeError(f"the fork server ended with exit status {self.process.wait()}")
            reply = json.loads(reply)
            stdout, stderr = (_read_text(pathlib.Path(output, name)) for name in ("stdout", "stderr"))
        if reply.get("timed_out"):
            return stdout, _timed_out(timeout)
        if reply["returncode"] != 0:
            return stdout, _problem(reply["returncode"], stdout, stderr)
        return stdout, None


def _read_text(path):
    return path.read_bytes().decode(errors="replace") if path.exists() else ""


# (the folder of built modules they preloaded, or None; whether they imported pytest; the
# fault object they loaded first, or None) -> _ForkServer
_servers = {}


def run_python(arguments, timeout, cwd=None, env=None, preloaded=None, runs_pytest=False, faults=None):
    """Runs `python <arguments>` in `cwd` with the environment `env` (by default this
    process's); returns (its standard output, None), or (what it wrote to its standard output,
    why it did not end normally, with the end of what it wrote). `preloaded`, a folder of built
    modules, lets the child start with core_bindings and tests imported from it, for a child
    that imports them before anything else; `runs_pytest` with pytest imported, for a child
    that runs it (a server that has imported pytest costs every other child more); `faults`, a
    topic's fault object, with it loaded before the built modules, for a child that plants one
    of its faults (PLANTED_FAULT in `env`)."""
    environment = dict(os.environ if env is None else env)
    # Interpreter options take effect as an interpreter starts: a forked child cannot have them.
    if arguments[:1] in (["-m"], ["-c"]) or not arguments[0].startswith("-"):
        kind = (str(preloaded) if preloaded else None, runs_pytest, str(faults) if faults else None)
        server = _servers.get(kind)
        if server is None or server.process.poll() is not None:
            server = _servers[kind] = _ForkServer(*kind)
        if server.serves(environment):
            return server.run(arguments, timeout, cwd or os.getcwd(), environment)
    try:
        child = subprocess.run([sys.executable, *arguments], capture_output=True, text=True, timeout=timeout,
                               cwd=cwd, env=environment)
    except subprocess.TimeoutExpired as expired:
        return _text(expired.stdout), _timed_out(timeout)
    if child.returncode != 0:
        return child.stdout, _problem(child.returncode, child.stdout, child.stderr)
    return child.stdout, None


def _text(output):
    # What a child killed at its time limit wrote comes as bytes, or None.
    return output.decode(errors="replace") if isinstance(output, bytes) else output or ""


def _run_forked(call, timeout):
    """Calls `call()` in a forked copy of this process; returns None when it returned, or why
    it did not: its exception with traceback, a signal, or the time bound."""
    sys.stdout.flush()
    sys.stderr.flush()
    report_read, report_write = os.pipe()
    try:
        child = os.fork()
    except BaseException:
        os.close(report_read)
        os.close(report_write)
        raise
    if child == 0:
        os.close(report_read)
        report = os.fdopen(report_write, "w", errors="replace")
        # A crash shows where it happened, in what the parent reports.
        faulthandler.enable(report)
        status = 0
        try:
            call()
        except BaseException:  # noqa: BLE001 - whatever ends the case is its outcome
            report.write(traceback.format_exc()[-12000:])
            status = 1
        report.flush()
        sys.stdout.flush()
        sys.stderr.flush()
        # A forked test process must not run the exit handlers of the one it copies.
        os._exit(status)
    os.close(report_write)
    child = child_wait.Child(child)
    try:
        report, ended = child.read_to_end(report_read, child_wait.Bound(timeout))
    finally:
        child.kill()
        os.close(report_read)
    if not ended:
        return _timed_out(timeout)
    returncode = os.waitstatus_to_exitcode(child.status)
    report = report.decode(errors="replace")
    if returncode == 0:
        return None
    if returncode == 1 and report:
        return report
    return f"the child process {_outcome(returncode)}" + (f":\n{report}" if report else "")


def as_from_a_terminal():
    """For subprocess's preexec_fn: the child gets a session of its own, whose process group
    takes Ctrl-C as one (os.killpg), and SIGINT and SIGHUP as a terminal delivers them. A runner
    started in the background of a shell ignores SIGINT, one started by nohup SIGHUP, and its
    children would inherit that."""
    os.setsid()
    for number in (signal.SIGINT, signal.SIGHUP):
        signal.signal(number, signal.SIG_DFL)


def in_child_process(timeout=120):
    """Decorates a test function: each of its cases runs in a forked copy of the test process,
    where it must pass within `timeout` seconds."""

    def decorate(test):
        @functools.wraps(test)
        def run_case(*args, **kwargs):
            problem = _run_forked(lambda: test(*args, **kwargs), timeout)
            if problem:
                node_id = os.environ["PYTEST_CURRENT_TEST"].rsplit(" ", 1)[0]
                pytest.fail(f"{node_id}: {problem}", pytrace=False)

        return run_case

    return decorate
