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
frames that lie in the build."""

import collections
import contextlib
import ctypes
import gc
import io
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

import suite_paths

CRASH_REPORT = suite_paths.BUILD_DIR / "runner" / "libcrash_report.so"
_PR_SET_PDEATHSIG = 1
_IONBF = 2
_STREAMS = ("stdout", "stderr")

# How a call ended. `answer` is what the worker's function answered, or None when the call
# ended the worker; `ended` then says how ("crashed: SIGSEGV (segmentation fault)", "did not
# return within 60 s"), and `frames` where in C++ it crashed, innermost first. `printed` and
# `errors` are what the call wrote to its standard output and error; `seconds` how long it
# took, where it returned.
Outcome = collections.namedtuple("Outcome", "answer ended frames printed errors seconds")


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
    returns what the test process is to know of how it went."""

    def __init__(self, answer, needs_directory):
        self.answer = answer
        self.needs_directory = needs_directory
        self.worker = None

    def outcome(self, case, upcoming, timeout):
        """How the call `case` ended; `upcoming()` gives the calls that pytest is to run after
        it, as far as it is known, for the worker to make next."""
        try:
            for _ in range(2):
                if self.worker is None or not self.worker.expects(case):
                    if self.worker is None or not self.worker.idle():
                        self.close()
                        self.worker = Worker(self.answer, self.needs_directory)
                    self.worker.plan([case, *upcoming()])
                outcome = self.worker.outcome(case, timeout)
                if outcome is None or outcome.ended:
                    self.close()
                if outcome is not None:
                    return outcome
            raise RuntimeError(f"the runner's call worker ended twice before it made {case}")
        except BaseException:
            # Ctrl-C, above all: the call may never return, and the worker must not outlive it.
            self.close()
            raise

    def close(self):
        if self.worker is not None:
            self.worker.close()
            self.worker = None


