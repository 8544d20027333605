"""The suite's calls, made in a worker: a forked copy of the test process that makes them one
at a time, so that a call that crashes or never returns ends the worker, not the run.

The test process hands the worker a plan, the calls that pytest is to run next in their
order, and the worker makes them one after the other, ahead of pytest, reporting each start
and end; the test process reads each call's outcome when pytest runs its item. A call that
returns thus costs no process and no wait; a worker that a call ended is replaced, with a
plan from the next call on. Under pytest-xdist, which hands out items as it goes, a plan
holds just the call asked for.

What a call writes to its standard output and error, at the descriptor (std::cout, C stdio
and Python alike, unbuffered so that a crash loses none of it), goes to files that the test
process shares; each report of a start and an end says where the call's part of them begins
and ends. On a fatal signal the worker's crash handler (crash_report/) writes the frames of its
stack to a third such file, from which the test process names the C++ functions of the
frames that lie in the build.

A call's time is its own: the worker reports when each call starts, and --call-timeout bounds
the time from there (CLOCK_MONOTONIC is one clock for every process), less the time that the
run was stopped (Ctrl-Z), which a clock of the test process over the worker's life leaves out
(child_wait.Clock) wherever the stop found the test process, waiting or not. The worker's start
and the gaps between its calls, which take milliseconds, have a bound of the runner's own,
WORKER_BOUND_SECONDS, counted alike, whose end is the runner's error (RunnerError), not the
call's failure. An exception raised in the test process during the wait for an outcome (another
plugin's timeout, Ctrl-C) ends the worker as a hang ends it, having kept what the call had
written. The calls that need a working directory of their own get one inside the worker's
directory, which the test process removes as it ends the worker, and the directory's keeper
(folder_keeper) once the worker and the test process have ended, however they end. The
worker needs nothing that a platform may lack (child_wait): where pidfd_open is refused, as
under valgrind, it works the same. At the session's end it ends by itself, as its plan ends,
and is killed only if it has not within ENDING_SECONDS: a process that valgrind watches then
writes its summary."""

import collections
import contextlib
import ctypes
import gc
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

import child_wait
import folder_keeper
import suite_paths
import unbuffered_output

CRASH_REPORT = suite_paths.BUILD_DIR / "runner" / "libcrash_report.so"
_PR_SET_PDEATHSIG = 1
_STREAMS = ("stdout", "stderr")
# The runner's own bound on a worker's start and on the gaps between its calls.
WORKER_BOUND_SECONDS = 60
# How long a worker has to end by itself once its plan has ended.
ENDING_SECONDS = 10

# How a call ended. `answer` is what the worker's function answered, or None when the call
# ended the worker; `ended` then says how ("crashed: SIGSEGV (segmentation fault)", "did not
# return within 60 s"), and `stack` where in C++ it crashed. `printed` and `errors` are what
# the call wrote to its standard output and error; `seconds` how long it took, where it
# returned; `uses` what the Calls' counter counted during the call (0 without one).
Outcome = collections.namedtuple("Outcome", "answer ended stack printed errors seconds uses")

# A count of what calls do, as Calls reads it around each call: `here()` counts in the process
# that reads it alone (a forked process counts on from its copy), `everywhere()` in a process
# and in those it forks alike, which tells the test process what a call that ended its worker
# did.
Counter = collections.namedtuple("Counter", "here everywhere")


class RunnerError(RuntimeError):
    """A failure of the runner's own, not of a call: the worker could not start, or failed."""


# The frames of a crash's stack that lie in the build's objects, innermost first, each
# (position, "function (object+offset)"): its position counts every frame of the stack from
# the innermost, 0. `depth` is how many frames the stack had, and `left_out` the positions of
# those that the crash handler did not keep, of a stack deeper than it keeps.
Stack = collections.namedtuple("Stack", "frames depth left_out")
NO_STACK = Stack([], 0, range(0))


def signal_text(number):
    """"SIGSEGV (segmentation fault)"."""
    described = signal.strsignal(number) or "unknown signal"
    return f"{signal.Signals(number).name} ({described[:1].lower()}{described[1:]})"


