"""A source saved while the build runs, even while its own compile runs, is built by the next
run of set-up: a small project on a throwaway copy (checks/throwaway_copy.py), built with the
project's own compile launcher and unity batches (cmake/), a library and a module of test code
with a precompiled header, whose compile of one source a wrapper holds until the test has
saved that source again."""

import os
import re
import shutil
import signal
import subprocess

import pytest

from suite_paths import ROOT
from throwaway_copy import TIME_BOUND_SECONDS, copy, held_run, run_setup

pytestmark = pytest.mark.build_independent

PROJECT = """cmake_minimum_required(VERSION 3.18)
project(edits_during_a_build LANGUAGES CXX)
set(CMAKE_UNITY_BUILD ON)
include(cmake/build_cost.cmake)
include(cmake/edits_during_a_build.cmake)
add_library(core_shared SHARED core/src/node.cpp core/src/tree.cpp)
suite_unity_batches(core_shared 5)
add_library(tests MODULE tree/node_detach.cpp tree/node_links.cpp)
target_link_libraries(tests PRIVATE core_shared)
target_precompile_headers(tests PRIVATE tree/common.hpp)
suite_unity_batches(tests 20)
"""

# Each source's text, in which the held one says what it was saved with.
SOURCE = 'const char* {name}() {{ return "{said}"; }}\n'

# Runs the compile, then, where "hold-compile" names a source that the compile's input is or
# includes (a unity batch), writes "holding-compile", waits while "hold-compile" is there (30 s
# at most) and dates the output then: a compile that read the source before it was saved again
# and wrote its object after.
HELD_COMPILE = r"""#!/bin/sh
copy=$(dirname "$0")/..
input="" output="" previous=""
for argument; do
    case $previous in -c) input=$argument ;; -o) output=$argument ;; esac
    previous=$argument
done
"$@" || exit
if [ -f "$copy/hold-compile" ] && grep -qF "$(cat "$copy/hold-compile")" "$input"; then
    touch "$copy/holding-compile"
    tick=0
    while [ -f "$copy/hold-compile" ] && [ $tick -lt 600 ]; do sleep 0.05; tick=$((tick + 1)); done
    touch "$output"
fi
"""


def small_project(copy, held):
    """The project's files in the copy, the held source saying "EDIT_A", and the wrapper."""
    (copy / "CMakeLists.txt").write_text(PROJECT)
    shutil.copytree(ROOT / "cmake", copy / "cmake")
    for source in ("core/src/node.cpp", "core/src/tree.cpp", "tree/node_detach.cpp", "tree/node_links.cpp"):
        path = copy / source
        path.parent.mkdir(parents=True, exist_ok=True)
        name = path.stem
        path.write_text(SOURCE.format(name=name, said="EDIT_A" if source == held else name))
    (copy / "tree" / "common.hpp").write_text("#include <cstddef>\n")
    wrapper = copy / "stand-in" / "held-compile"
    wrapper.write_text(HELD_COMPILE)
    wrapper.chmod(0o755)
    return wrapper


def saved_as(library):
    """What the held source said when the library was built from it."""
    return [mark.decode() for mark in re.findall(rb"EDIT_[AB]", library.read_bytes())]


def stamps_left(copy):
    """The launcher's stamps left in the build folder."""
    return sorted(path.name for path in (copy / "build").rglob("*.started"))


@pytest.mark.parametrize("ending", ["ended", "interrupted"])
@pytest.mark.parametrize(
    ("held", "built"),
    [
        pytest.param("core/src/node.cpp", "libcore_shared.so", id="a-library-source"),
        pytest.param("tree/node_detach.cpp", "libtests.so", id="a-test-source"),
    ],
)
def test_a_source_saved_during_its_own_compile_is_built_by_the_next_run(copy, held, built, ending):
    wrapper = small_project(copy, held)
    (copy / "hold-compile").write_text(held)
    # The wrapper is the user's launcher of the build folder's cache, run inside the project's.
    first = held_run(copy, "compile", [copy / "scripts" / "setup"], CMAKE_CXX_COMPILER_LAUNCHER=str(wrapper))
    (copy / held).write_text(SOURCE.format(name=(copy / held).stem, said="EDIT_B"))
    if ending == "interrupted":
        os.killpg(first.pid, signal.SIGINT)
    (copy / "hold-compile").unlink()
    output, _ = first.communicate(timeout=TIME_BOUND_SECONDS)
    library = copy / "build" / built
    if ending == "ended":
        assert first.returncode == 0, output
        # The held compile read the source as it was before the save.
        assert saved_as(library) == ["EDIT_A"]
    else:
        assert first.returncode != 0 and "[setup] interrupted" in output, output
    assert stamps_left(copy) == []
    again = run_setup(copy)
    assert again.returncode == 0, again.stdout + again.stderr
    assert saved_as(library) == ["EDIT_B"], again.stdout
    # Once built, it is not built again.
    settled = run_setup(copy)
    assert settled.returncode == 0 and "Building" not in settled.stdout, settled.stdout + settled.stderr


def test_a_compile_that_fails_fails_the_build_and_leaves_no_stamp(copy):
    small_project(copy, None)
    (copy / "core" / "src" / "node.cpp").write_text("#error told to fail\n")
    failed = run_setup(copy)
    assert failed.returncode != 0
    assert "#error told to fail" in failed.stdout + failed.stderr
    assert stamps_left(copy) == []


def test_an_object_is_older_than_a_source_saved_in_the_tick_its_compile_began(tmp_path):
    source, output = tmp_path / "node.cpp", tmp_path / "node.o"
    source.write_text("int x;\n")
    # A compile that writes its object, and a save of its source that the file system dates
    # with the stamp's time: a save in the same tick, after the compiler read the source.
    compile_and_save = 'touch -r "$2.started" "$3" && : > "$2"'
    done = subprocess.run(
        [ROOT / "cmake" / "compile-dated-at-its-start", "sh", "-c", compile_and_save, "sh", "-o", output, source],
        capture_output=True, text=True, timeout=TIME_BOUND_SECONDS,
    )
    assert done.returncode == 0, done.stderr
    assert output.stat().st_mtime_ns < source.stat().st_mtime_ns
    assert not (tmp_path / "node.o.started").exists()
