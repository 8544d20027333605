"""The calls that libcore_shared.so imports, failed on demand: the shared object
libimported_call_faults.so (faults/imported_calls/) rewrites the library's import slots so that
its calls of the C library's file functions (open, read, pwrite, fsync, ...) and of some HDF5
functions reach wrappers. A wrapper forwards its call, unless the plan makes the Nth call of
its function since the plan fail (with an errno, or for HDF5 calls with an error stack of so
many messages), or, for read and pwrite, transfer fewer bytes, or come just after descriptor 0
is closed, as another thread closing standard input would. install_in() does the same for an
extension module's calls of Python functions (PyModule_Create2, ...), which fail with a
MemoryError naming the call. The C library calls are recorded with the path they act on. Only
the library's calls change: HDF5's and Python's go on as they were, under either build (the
sanitizer's interceptors are what the wrappers forward to).

For child processes only: the slots stay rewritten for the life of the process."""

import ctypes
import os

import suite_paths

SHARED_OBJECT = suite_paths.BUILD_DIR / "faults" / "libimported_call_faults.so"
LIBRARY = "libcore_shared.so"
HDF5 = "libhdf5"
# Any second will do, as long as every file of a process is written at the same one.
FROZEN_TIME = 1_700_000_000


class ImportedCallFaults:
    def __init__(self):
        self._object = ctypes.CDLL(str(SHARED_OBJECT), mode=os.RTLD_LOCAL)
        self._object.imported_call_faults_record.restype = ctypes.c_char_p
        self._object.imported_call_faults_plan.argtypes = [ctypes.c_char_p, ctypes.c_long, ctypes.c_int, ctypes.c_int]
        self._object.imported_call_faults_freeze_clock.argtypes = [ctypes.c_char_p, ctypes.c_long]
        self._object.imported_call_faults_objects_open_at_close.restype = ctypes.c_long

    def install(self):
        """Rewrites the import slots of the library, which must be loaded (core_bindings
        imported), and freezes HDF5's clock, so that a tree written twice gives the same bytes."""
        for rewritten in (self._object.imported_call_faults_install(LIBRARY.encode()),
                          self._object.imported_call_faults_freeze_clock(HDF5.encode(), FROZEN_TIME)):
            if rewritten <= 0:
                raise RuntimeError(f"no import slot rewritten ({rewritten})")

    def install_in(self, module):
        """Rewrites the import slots of the loaded object whose file name contains `module`: an
        extension module loaded and not yet imported, whose import then makes its Python calls
        (PyModule_Create2, ...) through the wrappers."""
        rewritten = self._object.imported_call_faults_install(module.encode())
        if rewritten <= 0:
            raise RuntimeError(f"no import slot of {module} rewritten ({rewritten})")

    def plan(self, call=None, nth=0, error=0, shorten=False, free_descriptor_0=False):
        """From now on, the `nth` call of `call` fails with `error` (an errno; for an HDF5
        call the number of messages on its error stack) or, with `shorten`, transfers fewer
        bytes, or, with `free_descriptor_0`, comes just after descriptor 0 is closed. Without a
        call, nothing fails; either way the calls are counted and recorded anew."""
        how = 2 if free_descriptor_0 else int(shorten)
        if self._object.imported_call_faults_plan((call or "").encode(), nth if call else 0, how, error) != 0:
            raise ValueError(f"cannot plan a failure of {call!r}")

    def record(self, directory):
        """The C library calls made since the plan, as (call, path) with paths relative to
        `directory` and the random part of the write's hidden directory as XXXXXX."""
        calls = []
        for line in self._object.imported_call_faults_record().decode().splitlines():
            call, _, argument = line.partition(" ")
            calls.append((call, relative(argument, directory)))
        return calls

    def fired(self):
        return bool(self._object.imported_call_faults_fired())

    def objects_open_at_close(self):
        """How many HDF5 objects other than files were open when the library last closed a
        file through cgio (None before the first close)."""
        count = self._object.imported_call_faults_objects_open_at_close()
        return None if count < 0 else count


def relative(argument, directory):
    import re

    # The paths of the argument, one or two separated by a blank, may hold blanks themselves.
    folder = re.escape(str(directory))
    argument = re.sub(f"{folder}/", "", argument)
    argument = re.sub(f"(?<![^ ]){folder}(?![^ ])", ".", argument)
    return re.sub(r"\.cgns-write-[A-Za-z0-9]{6}", ".cgns-write-XXXXXX", argument)
