"""Where pidfd_open is refused (Linux before 5.3, older seccomp profiles, valgrind), the runner
works as anywhere: in a child process whose seccomp filter refuses it, the main job makes its
calls and fails the items of a crash and of a hang with how they ended, the project's own child
processes (the fork server, in_child_process) and the call worker pass their tests, and no
process of the child's session is left."""

import contextlib
import ctypes
import errno
import os
import re
import signal
import subprocess
import sys

import pytest

import ending_runs
from main_job_child import command
from planted.catalog import plantable
from suite_paths import ROOT, sanitizer_build

# Nothing of the runner asks for pidfd_open, so that on the sanitizer build these runs would
# repeat what its checks do without the filter.
pytestmark = pytest.mark.skipif(
    sanitizer_build(), reason="the sanitizer build's checks make these calls and run these files without the filter",
)

_PIDFD_OPEN = 434  # its number on x86_64 and aarch64 alike
_PR_SET_NO_NEW_PRIVS, _PR_SET_SECCOMP, _SECCOMP_MODE_FILTER = 38, 22, 2
_SECCOMP_RET_ERRNO, _SECCOMP_RET_ALLOW = 0x00050000, 0x7FFF0000
_BPF_LD_W_ABS, _BPF_JEQ_K, _BPF_RET_K = 0x20, 0x15, 0x06


class _Instruction(ctypes.Structure):
    _fields_ = [("code", ctypes.c_uint16), ("jt", ctypes.c_uint8), ("jf", ctypes.c_uint8), ("k", ctypes.c_uint32)]


class _Program(ctypes.Structure):
    _fields_ = [("len", ctypes.c_ushort), ("filter", ctypes.POINTER(_Instruction))]


# Loads the system call's number (the first word of seccomp_data): ENOSYS for pidfd_open, the
# rest allowed.
_INSTRUCTIONS = (_Instruction * 4)(
    _Instruction(_BPF_LD_W_ABS, 0, 0, 0),
    _Instruction(_BPF_JEQ_K, 0, 1, _PIDFD_OPEN),
    _Instruction(_BPF_RET_K, 0, 0, _SECCOMP_RET_ERRNO | errno.ENOSYS),
    _Instruction(_BPF_RET_K, 0, 0, _SECCOMP_RET_ALLOW),
)
_FILTER = _Program(len(_INSTRUCTIONS), _INSTRUCTIONS)
_libc = ctypes.CDLL(None, use_errno=True)


def _without_pidfd_open():
    """For preexec_fn: a session of its own, and pidfd_open refused in it and in all that it
    starts, as on a system without it."""
    os.setsid()
    for option, argument in ((_PR_SET_NO_NEW_PRIVS, 1), (_PR_SET_SECCOMP, _SECCOMP_MODE_FILTER)):
        extra = ctypes.byref(_FILTER) if option == _PR_SET_SECCOMP else ctypes.c_ulong(0)
        if _libc.prctl(option, ctypes.c_ulong(argument), extra, ctypes.c_ulong(0), ctypes.c_ulong(0)) != 0:
            raise OSError(ctypes.get_errno(), f"prctl({option}) failed")


_ENDING = plantable("calls_crash_or_hang")
_BOUND = 1


def _main_job_failed_the_calls_that_end(output):
    ending_runs.check(_ENDING, output, _BOUND)


def _passed(output):
    assert re.search(r"^=* ?\d+ passed in ", output, re.MULTILINE), output


def _refused(output):
    assert "OSError: [Errno 38] Function not implemented" in output, output


RUNS = {
    "pidfd_open-refused": (["-c", "import os; os.pidfd_open(os.getpid())"], 1, _refused),
    "main-job": (
        command(ending_runs.arguments(_ENDING, _BOUND)),
        1, _main_job_failed_the_calls_that_end,
    ),
    "child-processes-and-call-worker": (
        command(["-q", "checks/test_child_process.py", "checks/test_call_worker.py"]), 0, _passed,
    ),
}


@pytest.mark.parametrize(("arguments", "status", "check"), RUNS.values(), ids=RUNS.keys())
def test_where_pidfd_open_is_refused_the_runner_works_and_leaves_no_process(arguments, status, check):
    child = subprocess.Popen(
        [sys.executable, *arguments], cwd=ROOT, preexec_fn=_without_pidfd_open,
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace",
    )
    try:
        output, _ = child.communicate(timeout=240)
        assert child.returncode == status, output
        check(output)
        with pytest.raises(ProcessLookupError):
            os.killpg(child.pid, 0)
    finally:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(child.pid, signal.SIGKILL)
        child.wait()