def _exit_text(status):
    code = os.waitstatus_to_exitcode(status)
    if code < 0:
        return f"crashed: {signal_text(-code)}"
    return f"ended the process with exit status {code}"


class Calls:
    """The calls of this process's items, made by a worker: in the worker, `answer(case)`
    makes the call `case` (in a new working directory where `needs_directory(case)`) and
    returns what the test process is to know of how it went. `counter`, a Counter or None, is
    read around each call.

    `stopped` is what the call asked for last had done when an exception stopped the wait for
    its outcome: an Outcome without an answer or an end, with what the call had written and its
    uses (nothing where it had not started), or None."""

    def __init__(self, answer, needs_directory, counter=None):
        self.answer = answer
        self.needs_directory = needs_directory
        self.counter = counter
        self.worker = None
        self.stopped = None

    def outcome(self, case, upcoming, timeout):
        """How the call `case` ended; `upcoming()` gives the calls that pytest is to run after
        it, as far as it is known, for the worker to make next."""
        self.stopped = None
        try:
            for _ in range(2):
                if self.worker is None or not self.worker.expects(case):
                    if self.worker is None or not self.worker.idle():
                        self.close()
                        self.worker = Worker(self.answer, self.needs_directory, self.counter)
                    self.worker.plan([case, *upcoming()])
                worker = self.worker
                outcome = worker.outcome(case, timeout)
                if outcome is None or outcome.ended:
                    self.close()
                if outcome is not None:
                    return self._counted(outcome, worker)
            raise RunnerError(f"the runner's call worker ended twice before it made {case}")
        except BaseException:
            # Ctrl-C, or another plugin's timeout: the call may never return, and the worker
            # must not outlive it.
            worker = self.worker
            written = worker.written_by(case) if worker else None
            self.close()
            self.stopped = self._counted(written, worker) if written else None
            raise

    def _counted(self, outcome, worker):
        """The outcome with its uses: those that the worker reported, or for a call that ended
        (or was stopped in) the worker, now dead, what the count everywhere gained from the
        call's start."""
        if outcome.uses is not None:
            return outcome
        if self.counter is None:
            return outcome._replace(uses=0)
        return outcome._replace(uses=self.counter.everywhere() - worker.making["everywhere"])

    def close(self, let_end=False):
        """Ends the worker: at once, or with `let_end` as its plan ends (see Worker.close)."""
        worker, self.worker = self.worker, None
        if worker is not None:
            worker.close(let_end)


