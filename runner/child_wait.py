"""Waiting for a forked child process with nothing that the platform may lack: no pidfd_open,
which Linux before 5.3, older seccomp profiles and valgrind refuse, and no SIGCHLD handler. The
child holds the write end of a pipe, whose end of file says that it has ended, and waitpid
says how. What the child forks may hold that end open past the child's own end: while the
pipe stays open, waitpid(WNOHANG) asks every CHECK_SECONDS.

A wait's bound (Bound) counts the time that this process ran, not the time that passed: a run
stopped with Ctrl-Z (or SIGSTOP) and continued later has not run meanwhile, nor have the
processes it waits for, stopped with it. The monotonic clock cannot tell the two apart, so the
waits look at it in slices (Clock): a look that comes more than STOPPED_SECONDS after the slice
before it was to end says that the process was stopped in between, and that slice counts
nothing, as the stop may have taken all of it."""

import os
import select
import signal
import time

CHECK_SECONDS = 0.25
# How much later than asked a slice may end (a busy machine wakes a process late) before it
# counts as a stop of the process.
STOPPED_SECONDS = 0.5


class Clock:
    """The time that this process ran, as its waits see it: the monotonic clock's, less the
    stops that a look at it saw."""

    def __init__(self):
        self.looked = time.monotonic()
        self.stops = []  # (when it was seen, the seconds of the slice it took) of each stop seen

    def look(self, waited=0.0):
        """Looks at the clock, having waited `waited` seconds since the last look (or only run,
        which takes milliseconds)."""
        now = time.monotonic()
        if now - self.looked > waited + STOPPED_SECONDS:
            self.stops.append((now, now - self.looked))
        self.looked = now

    def ran_since(self, moment):
        """The seconds it ran from the monotonic time `moment` to the last look: each stop seen
        after `moment` counts out, as far as its slice lies after `moment`."""
        stopped = sum(min(taken, seen - moment) for seen, taken in self.stops if seen > moment)
        return self.looked - moment - stopped


class Bound:
    """`seconds` of the time that this process runs, from the monotonic time `start` (by
    default now), as `clock` (by default one of its own) counts it."""

    def __init__(self, seconds, clock=None, start=None):
        self.clock = clock or Clock()
        self.clock.look()
        self.seconds = seconds
        self.start = self.clock.looked if start is None else start

    def left(self):
        """The seconds left as of the clock's last look."""
        return self.seconds - self.clock.ran_since(self.start)

    def then(self, seconds):
        """A bound of `seconds` from now on the same clock."""
        return Bound(seconds, self.clock)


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

    def readable(self, pipes, bound):
        """Those of `pipes` that have something to read (or their end), waiting at most until
        `bound` runs out; none when the child ended first, or the time ran out."""
        bound.clock.look()
        while True:
            left = bound.left()
            asked = min(max(left, 0), CHECK_SECONDS)
            ready = select.select(pipes, [], [], asked)[0]
            bound.clock.look(asked)
            if ready or left <= 0 or self.ended():
                return ready

    def read_to_end(self, pipe, bound):
        """(What it wrote to `pipe`, whether it ended within `bound`): read until it ends, or
        is killed as `bound` runs out."""
        received = b""
        while ready := self.readable([pipe], bound):
            chunk = os.read(pipe, 1 << 16)
            if not chunk:
                break
            received += chunk
        ended = self.ended_by(bound, ready)
        return received + read_all_ready(pipe), ended

    def ended_by(self, bound, announced):
        """Whether it ended within `bound`: waited for where its pipe `announced` its end, else
        asked once. It is killed, unless it has ended, and reaped either way."""
        ended = self.wait(bound) if announced else self.ended()
        self.kill()
        return ended

    def wait(self, bound):
        """Waits for its end, which the end of its pipe announces, until `bound` runs out;
        whether it ended by then (it is killed otherwise). A process closes its files a moment
        before it can be reaped, and one may close its pipe and go on: it is asked at growing
        intervals."""
        interval = 0.00005
        bound.clock.look()
        while not self.ended():
            left = bound.left()
            if left <= 0:
                self.kill()
                return False
            asked = min(interval, left)
            time.sleep(asked)
            bound.clock.look(asked)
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
