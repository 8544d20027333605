"""Calls that crash or never return, planted in the library: each fails its own item, whose
report says how the call ended and where in C++ it crashed, while the other items pass and
the run ends with its summary, in one process or on pytest-xdist workers; and Ctrl-C during a
call that never returns ends the run at once, with its summary."""

import os
import re
import signal
import subprocess
import time

import pytest

import cpp_sources
import registered
from child_process import as_from_a_terminal
from main_job_child import failure_reports, interpreter_command, main_job
from planted.ending_faults import ENDINGS, HANGS
from suite_paths import ROOT

BOUND = 1


CALLS = {call.case_id: call for call in registered.calls()}


def header(call):
    return f"{call.submodule}.{call.name}"


@pytest.mark.parametrize("workers", [None, 2], ids=["in-one-process", "on-two-workers"])
@pytest.mark.parametrize("ending", ENDINGS, ids=lambda ending: ending.name)
def test_a_call_that_crashes_or_hangs_fails_its_own_item_and_the_run_goes_on(ending, workers):
    submodules = sorted({CALLS[case].submodule for case in ending.ends})
    chosen = [argument for submodule in submodules for argument in ("--select", submodule)]
    arguments = ["-q", "--planted-fault", ending.name, *chosen, "--call-timeout", str(BOUND)]
    output, problem = main_job(arguments, ROOT, workers)
    assert problem and "exit status 1" in problem, output
    reports = failure_reports(output)
    assert sorted(reports) == sorted(header(CALLS[case]) for case in ending.ends), output
    for case, end in ending.ends.items():
        call = CALLS[case]
        cpp = cpp_sources.cpp_function(call.submodule, call.name)
        report = reports[header(call)]
        assert report[0].startswith(f"called   tests.{header(call)}("), report
        assert report[1].startswith(f"C++      {cpp.name} at "), report
        if end.how == HANGS:
            assert report[2:] == [f"ended    did not return within {BOUND} s"], report
            continue
        assert report[2] == f"ended    {end.how}", report
        # From where it crashed out to the test function, each frame named.
        frames = report[3:]
        assert frames[0].startswith(f"at       {end.crashes_in} ("), report
        assert f"{cpp.name}(" in frames[-1] and all(" (" in frame for frame in frames), report
        if end.writes_to_stderr:
            assert re.search(r"Captured stderr call -+\n" + re.escape(end.writes_to_stderr), output), output
    passed = sum(call.submodule in submodules for call in CALLS.values()) - len(ending.ends)
    assert re.search(rf"^=* ?{len(ending.ends)} failed, {passed} passed(, \d+ deselected)? in ", output, re.MULTILINE), output
    assert f"planted fault {ending.name} changed what the library did {len(ending.ends)} time(s)" in output


def test_ctrl_c_during_a_call_that_never_returns_ends_the_run_with_its_summary():
    arguments = ["-v", "--planted-fault", "calls_crash_or_hang", "--select", "navigation"]
    started = subprocess.Popen(
        interpreter_command(arguments), cwd=ROOT, env=dict(os.environ, PYTHONUNBUFFERED="1"),
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, preexec_fn=as_from_a_terminal,
    )
    try:
        # The verbose line of an item ends once the item has: its start is what shows.
        output = b""
        while b"navigation::childByName" not in output:
            received = os.read(started.stdout.fileno(), 65536)
            assert received, output
            output += received
        time.sleep(0.2)
        interrupted = time.monotonic()
        os.killpg(started.pid, signal.SIGINT)
        rest, _ = started.communicate(timeout=30)
        taken = time.monotonic() - interrupted
    finally:
        if started.poll() is None:
            os.killpg(started.pid, signal.SIGKILL)
    output = (output + rest).decode(errors="replace")
    assert taken < 3, output
    assert started.returncode == 2, output
    assert "KeyboardInterrupt" in output
    assert re.search(r"^=+ .* in [\d.]+s.* =+$", output, re.MULTILINE), output
    # Nothing of the run is left: the worker making the call ended with it.
    time.sleep(0.2)
    with pytest.raises(ProcessLookupError):
        os.killpg(started.pid, 0)
