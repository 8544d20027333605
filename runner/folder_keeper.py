"""A temporary folder that outlives none of the processes that use it, however they end: its
keeper, a process forked for that alone, makes it, and removes it once every process that holds
the write end of its pipe has ended, by SIGKILL or os._exit too, which run no handler of theirs.
The process that asked for the folder holds that end until it closes the folder, and what it
forks (the call worker) inherits it; a child that execs does not. In a session of its own, the
keeper is not stopped or ended with its caller's run: Ctrl-Z, Ctrl-C, a closed terminal, a
signal to the process group or `timeout`'s."""

import contextlib
import gc
import json
import os
import shutil
import tempfile

import child_wait

# How long the keeper has to end once the folder is closed.
ENDING_SECONDS = 10


class KeptFolder:
    """A new folder, tempfile.mkdtemp(prefix=prefix), at `path`; `close()` removes it, and its
    keeper does where the processes holding it end without."""

    def __init__(self, prefix):
        holds_read, self.holds = os.pipe()
        try:
            answer_read, answer_write = os.pipe()
            try:
                pid = os.fork()
                if pid == 0:
                    _keep(prefix, holds_read, answer_write)
            except BaseException:
                os.close(answer_read)
                raise
            finally:
                os.close(answer_write)
        except BaseException:
            os.close(self.holds)
            raise
        finally:
            os.close(holds_read)
        self.keeper = child_wait.Child(pid)
        self.path = None
        try:
            with os.fdopen(answer_read, "rb") as answers:
                answer = answers.read()
            if not answer:
                raise OSError(f"the keeper of a folder {prefix}XXXXXXXX ended before it made the folder")
            answer = json.loads(answer)
            if "error" in answer:
                raise OSError(*answer["error"])
            self.path = answer["path"]
        except BaseException:
            self.close()
            raise

    def close(self):
        """Removes the folder, and ends its keeper."""
        if self.holds is None:
            return
        if self.path is not None:
            shutil.rmtree(self.path, ignore_errors=True)
            # Removed: the keeper need not wait for what else holds the folder.
            with contextlib.suppress(BrokenPipeError):
                os.write(self.holds, b"removed")
        os.close(self.holds)
        self.holds = None
        self.keeper.wait(child_wait.Bound(ENDING_SECONDS))


def _keep(prefix, holds_read, answer_write):
    """The keeper, in the forked process: it never returns."""
    try:
        # Collections would write to every object that it shares with the process it copies.
        gc.disable()
        os.setsid()
        # Its own ends of the pipes alone stay open: the others' would keep them from ending,
        # its own write end of the folder's pipe from ever reading its end.
        low, high = sorted((holds_read, answer_write))
        last = max(os.sysconf("SC_OPEN_MAX"), high + 1)
        for start, stop in ((0, low), (low + 1, high), (high + 1, last)):
            os.closerange(start, stop)
        try:
            answer = {"path": tempfile.mkdtemp(prefix=prefix)}
        except OSError as error:
            answer = {"error": [error.errno, error.strerror, error.filename]}
        # A caller that ended, or gave up, before the answer leaves the folder to the keeper.
        with contextlib.suppress(OSError):
            os.write(answer_write, json.dumps(answer).encode())
        os.close(answer_write)
        if "path" in answer and not os.read(holds_read, 1):
            shutil.rmtree(answer["path"], ignore_errors=True)
    finally:
        os._exit(0)
