"""Waiting for a forked child process with nothing that the platform may lack: no pidfd_open,
which Linux before 5.3, older seccomp profiles and valgrind refuse, and no SIGCHLD handler. The
child holds the write end of a pipe, whose end of file says that it has ended, and waitpid
says how. What the child forks may hold that end open past the child's own end: while the
pipe stays open, waitpid(WNOHANG) asks every CHECK_SECONDS."""

import os
import select
import signal
import time

CHECK_SECONDS = 0.25


class Child:
    """A child process of this one, reaped once."""

    def __init__(self, pid):
        self.pid = pid
        self.status = None  # its wait status, once reaped

    def ended(self):
        """Whether it has ended (and is reaped), without waiting."""
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = status
        return self.status is not None

    def kill(self):
        """Ends it, unless it has ended, and reaps it."""
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            self.status = os.waitpid(self.pid, 0)[1]

    def readable(self, pipes, deadline):
        """Those of `pipes` that have something to read (or their end), waiting at most until
        the monotonic time `deadline`; none when the child ended first, or the time ran out."""
        while True:
            left = deadline - time.monotonic()
            ready = select.select(pipes, [], [], min(max(left, 0), CHECK_SECONDS))[0]
            if ready or left <= 0 or self.ended():
                return ready

    def read_to_end(self, pipe, deadline):
        """(What it wrote to `pipe`, whether it ended by `deadline`): read until it ends, or
        is killed at `deadline`."""
        received = b""
        while ready := self.readable([pipe], deadline):
            chunk = os.read(pipe, 1 << 16)
            if not chunk:
                break
            received += chunk
        ended = self.ended_by(deadline, ready)
        return received + read_all_ready(pipe), ended

    def ended_by(self, deadline, announced):
        """Whether it ended by `deadline`: waited for where its pipe `announced` its end, else
        asked once. It is killed, unless it has ended, and reaped either way."""
        ended = self.wait(deadline) if announced else self.ended()
        self.kill()
        return ended

    def wait(self, deadline):
        """Waits for its end, which the end of its pipe announces, until `deadline`; whether
        it ended by then (it is killed otherwise). A process closes its files a moment before
        it can be reaped, and one may close its pipe and go on: it is asked at growing
        intervals."""
        interval = 0.00005
        while not self.ended():
            left = deadline - time.monotonic()
            if left <= 0:
                self.kill()
                return False
            time.sleep(min(interval, left))
            interval = min(2 * interval, CHECK_SECONDS)
        return True


def read_all_ready(pipe):
    """What `pipe` holds now, without waiting for more: what a child that has ended (or been
    killed) wrote to a pipe that its own children may still hold open."""
    received = b""
    while select.select([pipe], [], [], 0)[0]:
        chunk = os.read(pipe, 1 << 16)
        if not chunk:
            break
        received += chunk
    return received
