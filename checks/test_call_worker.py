"""The call worker on its own, with calls written here: what a call writes reaches the test
process whichever way the call ends; a call that crashes, exits or never returns ends the
worker alone, with what it had written, and the calls planned after it are made by a new
one, also where the call's own children outlive it; the bound is the call's own; a call's
directory is removed however it ends, and the worker's wherever it is killed; an exception
raised during the wait (another plugin's timeout) ends the worker, keeping what the call had
done; each outcome counts the uses of its own call alone; the runner's own failures, in a
call, at the worker's start or in the gaps between calls, are errors that say so and leave no
process, descriptor or directory; and at the session's end the worker ends by itself."""

import ctypes
import errno
import itertools
import mmap
import os
import pathlib
import signal
import sys
import tempfile
import time

import pytest

import call_worker
import folder_keeper
from child_process import in_child_process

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


def fails_in_the_runner(case):
    raise KeyError(case)


def forks_then_crashes(case):
    """Leaves a child that holds every descriptor of the worker, the pipe of its reports too."""
    child = os.fork()
    if child == 0:
        time.sleep(30)
        os._exit(0)
    os.write(1, f"{child}".encode())
    os.kill(os.getpid(), signal.SIGSEGV)


# A count of uses as the planted faults keep it: in each process alone, and in memory shared
# with the processes forked after it was made.
_USED_HERE = [0]
_USED_EVERYWHERE = ctypes.c_long.from_buffer(mmap.mmap(-1, ctypes.sizeof(ctypes.c_long)))
COUNTER = call_worker.Counter(lambda: _USED_HERE[0], lambda: _USED_EVERYWHERE.value)


def uses_then(times, ending=lambda: None):
    """A call that uses something `times` times, then ends as `ending()` ends it."""

    def call(case):
        _USED_HERE[0] += times
        _USED_EVERYWHERE.value += times
        ending()

    return call


def where_then(ending):
    """A call that writes its working directory, then ends as `ending()` ends it."""

    def call(case):
        os.write(1, os.getcwd().encode())
        ending()

    return call