class Worker:
    """A forked copy of this process that makes the calls of its plan in their order."""

    def __init__(self, answer, needs_directory, counter):
        # What the worker owns, released in the reverse order when it ends, or at once when a
        # step of its start fails: no process, descriptor or directory outlives it.
        with contextlib.ExitStack() as owned:
            try:
                self._start(answer, needs_directory, counter, owned)
            except OSError as error:
                raise RunnerError(f"the runner could not start its call worker: {error}") from error
            self._owned = owned.pop_all()
        self.expected = collections.deque()  # the planned calls that pytest has yet to ask for
        self.pending = b""
        self.making = None  # the report of the call started and not yet done
        self.since = time.monotonic()  # when the worker started, was last given a plan, or ended a call
        # The time that the test process runs, over the worker's life: its bounds count that.
        self.clock = child_wait.Clock()
        self.done = {}  # case -> the report of its end, not yet asked for

    def _start(self, answer, needs_directory, counter, owned):
        directory = folder_keeper.KeptFolder("suite-calls-")
        owned.callback(directory.close)
        self.directory = directory.path
        self.files = {}
        for name in ("stdout", "stderr", "crash"):
            self.files[name] = os.memfd_create(f"call-{name}")
            owned.callback(os.close, self.files[name])
        # The worker's ends of the pipes are closed here once it has them, or could not.
        with contextlib.ExitStack() as its_ends:
            plan_read, self.plans = os.pipe()
            its_ends.callback(os.close, plan_read)
            owned.callback(self._close_plans)
            self.reports, report_write = os.pipe()
            owned.callback(os.close, self.reports)
            its_ends.callback(os.close, report_write)
            sys.stdout.flush()
            sys.stderr.flush()
            pid = os.fork()
            if pid == 0:
                _worker_process(answer, needs_directory, counter, plan_read, report_write, self.files,
                                self.directory, (self.plans, self.reports))
            self.child = child_wait.Child(pid)
            owned.callback(self.child.kill)

    def _close_plans(self):
        if self.plans is not None:
            os.close(self.plans)
            self.plans = None

    def plan(self, cases):
        """Has the worker make these calls next, once it has made those planned before."""
        self.expected.extend(cases)
        self.since = max(self.since, time.monotonic())
        try:
            os.write(self.plans, json.dumps(cases).encode() + b"\n")
        except BrokenPipeError:
            pass  # the worker has ended already: the end of its reports says so, and waitpid how

    def idle(self):
        """Whether the worker lives and has made every call planned."""
        return not self.expected and not self.child.ended()

    def expects(self, case):
        """Whether `case` is among the calls that this worker is to make and has not ended by;
        the calls planned before it, which pytest did not run, are dropped."""
        if self.child.status is not None or not self.expected:
            return False
        if self.expected[0] == case:
            return True
        if case not in self.expected:
            return False
        while self.expected[0] != case:
            self.done.pop(self.expected.popleft(), None)
        return True

    def outcome(self, case, timeout):
        """How the call `case`, the next that pytest asks for, ended; None when the worker
        ended, or did not go on, before it made `case`, in a call that pytest did not run (or
        as its bound ran out)."""
        self.expected.popleft()
        while case not in self.done:
            making = self.making
            if making:
                bound = child_wait.Bound(timeout, self.clock, making["at"])
            else:
                bound = child_wait.Bound(WORKER_BOUND_SECONDS, self.clock, self.since)
            ready = self.child.readable([self.reports], bound)
            if ready and self._take_reports(os.read(self.reports, 1 << 16)):
                continue
            # The worker's reports ended, or waitpid says that it has, or the time ran out. At
            # the end of its reports it is ending (unless a call closed its pipe).
            ended = self.child.ended_by(bound.then(max(bound.left(), 1)), ready)
            # What it reported before it ended, where its own children hold the pipe open.
            self._take_reports(child_wait.read_all_ready(self.reports))
            if case in self.done:
                break
            if not ended:
                if self.making is not making:
                    return None  # it went on as the time ran out: a new worker makes the call
                if making is None:
                    raise RunnerError(
                        f"the runner's call worker did not start {case} within {WORKER_BOUND_SECONDS} s of its own "
                        "start, of its plan or of the call before: the runner's bound on these, not --call-timeout"
                    )
            if self.making is None or self.making["started"] != case:
                return None
            if not ended:
                return self._ended(f"did not return within {timeout:g} s", NO_STACK)
            return self._ended(_exit_text(self.child.status), crash_stack(self._text("crash", 0)))
        report = self.done.pop(case)
        if "error" in report:
            raise RunnerError(f"the runner failed in its call worker, making {case}:\n{report['error']}")
        return self._returned(report)

    def _returned(self, report):
        """The outcome of a call that returned, from the report of its end."""
        printed, errors = (self._text(name, start, end) for name, (start, end) in zip(_STREAMS, report["spans"]))
        return Outcome(report["answer"], None, NO_STACK, printed, errors, report["seconds"], report.get("uses", 0))

    def written_by(self, case):
        """What the call `case` has done so far, as the test process stops waiting for it: the
        outcome of a call that returned, the text of one under way (uses None, as for a call
        that ends the worker), or None for one not started."""
        with contextlib.suppress(OSError, RunnerError):
            self._take_reports(child_wait.read_all_ready(self.reports))
        if case in self.done and "error" not in self.done[case]:
            return self._returned(self.done[case])
        if self.making is None or self.making["started"] != case:
            return None
        return self._ended(None, NO_STACK)

    def _take_reports(self, received):
        """Takes in what the worker reported; False for the end of its reports."""
        if not received:
            return False
        *lines, self.pending = (self.pending + received).split(b"\n")
        for line in lines:
            report = json.loads(line)
            if "started" in report:
                self.making = report
            elif "done" in report:
                self.making = None
                self.since = max(self.since, report["at"])
                self.done[report.pop("done")] = report
            else:
                raise RunnerError(f"the runner's call worker failed:\n{report['error']}")
        return True

    def _ended(self, how, stack):
        """The outcome of the call that ended the worker, with what it wrote."""
        printed, errors = (self._text(name, start) for name, start in zip(_STREAMS, self.making["from"]))
        return Outcome(None, how, stack, printed, errors, None, None)

    def _text(self, name, start, end=None):
        """What the calls wrote to the file `name` from `start` to `end`, or to its end."""
        descriptor = self.files[name]
        if end is None:
            end = os.fstat(descriptor).st_size
        return os.pread(descriptor, end - start, start).decode("utf-8", errors="backslashreplace") if end > start else ""

    def close(self, let_end=False):
        """Ends the worker, which may be making calls that pytest will not run: at once, or
        with `let_end`, where pytest asked for every call planned (a run that stopped early, as
        with -x, does not wait for the rest), as its plan ends, killed only if it has not within
        ENDING_SECONDS."""
        try:
            if let_end and self.child.status is None and not self.expected:
                self._close_plans()
                self.child.read_to_end(self.reports, child_wait.Bound(ENDING_SECONDS))
        finally:
            self._owned.close()


