"""The call worker on its own, with calls written here: what a call writes reaches the test
process whichever way the call ends; a call that crashes, exits or never returns ends the
worker alone, with what it had written, and the calls planned after it are made by a new
one; a call's directory is removed however it ends; and the runner's own failures, in a
call or at the worker's start, are errors that say so."""

import ctypes
import os
import pathlib
import signal
import sys
import time

import pytest

import call_worker

libc = ctypes.CDLL(None)


def writes_everywhere(case):
    """Writes through each of the ways a test function can: C stdio, the descriptor and
    Python's streams, to standard output and error."""
    libc.printf(b"printf %s\n", case.encode())
    os.write(1, b"write\n")
    print("print")
    libc.fprintf(ctypes.c_void_p.in_dll(libc, "stderr"), b"fprintf\n")
    print("print to stderr", file=sys.stderr)


def crashes(case):
    libc.printf(b"before the crash\n")
    os.kill(os.getpid(), signal.SIGSEGV)


def exits(case):
    libc.printf(b"before exit\n")
    os._exit(3)


def never_returns(case):
    os.write(1, b"before the hang\n")
    time.sleep(60)


def where_then_crashes(case):
    os.write(1, os.getcwd().encode())
    os.kill(os.getpid(), signal.SIGSEGV)


def fails_in_the_runner(case):
    raise KeyError(case)


CALLS = {
    "writes": writes_everywhere,
    "crashes": crashes,
    "exits": exits,
    "never returns": never_returns,
    "fails in the runner": fails_in_the_runner,
    "answers": lambda case: ["the answer", case],
    "where": lambda case: os.getcwd(),
    "where, then crashes": where_then_crashes,
}


def answer(case):
    return CALLS[case.split("#")[0]](case)


@pytest.fixture
def calls():
    made = call_worker.Calls(answer, lambda case: case.startswith("where"))
    yield made
    made.close()


def test_what_a_call_writes_reaches_the_test_process(calls):
    outcome = calls.outcome("writes", lambda: ["answers"], 30)
    assert (outcome.printed, outcome.errors) == ("printf writes\nwrite\nprint\n", "fprintf\nprint to stderr\n")
    assert outcome.answer is None and outcome.ended is None and outcome.seconds >= 0
    # The next call's part of the files is its own.
    assert calls.outcome("answers", list, 30)[:5] == (["the answer", "answers"], None, [], "", "")


@pytest.mark.parametrize(
    ("case", "ended", "printed"),
    [
        ("crashes", "crashed: SIGSEGV (segmentation fault)", "before the crash\n"),
        ("exits", "ended the process with exit status 3", "before exit\n"),
        ("never returns", "did not return within 0.5 s", "before the hang\n"),
    ],
)
def test_a_call_that_ends_the_worker_fails_alone_with_what_it_wrote(calls, case, ended, printed):
    planned = lambda: [case, "answers#after"]  # noqa: E731
    assert calls.outcome("answers#before", planned, 30).answer == ["the answer", "answers#before"]
    started = time.monotonic()
    outcome = calls.outcome(case, lambda: ["answers#after"], 0.5)
    assert (outcome.answer, outcome.ended, outcome.printed) == (None, ended, printed)
    assert time.monotonic() - started < 10
    # Made by a new worker.
    assert calls.outcome("answers#after", list, 30).answer == ["the answer", "answers#after"]


def test_calls_that_pytest_skips_are_dropped_from_the_plan(calls):
    upcoming = lambda: ["answers#2", "crashes", "answers#4"]  # noqa: E731
    assert calls.outcome("answers#1", upcoming, 30).answer == ["the answer", "answers#1"]
    worker = calls.worker
    assert calls.outcome("answers#4", list, 30).answer == ["the answer", "answers#4"]
    # The crash of a call that pytest skipped ended the worker: what comes next is a new one's.
    assert calls.outcome("answers#5", list, 30).answer == ["the answer", "answers#5"]
    assert calls.worker is not worker


@pytest.mark.parametrize("case", ["where", "where, then crashes"])
def test_a_call_that_needs_a_directory_works_in_a_new_one_removed_however_it_ends(calls, case):
    outcome = calls.outcome(case, list, 30)
    directory = pathlib.Path(outcome.answer or outcome.printed)
    assert directory.name.startswith("suite-io-") and directory != pathlib.Path.cwd()
    assert not directory.exists()


def test_the_runners_own_failure_in_a_call_is_an_error_naming_the_call(calls):
    with pytest.raises(RuntimeError) as raised:
        calls.outcome("fails in the runner", list, 30)
    assert str(raised.value).startswith("the runner failed in its call worker, making fails in the runner:\n")
    assert "KeyError: 'fails in the runner'" in str(raised.value)


def test_a_worker_that_cannot_start_is_an_error_that_says_why(calls, monkeypatch, tmp_path):
    monkeypatch.setattr(call_worker, "CRASH_REPORT", tmp_path / "no-crash-report.so")
    with pytest.raises(RuntimeError) as raised:
        calls.outcome("answers", list, 30)
    assert str(raised.value).startswith("the runner's call worker failed:\n")
    assert "no-crash-report.so" in str(raised.value)
