"""Calls that crash or never return, planted in the library: each fails its own item, whose
report says how the call ended and where in C++ it crashed, while the other items pass and
the run ends with its summary, in one process or on pytest-xdist workers; and Ctrl-C during a
call that never returns ends the run at once, with its summary. Which items fail is not
listed: whatever registered call reaches a library function that the fault changes, its crash's
frames must run from the planted function through that library function out to the item's own
C++ function (a hang names its library function on standard error)."""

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


def header(call):
    return f"{call.submodule}.{call.name}"


def function_of(frame):
    """A frame's function without parameters or ABI tag: "Node::path" of
    "         Node::path[abi:cxx11]() const (libplanted_faults_tree.so+0xb87b)"."""
    return re.sub(r"\[abi:\w+\]", "", frame.removeprefix("at").strip().split("(", 1)[0])


def library_function_ended(ending, report):
    """The library function of the ending's table that ended the item's call: the innermost
    of its crash's frames that the table holds, or the one its hang names on standard error."""
    if report.lines[2:3] == [f"ended    did not return within {BOUND} s"]:
        named = [function for function, end in ending.ends.items()
                 if end.how == HANGS and end.writes_to_stderr == report.stderr]
        assert named, f"a hang that names no hanging function of the table: {report}"
        return named[0]
    reached = [function for function in map(function_of, report.lines[3:]) if function in ending.ends]
    assert reached, f"a crash whose frames pass through no function of the table ({', '.join(ending.ends)}): {report}"
    return reached[0]


@pytest.mark.parametrize("workers", [None, 2], ids=["in-one-process", "on-two-workers"])
@pytest.mark.parametrize("ending", ENDINGS, ids=lambda ending: ending.name)
def test_a_call_that_crashes_or_hangs_fails_its_own_item_and_the_run_goes_on(ending, workers):
    chosen = [argument for submodule in ending.submodules for argument in ("--select", submodule)]
    arguments = ["-q", "--planted-fault", ending.name, *chosen, "--call-timeout", str(BOUND)]
    output, problem = main_job(arguments, ROOT, workers)
    assert problem and "exit status 1" in problem, output
    reports = failure_reports(output)
    calls = {header(call): call for call in registered.calls() if call.submodule in ending.submodules}
    assert set(reports) <= set(calls), output
    shown = set()
    for item, report in reports.items():
        cpp = cpp_sources.cpp_function(calls[item].submodule, calls[item].name)
        assert report.lines[0].startswith(f"called   tests.{item}("), report
        assert report.lines[1].startswith(f"C++      {cpp.name} at "), report
        function = library_function_ended(ending, report)
        end = ending.ends[function]
        shown.add(function)
        assert report.stderr == end.writes_to_stderr, report
        if end.how == HANGS:
            assert report.lines[2:] == [f"ended    did not return within {BOUND} s"], report
            continue
        assert report.lines[2] == f"ended    {end.how}", report
        # From the planted function through the library function out to the item's own C++
        # function, each frame named.
        frames = report.lines[3:]
        assert frames[0].startswith(f"at       {end.planted} ("), report
        assert function_of(frames[-1]) == cpp.name, report
        assert function in map(function_of, frames[1:-1]) and all(" (" in frame for frame in frames), report
    assert shown == set(ending.ends), f"endings never shown: {sorted(set(ending.ends) - shown)}\n{output}"
    failed, passed = len(reports), len(calls) - len(reports)
    assert re.search(rf"^=* ?{failed} failed, {passed} passed(, \d+ deselected)? in ", output, re.MULTILINE), output
    assert f"planted fault {ending.name} changed what the library did {failed} time(s)" in output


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