def _worker_process(answer, needs_directory, counter, plans, reports, files, directory, test_process_ends):
    """The worker, in the forked process: it never returns."""
    status = 1
    try:
        for descriptor in test_process_ends:
            os.close(descriptor)
        _serve(answer, needs_directory, counter, plans, reports, files, directory)
        status = 0
    except BaseException:  # noqa: BLE001 - reported to the test process
        os.write(reports, json.dumps({"error": traceback.format_exc()}).encode() + b"\n")
    finally:
        # A forked test process must not run the exit handlers of the one it copies.
        os._exit(status)


def _serve(answer, needs_directory, counter, plans, reports, files, directory):
    libc = ctypes.CDLL(None, use_errno=True)
    # The worker ends with the test process, however that ends; Ctrl-C is the test process's
    # to handle, which then ends the worker.
    libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    if ctypes.CDLL(str(CRASH_REPORT)).crash_report_to(files["crash"]) != 0:
        raise OSError(ctypes.get_errno(), f"the crash handler of {CRASH_REPORT} could not be installed")
    # The test process's capture of Python's streams is not this process's to use.
    unbuffered_output.write_through_standard_streams()
    # The plans come on standard input; standard output and error are the files shared with
    # the test process.
    os.dup2(plans, 0)
    os.close(plans)
    os.dup2(files["stdout"], 1)
    os.dup2(files["stderr"], 2)
    # Collections would write to every object that the fork shares with the test process,
    # which the system would then copy page by page.
    gc.freeze()
    with os.fdopen(0, "rb") as incoming, os.fdopen(reports, "wb", buffering=0) as outgoing:
        for plan in incoming:
            for case in json.loads(plan):
                outgoing.write(_made(answer, case, directory if needs_directory(case) else None, counter, outgoing))


def _made(answer, case, directory, counter, outgoing):
    """Makes the call `case` (in a new working directory inside `directory`, where given),
    having reported its start; the report of its end."""
    spans = [os.lseek(descriptor, 0, os.SEEK_CUR) for descriptor in (1, 2)]
    report = {"done": case}
    start = {"started": case, "from": spans}
    if counter:
        start["everywhere"] = counter.everywhere()
        before = counter.here()
    with working_directory(directory is not None, directory):
        start["at"] = started = time.monotonic()
        outgoing.write(json.dumps(start).encode() + b"\n")
        try:
            report["answer"] = answer(case)
        except Exception:  # noqa: BLE001 - the runner's own failure, for the test process to show
            report["error"] = traceback.format_exc()
        finally:
            report["at"] = time.monotonic()
            report["seconds"] = report["at"] - started
            if counter:
                report["uses"] = counter.here() - before
            sys.stdout.flush()
            sys.stderr.flush()
    report["spans"] = [[start, os.lseek(descriptor, 0, os.SEEK_CUR)] for start, descriptor in zip(spans, (1, 2))]
    return json.dumps(report).encode() + b"\n"