class Worker:
    """A forked copy of this process that makes the calls of its plan in their order."""

    def __init__(self, answer, needs_directory):
        self.files = {name: os.memfd_create(f"call-{name}") for name in ("stdout", "stderr", "crash")}
        plan_read, self.plans = os.pipe()
        report_read, report_write = os.pipe()
        sys.stdout.flush()
        sys.stderr.flush()
        self.pid = os.fork()
        if self.pid == 0:
            status = 1
            try:
                os.close(self.plans)
                os.close(report_read)
                _serve(answer, needs_directory, plan_read, report_write, self.files)
                status = 0
            except BaseException:  # noqa: BLE001 - reported to the test process
                os.write(report_write, json.dumps({"error": traceback.format_exc()}).encode() + b"\n")
            finally:
                # A forked test process must not run the exit handlers of the one it copies.
                os._exit(status)
        os.close(plan_read)
        os.close(report_write)
        self.reports = report_read
        self.ended = os.pidfd_open(self.pid)
        self.status = None
        self.expected = collections.deque()  # the planned calls that pytest has yet to ask for
        self.pending = b""
        self.started = None  # the report of the call last started
        self.done = {}  # case -> the report of its end, not yet asked for

    def plan(self, cases):
        """Has the worker make these calls next, once it has made those planned before."""
        self.expected.extend(cases)
        os.write(self.plans, json.dumps(cases).encode() + b"\n")

    def idle(self):
        """Whether the worker lives and has made every call planned (or is making the last)."""
        return self.status is None and not self.expected and not select.select([self.ended], [], [], 0)[0]

    def expects(self, case):
        """Whether `case` is among the calls that this worker is to make and has not ended by;
        the calls planned before it, which pytest did not run, are dropped."""
        if self.status is not None or not self.expected:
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
        ended, or did not go on, before it made `case`, in a call that pytest did not run."""
        self.expected.popleft()
        deadline = time.monotonic() + timeout
        while case not in self.done:
            ready, _, _ = select.select([self.reports, self.ended], [], [], max(deadline - time.monotonic(), 0))
            if self.reports in ready and self._read_reports():
                continue
            making = self.started is not None and self.started["started"] == case
            if not ready:
                self._end(kill=True)
                return self._ended(f"did not return within {timeout:g} s", []) if making else None
            # The worker has ended, and all it reported has been read.
            self._end(kill=False)
            return self._ended(_exit_text(self.status), crash_frames(self._text("crash", 0))) if making else None
        report = self.done.pop(case)
        if "error" in report:
            raise RuntimeError(f"the runner failed in its call worker, making {case}:\n{report['error']}")
        printed, errors = (self._text(name, start, end) for name, (start, end) in zip(_STREAMS, report["spans"]))
        return Outcome(report["answer"], None, [], printed, errors, report["seconds"])

    def _read_reports(self):
        """Reads what the worker reported; False at the end of its reports."""
        received = os.read(self.reports, 1 << 16)
        if not received:
            return False
        *lines, self.pending = (self.pending + received).split(b"\n")
        for line in lines:
            report = json.loads(line)
            if "started" in report:
                self.started = report
            elif "done" in report:
                self.done[report.pop("done")] = report
            else:
                raise RuntimeError(f"the runner's call worker failed:\n{report['error']}")
        return True

    def _ended(self, how, frames):
        """The outcome of the call that ended the worker; what it wrote, and its directory,
        removed."""
        if self.started["directory"]:
            shutil.rmtree(self.started["directory"], ignore_errors=True)
        printed, errors = (self._text(name, start) for name, start in zip(_STREAMS, self.started["from"]))
        return Outcome(None, how, frames, printed, errors, None)

    def _text(self, name, start, end=None):
        """What the calls wrote to the file `name` from `start` to `end`, or to its end."""
        descriptor = self.files[name]
        if end is None:
            end = os.fstat(descriptor).st_size
        return os.pread(descriptor, end - start, start).decode("utf-8", errors="backslashreplace") if end > start else ""

    def _end(self, kill):
        if self.status is None:
            if kill:
                os.kill(self.pid, signal.SIGKILL)
            self.status = os.waitpid(self.pid, 0)[1]

    def close(self):
        """Ends the worker, which may be making calls that pytest will not run."""
        self._end(kill=True)
        for descriptor in (self.plans, self.reports, self.ended, *self.files.values()):
            os.close(descriptor)


def _serve(answer, needs_directory, plans, reports, files):
    libc = ctypes.CDLL(None, use_errno=True)
    # The worker ends with the test process, however that ends; Ctrl-C is the test process's
    # to handle, which then ends the worker.
    libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    if ctypes.CDLL(str(CRASH_REPORT)).crash_report_to(files["crash"]) != 0:
        raise OSError(ctypes.get_errno(), f"the crash handler of {CRASH_REPORT} could not be installed")
    libc.setvbuf.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_size_t]
    for stream in _STREAMS:
        libc.setvbuf(ctypes.c_void_p.in_dll(libc, stream), None, _IONBF, 0)
    # The plans come on standard input; standard output and error are the files shared with
    # the test process.
    os.dup2(plans, 0)
    os.close(plans)
    os.dup2(files["stdout"], 1)
    os.dup2(files["stderr"], 2)
    # The test process's capture of Python's streams is not this process's to use.
    sys.stdout, sys.stderr = (
        io.TextIOWrapper(io.FileIO(descriptor, "w", closefd=False), write_through=True, errors="backslashreplace")
        for descriptor in (1, 2)
    )
    # Collections would write to every object that the fork shares with the test process,
    # which the system would then copy page by page.
    gc.freeze()
    with os.fdopen(0, "rb") as incoming, os.fdopen(reports, "wb", buffering=0) as outgoing:
        for plan in incoming:
            for case in json.loads(plan):
                outgoing.write(_made(answer, case, needs_directory(case), outgoing))


def _made(answer, case, needs_directory, outgoing):
    """Makes the call `case`, having reported its start; the report of its end."""
    spans = [os.lseek(descriptor, 0, os.SEEK_CUR) for descriptor in (1, 2)]
    report = {"done": case}
    with working_directory(needs_directory) as directory:
        outgoing.write(json.dumps({"started": case, "from": spans, "directory": directory}).encode() + b"\n")
        started = time.perf_counter()
        try:
            report["answer"] = answer(case)
        except Exception:  # noqa: BLE001 - the runner's own failure, for the test process to show
            report["error"] = traceback.format_exc()
        finally:
            report["seconds"] = time.perf_counter() - started
            sys.stdout.flush()
            sys.stderr.flush()
    report["spans"] = [[start, os.lseek(descriptor, 0, os.SEEK_CUR)] for start, descriptor in zip(spans, (1, 2))]
    return json.dumps(report).encode() + b"\n"


@contextlib.contextmanager
def working_directory(new):
    """With `new` true, a new temporary directory as the working directory for a while, its
    path yielded, removed after; otherwise the working directory as it is, None yielded."""
    if not new:
        yield None
        return
    saved = os.getcwd()
    directory = tempfile.mkdtemp(prefix="suite-io-")
    try:
        os.chdir(directory)
        yield directory
    finally:
        os.chdir(saved)
        shutil.rmtree(directory, ignore_errors=True)


def crash_frames(report):
    """The frames of a crash report that lie in the build's objects, innermost first, each
    "function (object+offset)", or "function at file:line" where the object has line tables."""
    frames = []
    for line in report.splitlines():
        path, offset, *interrupted = line.split("\t")
        if path.startswith(str(suite_paths.BUILD_DIR)) and path != str(CRASH_REPORT):
            # A return address: the call is the byte before.
            frames.append((path, int(offset, 16) - (0 if interrupted else 1)))
    names = _function_names(frames)
    return [
        f"{function} at {place}" if place else f"{function} ({os.path.basename(path)}+{offset:#x})"
        for (path, offset), (function, place) in zip(frames, names)
    ]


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
