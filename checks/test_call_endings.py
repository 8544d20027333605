"""Calls that crash or never return, planted in the library: each fails its own item, whose
report says how the call ended and where in C++ it crashed, while the other items pass and
the run ends with its summary, in one process or on pytest-xdist workers; and Ctrl-C during a
call that never returns ends the run at once, with its summary. Which items fail is not
listed: whatever registered call reaches a library function that the fault changes fails, as
ending_runs checks. A crash's stack deeper than the crash handler keeps is shown by its innermost
frames and those nearest the item's function, with the count of those between."""

import os
import re
import signal
import subprocess
import time

import pytest

import call_worker
import ending_runs
from child_process import as_from_a_terminal
from main_job_child import interpreter_command, main_job
from planted.ending_faults import ENDINGS
from suite_paths import ROOT

BOUND = 1


@pytest.mark.parametrize("workers", [None, 2], ids=["in-one-process", "on-two-workers"])
@pytest.mark.parametrize("ending", ENDINGS, ids=lambda ending: ending.name)
def test_a_call_that_crashes_or_hangs_fails_its_own_item_and_the_run_goes_on(ending, workers):
    output, problem = main_job(ending_runs.arguments(ending, BOUND), ROOT, workers)
    assert problem and "exit status 1" in problem, output
    ending_runs.check(ending, output, BOUND)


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


def stack(depth, frames, left_out=range(0)):
    """A call_worker.Stack of `depth` frames: the build's at the positions given, named by
    `frames` ({position: function}), and the handler's cut `left_out`."""
    return call_worker.Stack([(at, f"{function}() (tests.so+{at:#x})") for at, function in frames.items()], depth, left_out)


RECURSION = {at: "recurse" for at in range(64)} | {at: "recurse" for at in range(30000, 30100)} | {30100: "own"}


@pytest.mark.parametrize(
    ("crashed", "own", "shown"),
    [
        pytest.param(stack(150, {0: "crash", 1: "library", 2: "own", 3: "pybind"}), "own",
                     ["crash() (tests.so+0x0)", "library() (tests.so+0x1)", "own() (tests.so+0x2)"], id="whole-out-to-its-function"),
        pytest.param(
            stack(30200, RECURSION, range(64, 30000)), "own",
            [*(f"recurse() (tests.so+{at:#x})" for at in range(8)), "(30085 frames left out)",
             *(f"recurse() (tests.so+{at:#x})" for at in range(30093, 30100)), "own() (tests.so+0x7594)"],
            id="deeper-than-kept-the-innermost-and-those-nearest-its-function",
        ),
        pytest.param(
            stack(30200, {2: "crash", 30197: "library", 30198: "own"}, range(64, 30000)), "own",
            ["crash() (tests.so+0x2)", "(30194 frames left out)", "library() (tests.so+0x75f5)", "own() (tests.so+0x75f6)"],
            id="deeper-than-kept-with-few-frames-of-the-build",
        ),
        pytest.param(
            stack(30200, RECURSION, range(64, 30000)), "other",
            [*(f"recurse() (tests.so+{at:#x})" for at in range(8)), "(30192 more frames; other is not among the frames captured)"],
            id="its-function-not-among-those-captured",
        ),
        pytest.param(stack(20, {0: "crash", 1: "library"}), None, ["crash() (tests.so+0x0)", "library() (tests.so+0x1)", "(18 more frames)"],
                     id="no-function-known"),
    ],
)
def test_the_frames_of_a_crash_run_from_where_it_happened_out_to_the_items_function(crashed, own, shown):
    assert call_worker.frames_to_show(crashed, own) == shown
