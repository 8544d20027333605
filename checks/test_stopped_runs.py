"""A run stopped (Ctrl-Z, or SIGSTOP of its process group) and continued later: the time it was
stopped is not time that a call, or a step of the worker between calls, ran. A call that ends
soon after the run is continued passes, wherever the stop found the test process; one that never
returns, or a worker that never starts its call, is still a hang or the runner's error. Each
case stops the process group of a test process and its worker, from within a call (or the step
before one), for longer than the bound."""

import os
import subprocess
import sys
import time

import pytest

import call_worker
import child_wait
from child_process import in_child_process

BOUND = 1
STOP_SECONDS = 2 * BOUND

# Told on its standard input, stops the process group given for a while, then continues it.
STOPPER = """
import os, signal, sys, time
group, seconds = int(sys.argv[1]), float(sys.argv[2])
if os.read(0, 1):
    os.killpg(group, signal.SIGSTOP)
    time.sleep(seconds)
    os.killpg(group, signal.SIGCONT)
"""

# The stopper's standard input, and the read end of the pipe on which the test process lets a
# call stop the run, both inherited by the worker.
_pipes = {}


def _continued_after_a_stop(told):
    """Tells the pipe `told`, which leads to a stop of this process, and returns once it has
    been stopped and continued."""
    looked = time.monotonic()
    os.write(told, b"stop")
    given_up = looked + 30
    while True:
        time.sleep(0.01)
        now = time.monotonic()
        if now - looked > STOP_SECONDS / 2:
            return
        assert now < given_up, "the process group was not stopped within 30 s"
        looked = now


def _stopped_then(rest, result):
    """A call or step that stops its run once the test process lets it, and once continued,
    runs `rest()` and returns `result`."""

    def step(case):
        os.read(_pipes["let"], 1)
        _continued_after_a_stop(_pipes["stop"])
        rest()
        return result

    return step


def _a_while():
    # Longer than a slice of the test process's wait, which a bound that counted the stop would
    # end first.
    time.sleep(2 * child_wait.CHECK_SECONDS)


def _never():
    time.sleep(60)


CALLS = {
    "stops its run, then returns": _stopped_then(_a_while, "answered"),
    "stops its run, then never returns": _stopped_then(_never, None),
}
STEPS_BEFORE = {
    "stops its run before its start, then starts": _stopped_then(_a_while, False),
    "stops its run before its start, then never starts": _stopped_then(_never, False),
}


def answer(case):
    return CALLS.get(case, lambda case: "answered")(case)


def needs_directory(case):
    return STEPS_BEFORE.get(case, lambda case: False)(case)


# The call planned before the one stopped in, whose outcome the test process takes before it
# waits out the stop, outside any wait for the worker; the call; and how it ends.
STOPPED = {
    "in-a-call": (None, "stops its run, then returns", "answered"),
    "in-a-call-while-the-test-process-is-busy": ("answers", "stops its run, then returns", "answered"),
    "in-the-step-before-a-call": (None, "stops its run before its start, then starts", "answered"),
    "in-a-call-that-never-returns": (None, "stops its run, then never returns", f"did not return within {BOUND} s"),
    "in-the-step-before-a-call-that-never-starts": (
        None, "stops its run before its start, then never starts",
        f"the runner's call worker did not start stops its run before its start, then never starts within {BOUND} s",
    ),
}


@pytest.mark.parametrize(("before", "case", "ended"), STOPPED.values(), ids=STOPPED.keys())
@in_child_process(timeout=60)
def test_the_time_a_run_was_stopped_is_not_time_its_call_ran(monkeypatch, before, case, ended):
    os.setpgid(0, 0)
    monkeypatch.setattr(call_worker, "WORKER_BOUND_SECONDS", BOUND)
    stopper = subprocess.Popen(
        [sys.executable, "-c", STOPPER, str(os.getpgid(0)), str(STOP_SECONDS)],
        stdin=subprocess.PIPE, start_new_session=True,
    )
    _pipes["stop"] = stopper.stdin.fileno()
    _pipes["let"], let = os.pipe()
    calls = call_worker.Calls(answer, needs_directory)
    try:
        if before:
            assert calls.outcome(before, lambda: [case], 30).answer == "answered"
            _continued_after_a_stop(let)
        else:
            os.write(let, b"go")
        started = time.monotonic()
        try:
            outcome = calls.outcome(case, list, BOUND)
            found = outcome.answer or outcome.ended
        except call_worker.RunnerError as error:
            found = str(error)
        assert found.startswith(ended), found
        assert time.monotonic() - started < STOP_SECONDS + BOUND + 10
    finally:
        calls.close()
        stopper.stdin.close()
        assert stopper.wait(30) == 0
