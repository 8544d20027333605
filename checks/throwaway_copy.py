"""A throwaway copy of the scripts, on which the set-up and the entry scripts are tried: the
scripts beside a small CMake project, a stand-in for CPython 3.10 that answers what set-up asks
of an interpreter, makes a stand-in virtual environment, records pip's installs and stands in
for pytest and the runner's scripts, and stand-ins for the Debian package tools and gdb."""

import os
import shlex
import shutil
import signal
import subprocess
import time

import pytest

from child_process import as_from_a_terminal
from suite_paths import ROOT

TIME_BOUND_SECONDS = 60


def _why_run_sanitized_stops_at_once():
    """Why scripts/run-sanitized stops before anything in this process's limits, or None."""
    asked = subprocess.run(
        ["bash", "-c", f"source {shlex.quote(str(ROOT / 'scripts' / 'runner_temporary.bash'))}; sanitizer_build_can_run"],
        capture_output=True, text=True, timeout=TIME_BOUND_SECONDS,
    )
    return asked.stderr.strip().removeprefix("bash: ") if asked.returncode else None


# Under a bounded address space (ulimit -v) run-sanitized stops at once, as it must.
STOPS_AT_ONCE = _why_run_sanitized_stops_at_once()
needs_run_sanitized_to_start = pytest.mark.skipif(STOPS_AT_ONCE is not None, reason=f"run-sanitized stops at once here: {STOPS_AT_ONCE}")


# Holds a step while the file "hold-<step>" is in the copy (30 s at most), after writing
# "holding-<step>". A held virtual environment ends normally on SIGINT, as Python's venv may.
# Each call adds the temporary folders it was given to "temporary-folders". As pytest or a
# script of the runner, it records its arguments in "python-runs", prints three lines, holds,
# and prints STAND_IN_LINES_AFTER lines (three by default). As pip and as pytest, it writes
# the names of its environment's variables to "variables-of-pip" and "variables-of-pytest".
STAND_IN_PYTHON = r"""#!/bin/bash
copy=$(CDPATH='' cd "$(dirname "$0")" && while [ ! -f CMakeLists.txt ] && [ "$PWD" != / ]; do cd ..; done; pwd)
# Ctrl-C ends it even when it comes as a sleep ends, which bash would take as handled.
trap 'exit 130' INT
hold() {
    [ -f "$copy/hold-$1" ] || return 0
    touch "$copy/holding-$1"
    # No child but the sleep: Ctrl-C in any other would let the hold end as if released.
    local tick
    for ((tick = 0; tick < 600; tick++)); do [ -f "$copy/hold-$1" ] || return 0; sleep 0.05; done
}
for folder in "${TMPDIR:-}" "${SUITE_SANITIZER_REPORTS:-}"; do
    [ -z "$folder" ] || echo "$folder" >> "$copy/temporary-folders"
done
case "$*" in
    *python_implementation*) echo "${STAND_IN_IS:-CPython 3.10.13}" ;;
    "-m venv "*)
        mkdir -p "$3/bin"
        cp "$0" "$3/bin/python"
        trap 'exit 0' INT
        hold venv ;;
    "-m pip install"*) hold pip; echo "$*" >> "$copy/pip-installs"; compgen -e > "$copy/variables-of-pip" ;;
    "-m pybind11 --cmakedir") echo "$copy" ;;
    "-m pytest "* | *.py | *.py\ *)
        echo "$*" >> "$copy/python-runs"
        [[ $* != "-m pytest "* ]] || compgen -e > "$copy/variables-of-pytest"
        echo "stand-in line 1"; echo "stand-in line 2"; echo "stand-in line 3"
        hold pytest
        for ((line = 4; line <= 3 + ${STAND_IN_LINES_AFTER:-3}; line++)); do echo "stand-in line $line"; done ;;
    *) echo "the stand-in Python cannot do: $*" >&2; exit 1 ;;
esac
"""

# Configures after a hold, fails while "fail-configuration" is in the copy, writes the
# interpreter it is configured for to "configured-for", and its build writes "built". Its
# cache names the compiler whose runtime scripts/run-sanitized preloads.
PROJECT = """cmake_minimum_required(VERSION 3.18)
project(setup_check LANGUAGES NONE)
set(CMAKE_CXX_COMPILER g++ CACHE FILEPATH "")
file(WRITE ${CMAKE_BINARY_DIR}/configured-for ${Python_EXECUTABLE})
if(EXISTS ${CMAKE_SOURCE_DIR}/hold-configuration)
  file(WRITE ${CMAKE_SOURCE_DIR}/holding-configuration "")
  execute_process(COMMAND sh -c "i=0; while [ $i -lt 600 ] && [ -f hold-configuration ]; do sleep 0.05; i=$((i + 1)); done"
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/fail-configuration)
  message(FATAL_ERROR "told to fail")
endif()
add_custom_target(built ALL COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/built)
"""