CALLS = {
    "writes": writes_everywhere,
    "crashes": crashes,
    "exits": exits,
    "never returns": never_returns,
    "fails in the runner": fails_in_the_runner,
    "answers": lambda case: ["the answer", case],
    "where": lambda case: os.getcwd(),
    "where, then crashes": where_then(lambda: os.kill(os.getpid(), signal.SIGSEGV)),
    "where, then is killed": where_then(lambda: os.kill(os.getpid(), signal.SIGKILL)),
    "where, then never returns": where_then(lambda: time.sleep(60)),
    "forks, then crashes": forks_then_crashes,
    "uses 2": uses_then(2),
    "uses 3, then crashes": uses_then(3, lambda: os.kill(os.getpid(), signal.SIGSEGV)),
    "uses 4, then never returns": uses_then(4, lambda: time.sleep(60)),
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
    assert calls.outcome("answers", list, 30)[:5] == (["the answer", "answers"], None, call_worker.NO_STACK, "", "")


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


def test_the_bound_is_the_calls_own_not_the_workers_start(calls):
    outcome = calls.outcome("never returns", list, 0.0001)
    assert outcome.ended == "did not return within 0.0001 s"
    assert calls.outcome("answers", list, 30).answer == ["the answer", "answers"]


def test_a_worker_whose_call_leaves_a_child_holding_its_pipe_is_seen_to_end(calls):
    started = time.monotonic()
    outcome = calls.outcome("forks, then crashes", list, 30)
    try:
        assert outcome.ended == "crashed: SIGSEGV (segmentation fault)"
        assert time.monotonic() - started < 5
        assert calls.outcome("answers", list, 30).answer == ["the answer", "answers"]
    finally:
        os.kill(int(outcome.printed), signal.SIGKILL)


@pytest.mark.parametrize("skipped", ["crashes", "never returns"])
def test_calls_that_pytest_skips_are_dropped_from_the_plan(calls, skipped):
    upcoming = lambda: ["answers#2", skipped, "answers#4"]  # noqa: E731
    assert calls.outcome("answers#1", upcoming, 30).answer == ["the answer", "answers#1"]
    worker = calls.worker
    # The skipped call's bound is its own: the one asked for is made anew.
    assert calls.outcome("answers#4", list, 1).answer == ["the answer", "answers#4"]
    # The end of a call that pytest skipped ended the worker: what comes next is a new one's.
    assert calls.outcome("answers#5", list, 30).answer == ["the answer", "answers#5"]
    assert calls.worker is not worker


@pytest.mark.parametrize("case", ["where", "where, then crashes"])
def test_a_call_that_needs_a_directory_works_in_a_new_one_removed_however_it_ends(calls, case):
    outcome = calls.outcome(case, list, 30)
    directory = pathlib.Path(outcome.answer or outcome.printed)
    assert directory.name.startswith("suite-io-") and directory != pathlib.Path.cwd()
    assert not directory.exists()


@pytest.fixture
def temporary(tmp_path, monkeypatch):
    """A temporary folder of the test's own, which holds all that the worker makes."""
    monkeypatch.setattr(tempfile, "tempdir", str(tmp_path))
    return tmp_path


_MKDTEMP = tempfile.mkdtemp


def _killed_having_made_it(*args, **kwargs):
    """mkdtemp, but the worker is killed once it has made a call's directory."""
    made = _MKDTEMP(*args, **kwargs)
    if kwargs.get("prefix") == "suite-io-":
        os.kill(os.getpid(), signal.SIGKILL)
    return made


def _raised_in_a_while(error):
    """`error` raised half a second from now by a signal's handler, as Ctrl-C raises
    KeyboardInterrupt and pytest-timeout its failure."""

    def handler(number, frame):
        raise error

    signal.signal(signal.SIGALRM, handler)
    signal.setitimer(signal.ITIMER_REAL, 0.5)


KILLS = {
    "making-its-directory": (
        "where", lambda monkeypatch: monkeypatch.setattr(tempfile, "mkdtemp", _killed_having_made_it),
        call_worker.RunnerError,
    ),
    "in-its-call": ("where, then is killed", lambda monkeypatch: None, None),
    "at-its-bound": ("where, then never returns", lambda monkeypatch: None, None),
    "by-ctrl-c": ("where, then never returns", lambda monkeypatch: _raised_in_a_while(KeyboardInterrupt()), KeyboardInterrupt),
}


@pytest.mark.parametrize(("case", "prepare", "raised"), KILLS.values(), ids=KILLS.keys())
@in_child_process(timeout=60)
def test_a_worker_killed_at_any_point_leaves_no_directory(temporary, monkeypatch, case, prepare, raised):
    calls = call_worker.Calls(answer, lambda case: case.startswith("where"))
    prepare(monkeypatch)
    try:
        outcome = calls.outcome(case, list, 1)
        assert raised is None and outcome.ended, outcome
    except (call_worker.RunnerError, KeyboardInterrupt) as error:
        assert type(error) is raised, error
    assert calls.worker is None
    assert list(temporary.iterdir()) == []


class StoppedFromOutside(Exception):
    pass


# The call waited for, the calls planned before it after "answers", and what the call had
# written and used when the wait was stopped (None: it had not started).
STOPS = {
    "in-its-call": ("never returns", [], ("before the hang\n", 0)),
    "having-used": ("uses 4, then never returns", [], ("", 4)),
    "before-its-start": ("answers#2", ["uses 2#skipped", "never returns#skipped"], None),
}


@pytest.mark.parametrize(("case", "before", "done"), STOPS.values(), ids=STOPS.keys())
@in_child_process(timeout=60)
def test_an_exception_during_the_wait_ends_the_worker_keeping_what_the_call_had_done(case, before, done):
    calls = call_worker.Calls(answer, lambda case: False, COUNTER)
    calls.outcome("answers", lambda: [*before, case], 30)
    worker = calls.worker
    _raised_in_a_while(StoppedFromOutside())
    started = time.monotonic()
    with pytest.raises(StoppedFromOutside):
        calls.outcome(case, list, 30)
    assert time.monotonic() - started < 10
    assert worker.child.status is not None and calls.worker is None
    assert (calls.stopped and (calls.stopped.printed, calls.stopped.uses)) == done
    assert calls.outcome("answers#after", list, 30).answer == ["the answer", "answers#after"]
    assert calls.stopped is None
    calls.close()


@pytest.mark.parametrize(("case", "uses"), [("uses 2", 2), ("uses 3, then crashes", 3), ("uses 4, then never returns", 4)])
def test_an_outcome_counts_the_uses_of_its_call_alone(case, uses):
    calls = call_worker.Calls(answer, lambda case: False, COUNTER)
    try:
        # The call planned before it is made ahead, and dropped when pytest skips its item.
        calls.outcome("uses 2#first", lambda: ["uses 2#skipped", case, "uses 2#after"], 30)
        assert calls.outcome(case, list, 0.5).uses == uses
        assert calls.outcome("uses 2#after", list, 30).uses == 2
    finally:
        calls.close()


def _failing(real, on_call):
    """`real`, but for its call number `on_call`, which fails as the system may refuse it."""
    count = itertools.count(1)

    def replacement(*args, **kwargs):
        if next(count) == on_call:
            raise OSError(errno.EMFILE, "Too many open files")
        return real(*args, **kwargs)

    return replacement


_COULD_NOT_START = "the runner could not start its call worker: [Errno 24] Too many open files"
START_FAILURES = {
    "its-folder's-pipe": (os, "pipe", _failing(os.pipe, 1), _COULD_NOT_START),
    "its-folder-keeper's-answer-pipe": (os, "pipe", _failing(os.pipe, 2), _COULD_NOT_START),
    "its-folder-keeper's-fork": (os, "fork", _failing(os.fork, 1), _COULD_NOT_START),
    # Made by the keeper, which says why it could not.
    "its-directory": (tempfile, "mkdtemp", _failing(tempfile.mkdtemp, 1), _COULD_NOT_START),
    "its-folder-keeper-ends-at-once": (
        folder_keeper, "_keep", lambda *arguments: os._exit(9),
        "the runner could not start its call worker: the keeper of a folder suite-calls-XXXXXXXX ended before it made the folder",
    ),
    "its-output-files": (os, "memfd_create", _failing(os.memfd_create, 3), _COULD_NOT_START),
    "its-plan-pipe": (os, "pipe", _failing(os.pipe, 3), _COULD_NOT_START),
    "its-report-pipe": (os, "pipe", _failing(os.pipe, 4), _COULD_NOT_START),
    "fork": (os, "fork", _failing(os.fork, 2), _COULD_NOT_START),
    "its-crash-handler": (
        call_worker, "CRASH_REPORT", pathlib.Path("/nonexistent/no-crash-report.so"),
        "the runner's call worker failed:\n",
    ),
    "it-ends-at-once": (
        call_worker, "_serve", lambda *arguments: os._exit(9),
        "the runner's call worker ended twice before it made answers",
    ),
}


def _children():
    try:
        return os.waitpid(-1, os.WNOHANG)
    except ChildProcessError:
        return None


@pytest.mark.parametrize(("owner", "name", "replacement", "message"), START_FAILURES.values(), ids=START_FAILURES.keys())
@in_child_process(timeout=60)
def test_a_worker_that_cannot_start_is_an_error_that_says_why_and_leaves_nothing(
    temporary, monkeypatch, owner, name, replacement, message,
):
    descriptors = sorted(os.listdir("/proc/self/fd"))
    calls = call_worker.Calls(answer, lambda case: False)
    monkeypatch.setattr(owner, name, replacement)
    with pytest.raises(call_worker.RunnerError) as raised:
        calls.outcome("answers", list, 30)
    assert str(raised.value).startswith(message), raised.value
    if name == "CRASH_REPORT":
        assert "no-crash-report.so" in str(raised.value)
    monkeypatch.undo()
    # No process, descriptor or directory of the worker is left.
    assert _children() is None
    assert sorted(os.listdir("/proc/self/fd")) == descriptors
    assert list(temporary.iterdir()) == []


def test_a_worker_that_does_not_start_its_call_in_time_is_the_runners_error(monkeypatch):
    monkeypatch.setattr(call_worker, "WORKER_BOUND_SECONDS", 0.5)
    calls = call_worker.Calls(answer, lambda case: time.sleep(30))
    started = time.monotonic()
    with pytest.raises(call_worker.RunnerError) as raised:
        calls.outcome("answers", list, 30)
    assert str(raised.value).startswith("the runner's call worker did not start answers within 0.5 s of its own start")
    assert "not --call-timeout" in str(raised.value)
    assert time.monotonic() - started < 10 and calls.worker is None


@pytest.mark.parametrize(("upcoming", "exit_code"), [([], 0), (["never returns"], -signal.SIGKILL)],
                         ids=["idle-it-ends", "with-calls-pytest-did-not-ask-for-it-is-killed-at-once"])
def test_at_the_sessions_end_the_worker_ends_by_itself_or_is_killed(calls, monkeypatch, upcoming, exit_code):
    monkeypatch.setattr(call_worker, "ENDING_SECONDS", 30)
    calls.outcome("answers", lambda: upcoming, 30)
    worker = calls.worker
    started = time.monotonic()
    calls.close(let_end=True)
    assert os.waitstatus_to_exitcode(worker.child.status) == exit_code
    assert time.monotonic() - started < 5


def test_the_runners_own_failure_in_a_call_is_an_error_naming_the_call(calls):
    with pytest.raises(call_worker.RunnerError) as raised:
        calls.outcome("fails in the runner", list, 30)
    assert str(raised.value).startswith("the runner failed in its call worker, making fails in the runner:\n")
    assert "KeyError: 'fails in the runner'" in str(raised.value)
