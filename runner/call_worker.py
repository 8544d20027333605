"""A worker for the suite's calls: a forked copy of the test process that makes one call at a
time and answers how it ended, so that a call that crashes or never returns ends the worker,
not the run. A call that returns costs a message each way, not a process; a worker that a
call ended is replaced at the next call.

What a call writes to its standard output and error, at the descriptor (std::cout, C stdio
and Python alike, unbuffered so that a crash loses none of it), goes to files that the test
process reads once the call has ended, however it ended. On a fatal signal the worker's crash
handler (crash_report/) writes the frames of its stack to a third such file, from which the
test process names the C++ functions of the frames that lie in the build."""

import ctypes
import io
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import traceback
from collections import namedtuple

import suite_paths

CRASH_REPORT = suite_paths.BUILD_DIR / "runner" / "libcrash_report.so"
_PR_SET_PDEATHSIG = 1
_IONBF = 2

# How a call ended. `reply` is what the worker answered, or None when the call ended the
# worker; `ended` then says how ("crashed: SIGSEGV (segmentation fault)", "did not return
# within 60 s"), and `frames` where in C++ it crashed, innermost first. `printed` and
# `errors` are what the call wrote to its standard output and error.
Outcome = namedtuple("Outcome", "reply ended frames printed errors")


def signal_text(number):
    """"SIGSEGV (segmentation fault)"."""
    described = signal.strsignal(number) or "unknown signal"
    return f"{signal.Signals(number).name} ({described[:1].lower()}{described[1:]})"


def _exit_text(status):
    code = os.waitstatus_to_exitcode(status)
    if code < 0:
        return f"crashed: {signal_text(-code)}"
    return f"ended the process with exit status {code}"


class Worker:
    """A forked copy of this process that answers requests with `answer(request)`."""

    def __init__(self, answer):
        self.files = {name: os.memfd_create(f"call-{name}") for name in ("stdout", "stderr", "crash")}
        request_read, self.requests = os.pipe()
        reply_read, reply_write = os.pipe()
        sys.stdout.flush()
        sys.stderr.flush()
        self.pid = os.fork()
        if self.pid == 0:
            status = 1
            try:
                os.close(self.requests)
                os.close(reply_read)
                _serve(answer, request_read, reply_write, self.files)
                status = 0
            finally:
                # A forked test process must not run the exit handlers of the one it copies.
                os._exit(status)
        os.close(request_read)
        os.close(reply_write)
        self.replies = os.fdopen(reply_read, "rb")
        self.ended = os.pidfd_open(self.pid)
        self.status = None

    def alive(self):
        return self.status is None and not select.select([self.ended], [], [], 0)[0]

    def call(self, request, timeout):
        try:
            return self._call(request, timeout)
        except BaseException:
            # Ctrl-C, above all: the call may never return, and the worker must not outlive it.
            self._end(kill=True)
            raise

    def _call(self, request, timeout):
        os.write(self.requests, json.dumps(request).encode() + b"\n")
        ready, _, _ = select.select([self.replies, self.ended], [], [], timeout)
        line = self.replies.readline() if self.replies in ready else b""
        if line:
            reply, ended, frames = json.loads(line), None, []
        elif ready:
            self._end(kill=False)
            reply, ended, frames = None, _exit_text(self.status), crash_frames(self._read("crash"))
        else:
            self._end(kill=True)
            reply, ended, frames = None, f"did not return within {timeout:g} s", []
        return Outcome(reply, ended, frames, self._read("stdout"), self._read("stderr"))

    def _read(self, name):
        descriptor = self.files[name]
        data = os.pread(descriptor, os.fstat(descriptor).st_size, 0)
        return data.decode("utf-8", errors="backslashreplace")

    def _end(self, kill):
        if self.status is None:
            if kill:
                os.kill(self.pid, signal.SIGKILL)
            self.status = os.waitpid(self.pid, 0)[1]

    def close(self):
        """Ends the worker, which between calls waits for a request and ends with its input."""
        os.close(self.requests)
        self._end(kill=False)
        self.replies.close()
        for descriptor in (self.ended, *self.files.values()):
            os.close(descriptor)


def _serve(answer, requests, replies, files):
    libc = ctypes.CDLL(None, use_errno=True)
    # The worker ends with the test process, however that ends; Ctrl-C is the test process's
    # to handle, which then ends the worker.
    libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    if ctypes.CDLL(str(CRASH_REPORT)).crash_report_to(files["crash"]) != 0:
        raise OSError(ctypes.get_errno(), f"the crash handler of {CRASH_REPORT} could not be installed")
    libc.setvbuf.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_size_t]
    for stream in ("stdout", "stderr"):
        libc.setvbuf(ctypes.c_void_p.in_dll(libc, stream), None, _IONBF, 0)
    quiet = os.open(os.devnull, os.O_RDWR)
    for descriptor in (0, 1, 2):
        os.dup2(quiet, descriptor)
    # The test process's capture of Python's streams is not this process's to use.
    sys.stdout, sys.stderr = (
        io.TextIOWrapper(io.FileIO(descriptor, "w", closefd=False), write_through=True, errors="backslashreplace")
        for descriptor in (1, 2)
    )
    with os.fdopen(requests, "rb") as incoming, os.fdopen(replies, "wb", buffering=0) as outgoing:
        for line in incoming:
            for name, descriptor in (("stdout", 1), ("stderr", 2)):
                os.ftruncate(files[name], 0)
                os.lseek(files[name], 0, os.SEEK_SET)
                os.dup2(files[name], descriptor)
            try:
                reply = {"answer": answer(json.loads(line))}
            except Exception:  # noqa: BLE001 - the runner's own failure, for the test process to show
                reply = {"error": traceback.format_exc()}
            finally:
                sys.stdout.flush()
                sys.stderr.flush()
                for descriptor in (1, 2):
                    os.dup2(quiet, descriptor)
            outgoing.write(json.dumps(reply).encode() + b"\n")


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
    root = str(suite_paths.RUNNER_DIR.parent) + os.sep
    return place[len(root):] if place.startswith(root) else place
