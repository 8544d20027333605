"""Standard output and error that reach their descriptors as they are written, in that order,
whoever writes them: C's stdio (and std::cout through it) and Python's sys.stdout and
sys.stderr (pybind11::print's). Each buffers on its own where the descriptor is a file or a
pipe, so that a call's lines would come in the order of the flushes, and a crash would lose
what was buffered; PYTHONUNBUFFERED does the same, but only where the caller exports it."""

import ctypes
import io
import sys

_IONBF = 2


def write_through_standard_streams():
    """Makes C's stdout and stderr unbuffered, and sys.stdout and sys.stderr write UTF-8
    straight to descriptors 1 and 2, whatever those are then pointed at."""
    sys.stdout.flush()
    sys.stderr.flush()
    libc = ctypes.CDLL(None)
    libc.setvbuf.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_size_t]
    for stream in ("stdout", "stderr"):
        libc.setvbuf(ctypes.c_void_p.in_dll(libc, stream), None, _IONBF, 0)
    # New objects: the ones in place may be another's (pytest's capture, in a forked copy).
    sys.stdout, sys.stderr = (
        io.TextIOWrapper(io.FileIO(descriptor, "w", closefd=False), encoding="utf-8", errors="backslashreplace",
                         write_through=True)
        for descriptor in (1, 2)
    )
