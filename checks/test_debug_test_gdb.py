"""What scripts/debug-test adds to gdb (scripts/gdb_throwing_frame.py): a stop at `catch throw`
or `catch rethrow`, which gdb makes in libstdc++ without source, shows and selects the frame
that threw, with its line. Shown on a small program of its own, as the suite's debug build
costs a minute to make."""

import os
import re
import shutil
import subprocess

import pytest

from suite_paths import ROOT

pytestmark = pytest.mark.build_independent

TIME_BOUND_SECONDS = 60
# The compiler, gdb and the program without the sanitizer runtime that the sanitized checks preload.
UNSANITIZED = {name: value for name, value in os.environ.items() if not name.startswith(("LD_PRELOAD", "ASAN_", "UBSAN_"))}

PROGRAM = """#include <stdexcept>
void thrower() { throw std::runtime_error("thrown"); }
void rethrower() { try { thrower(); } catch (...) { throw; } }
int main() { try { rethrower(); } catch (...) { return 0; } }
"""


@pytest.fixture(scope="module")
def program(tmp_path_factory):
    if shutil.which("gdb") is None:
        pytest.skip("no gdb: scripts/setup --for-checks, which scripts/run-checks runs, installs it")
    folder = tmp_path_factory.mktemp("throwing")
    (folder / "program.cpp").write_text(PROGRAM)
    subprocess.run(["g++", "-g", "-O0", "-o", folder / "program", folder / "program.cpp"], check=True,
                   env=UNSANITIZED, timeout=TIME_BOUND_SECONDS)
    return folder / "program"


@pytest.mark.parametrize(
    ("catchpoint", "function", "line"), [("catch throw", "thrower", 2), ("catch rethrow", "rethrower", 3)]
)
def test_a_stop_at_a_throw_shows_the_frame_that_threw(program, catchpoint, function, line):
    ran = subprocess.run(
        ["gdb", "-q", "-nx", "-batch", "-x", ROOT / "scripts" / "gdb_throwing_frame.py",
         "-ex", catchpoint, "-ex", "run", "-ex", "frame", program],
        env=UNSANITIZED, capture_output=True, text=True, timeout=TIME_BOUND_SECONDS,
    )
    source_line = PROGRAM.splitlines()[line - 1]
    place = f"{re.escape(str(program))}\\.cpp:{line}"
    shown = rf"^#1 +0x[0-9a-f]+ in {function} \(\) at {place}\n{line}\t{re.escape(source_line)}$"
    # Once as the stop shows it, once more as `frame` shows the frame selected.
    assert len(re.findall(shown, ran.stdout, re.MULTILINE)) == 2, ran.stdout + ran.stderr