@pytest.fixture
def copy(awkward_folder):
    copy = awkward_folder / "copy"
    # The scripts, which set-up sources its helpers from, and CI's.
    shutil.copytree(ROOT / "scripts", copy / "scripts", ignore=shutil.ignore_patterns("__pycache__"))
    shutil.copytree(ROOT / ".ci", copy / ".ci")
    (copy / "CMakeLists.txt").write_text(PROJECT)
    (copy / "requirements.txt").write_text("numpy\n")
    python = copy / "stand-in" / "python3.10"
    python.parent.mkdir()
    python.write_text(STAND_IN_PYTHON)
    python.chmod(0o755)
    # A set-up on the copy never reaches this machine's package tools.
    stand_in_tools(copy, [*BUILD_PACKAGES, "gdb"])
    return copy


def environment(copy, **settings):
    """An environment of its own, with no python3.10 on the PATH nor under PYENV_ROOT."""
    variables = {
        "PATH": f"{copy / 'path'}:/usr/local/bin:/usr/bin:/bin",
        "HOME": str(copy),
        "PYENV_ROOT": str(copy / "no-pyenv"),
        "PYTHON310": str(copy / "stand-in" / "python3.10"),
        "LANG": "C.UTF-8",
    }
    variables.update(settings)
    return {name: value for name, value in variables.items() if value is not None}


def run_setup(copy, *arguments, **settings):
    return subprocess.run(
        [copy / "scripts" / "setup", *arguments], cwd=copy, env=environment(copy, **settings),
        capture_output=True, text=True, timeout=TIME_BOUND_SECONDS,
    )


def held_run(copy, step, command, stderr=subprocess.STDOUT, **settings):
    """`command` started in the copy, in a session of its own, and run until it holds at
    `step`, its standard output (and error, unless `stderr` says where) read through a pipe."""
    (copy / f"hold-{step}").touch()
    started = subprocess.Popen(
        command, cwd=copy, env=environment(copy, **settings),
        stdout=subprocess.PIPE, stderr=stderr, text=True, preexec_fn=as_from_a_terminal,
    )
    deadline = time.monotonic() + TIME_BOUND_SECONDS
    while not (copy / f"holding-{step}").exists():
        assert started.poll() is None and time.monotonic() < deadline, f"{command[0]} never reached {step}"
        time.sleep(0.05)
    return started


def interrupted_setup(copy, step, **settings):
    """Runs set-up until it holds at `step`, then Ctrl-C: SIGINT to its process group."""
    started = held_run(copy, step, [copy / "scripts" / "setup"], **settings)
    os.killpg(started.pid, signal.SIGINT)
    output, _ = started.communicate(timeout=TIME_BOUND_SECONDS)
    (copy / f"hold-{step}").unlink()
    return started.returncode, output


# Answer as dpkg-query and apt-get would, from and to files of the copy: "installed" lists the
# packages installed, "apt-get-calls" records apt-get's calls; gdb records its arguments.
STAND_IN_TOOLS = {
    "dpkg-query": """#!/bin/sh
copy=$(dirname "$0")/..
shift 2
for package; do
    grep -qx "$package" "$copy/installed" && printf '%s install ok installed\\n' "$package"
done
exit 0
""",
    "apt-get": """#!/bin/sh
echo "$*" >> "$(dirname "$0")/../apt-get-calls"
""",
    "sudo": """#!/bin/sh
exec "$@"
""",
    "gdb": """#!/bin/sh
echo "$*" >> "$(dirname "$0")/../gdb-runs"
""",
}
BUILD_PACKAGES = ["libcgns-dev", "libhdf5-dev", "cmake", "g++", "make", "pkg-config"]


def stand_in_tools(copy, installed):
    """dpkg-query, apt-get, sudo and gdb on the copy's PATH, with `installed` the packages
    installed."""
    path = copy / "path"
    path.mkdir(exist_ok=True)
    for name, text in STAND_IN_TOOLS.items():
        (path / name).write_text(text)
        (path / name).chmod(0o755)
    (copy / "installed").write_text("".join(f"{package}\n" for package in installed))