@contextlib.contextmanager
def working_directory(new, within=None):
    """With `new` true, a new temporary directory (inside `within`, where given) as the
    working directory for a while, its path yielded, removed after; otherwise the working
    directory as it is, None yielded."""
    if not new:
        yield None
        return
    saved = os.getcwd()
    directory = tempfile.mkdtemp(prefix="suite-io-", dir=within)
    try:
        os.chdir(directory)
        yield directory
    finally:
        os.chdir(saved)
        shutil.rmtree(directory, ignore_errors=True)


def crash_stack(report):
    """The Stack of a crash report: its frames that lie in the build's objects named, each
    "function (object+offset)", or "function at file:line" where the object has line tables."""
    frames, position, left_out = [], 0, range(0)
    for line in report.splitlines():
        path, offset, *interrupted = line.split("\t")
        if path == "left out":
            left_out = range(position, position + int(offset, 16))
            position = left_out.stop
            continue
        if path.startswith(str(suite_paths.BUILD_DIR)) and path != str(CRASH_REPORT):
            # A return address: the call is the byte before.
            frames.append((position, path, int(offset, 16) - (0 if interrupted else 1)))
        position += 1
    names = _function_names([(path, offset) for _, path, offset in frames])
    return Stack([
        (at, f"{function} at {place}" if place else f"{function} ({os.path.basename(path)}+{offset:#x})")
        for (at, path, offset), (function, place) in zip(frames, names)
    ], position, left_out)


# Shown on either side of the frames that a crash's report leaves out.
FRAMES_AROUND_A_CUT = 8


def frames_to_show(stack, own):
    """The lines of a crash's frames (call_worker.Stack) from where it happened out to the
    item's C++ function `own`. Where the crash handler left frames out between the two, the
    innermost and those nearest `own`, with the count of those between; where `own` is not
    among the frames captured, the innermost, saying so, with the count of the rest."""
    texts = [text for _, text in stack.frames]
    found = next((index for index, text in enumerate(texts) if own and f"{own}(" in text), None)
    if found is None:
        shown = stack.frames[:FRAMES_AROUND_A_CUT]
        rest = stack.depth - (shown[-1][0] + 1 if shown else 0)
        missing = f"; {own} is not among the frames captured" if own else ""
        return texts[: len(shown)] + ([f"({rest} more frames{missing})"] if rest else [])
    before_cut = [at for at, _ in stack.frames[: found + 1] if not stack.left_out or at < stack.left_out.start]
    if len(before_cut) == found + 1:
        return texts[: found + 1]
    inner = min(len(before_cut), FRAMES_AROUND_A_CUT)
    outer = max(len(before_cut), found + 1 - FRAMES_AROUND_A_CUT)
    left_out = stack.frames[outer][0] - (stack.frames[inner - 1][0] if inner else -1) - 1
    return [*texts[:inner], f"({left_out} frames left out)", *texts[outer : found + 1]]


def _function_names(frames):
    """(function, "file:line" or None) of each frame, from the objects' symbol and line
    tables."""
    addr2line = shutil.which("addr2line")
    named = {}
    for path in dict.fromkeys(path for path, _ in frames):
        offsets = [offset for frame_path, offset in frames if frame_path == path]
        answer = []
        if addr2line:
            found = subprocess.run(
                [addr2line, "-f", "-C", "-e", path, *(f"{offset:#x}" for offset in offsets)],
                capture_output=True, text=True, check=False,
            )
            answer = found.stdout.splitlines()
        for index, offset in enumerate(offsets):
            function, place = answer[2 * index : 2 * index + 2] if len(answer) >= 2 * index + 2 else ("??", "??")
            file, _, line = place.split(" (discriminator")[0].rpartition(":")
            known_place = _relative(f"{file}:{line}") if file.strip("?") and line.isdigit() and line != "0" else None
            named[path, offset] = ("?" if function == "??" else function, known_place)
    return [named[frame] for frame in frames]


def _relative(place):
    root = str(suite_paths.ROOT) + os.sep
    return place[len(root):] if place.startswith(root) else place
