"""scripts/setup on a throwaway copy: a copy of the scripts beside a small CMake project, and a
stand-in for CPython 3.10 that answers what set-up asks of an interpreter, makes a stand-in
virtual environment and records pip's installs. Set-up stops on Ctrl-C at each step with a
non-zero status, and the next run does again what did not finish; a build folder configured
for another virtual environment is configured again, and one that CMake made in another place
is started anew; a second set-up waits for the first that builds its folder or makes its
virtual environment; a Python that is not CPython 3.10 is
refused with what it is, and an absent one says nothing; the debug build asks for gdb among
the Debian packages; the normal set-up builds a debug build that SUITE_BUILD_DIR names as it is,
and refuses the sanitizer build."""

import os
import re
import shutil
import signal
import subprocess
import time

import pytest

from child_process import as_from_a_terminal
from suite_paths import ROOT

pytestmark = pytest.mark.build_independent

TIME_BOUND_SECONDS = 60

# Holds a step while the file "hold-<step>" is in the copy (30 s at most), after writing
# "holding-<step>". A held virtual environment ends normally on SIGINT, as Python's venv may.
STAND_IN_PYTHON = r"""#!/bin/bash
copy=$(cd "$(dirname "$0")" && while [ ! -f CMakeLists.txt ] && [ "$PWD" != / ]; do cd ..; done; pwd)
hold() {
    [ -f "$copy/hold-$1" ] || return 0
    touch "$copy/holding-$1"
    # No child but the sleep: Ctrl-C in any other would let the hold end as if released.
    local tick
    for ((tick = 0; tick < 600; tick++)); do [ -f "$copy/hold-$1" ] || return 0; sleep 0.05; done
}
case "$*" in
    *python_implementation*) echo "${STAND_IN_IS:-CPython 3.10.13}" ;;
    "-m venv "*)
        mkdir -p "$3/bin"
        cp "$0" "$3/bin/python"
        trap 'exit 0' INT
        hold venv ;;
    "-m pip install"*) hold pip; echo "$*" >> "$copy/pip-installs" ;;
    "-m pybind11 --cmakedir") echo "$copy" ;;
    *) echo "the stand-in Python cannot do: $*" >&2; exit 1 ;;
esac
"""

# Configures after a hold, fails while "fail-configuration" is in the copy, writes the
# interpreter it is configured for to "configured-for", and its build writes "built".
PROJECT = """cmake_minimum_required(VERSION 3.18)
project(setup_check LANGUAGES NONE)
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
    # The scripts, which set-up sources its helpers from.
    shutil.copytree(ROOT / "scripts", copy / "scripts", ignore=shutil.ignore_patterns("__pycache__"))
    (copy / "CMakeLists.txt").write_text(PROJECT)
    (copy / "requirements.txt").write_text("numpy\n")
    python = copy / "stand-in" / "python3.10"
    python.parent.mkdir()
    python.write_text(STAND_IN_PYTHON)
    python.chmod(0o755)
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


def interrupted_setup(copy, step):
    """Runs set-up until it holds at `step`, then Ctrl-C: SIGINT to its process group."""
    (copy / f"hold-{step}").touch()
    started = subprocess.Popen(
        [copy / "scripts" / "setup"], cwd=copy, env=environment(copy),
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, preexec_fn=as_from_a_terminal,
    )
    deadline = time.monotonic() + TIME_BOUND_SECONDS
    while not (copy / f"holding-{step}").exists():
        assert started.poll() is None and time.monotonic() < deadline, f"set-up never reached {step}"
        time.sleep(0.05)
    os.killpg(started.pid, signal.SIGINT)
    output, _ = started.communicate(timeout=TIME_BOUND_SECONDS)
    (copy / f"hold-{step}").unlink()
    return started.returncode, output


@pytest.mark.parametrize(
    ("step", "next_step", "repaired"),
    [
        ("venv", "installing Python packages", "making the virtual environment"),
        ("pip", "configuring", "making the virtual environment"),
        ("configuration", "Built target", "configuring"),
    ],
)
def test_ctrl_c_stops_setup_at_its_step_and_the_next_run_does_the_step_again(copy, step, next_step, repaired):
    status, output = interrupted_setup(copy, step)
    assert status != 0, output
    assert "[setup] interrupted" in output
    assert next_step not in output
    again = run_setup(copy)
    assert again.returncode == 0, again.stdout + again.stderr
    assert repaired in again.stdout
    assert (copy / ".venv" / ".setup-made").exists() and not (copy / ".venv" / ".setup-installing").exists()
    assert (copy / "pip-installs").read_text().count("install") == 1
    assert (copy / "build" / "built").exists()


def test_a_build_folder_whose_configuration_failed_is_configured_again(copy):
    (copy / "fail-configuration").touch()
    failed = run_setup(copy)
    assert failed.returncode != 0 and (copy / "build" / "CMakeCache.txt").exists()
    # The step that ended set-up is named, as the last line of its output.
    assert re.fullmatch(r"\[setup\] normal build: \d+\.\d s \(failed\)", failed.stdout.splitlines()[-1]), failed.stdout
    (copy / "fail-configuration").unlink()
    again = run_setup(copy)
    assert again.returncode == 0, again.stdout + again.stderr
    assert f"[setup] configuring {copy / 'build'} again: no configuration of it is known to have finished" in again.stdout
    assert (copy / "build" / "built").exists()


def test_a_build_folder_configured_for_another_virtual_environment_is_configured_again(copy):
    first = run_setup(copy)
    assert first.returncode == 0, first.stdout + first.stderr
    build, other = copy / "build", copy / "other-venv"
    again = run_setup(copy, SUITE_VENV=str(other))
    assert again.returncode == 0, again.stdout + again.stderr
    assert (
        f"[setup] configuring {build} again: it was configured for another interpreter "
        f"({copy / '.venv' / 'bin' / 'python'}), not {other / 'bin' / 'python'}"
    ) in again.stdout
    assert (build / "configured-for").read_text() == str(other / "bin" / "python")
    # Once it is, no more.
    settled = run_setup(copy, SUITE_VENV=str(other))
    assert settled.returncode == 0 and "configuring" not in settled.stdout, settled.stdout + settled.stderr


def started_setup(copy, output, *arguments, **settings):
    """Set-up started in the background, its standard output and error to the file `output`."""
    with open(output, "w") as written:
        return subprocess.Popen(
            [copy / "scripts" / "setup", *arguments], cwd=copy, env=environment(copy, **settings),
            stdout=written, stderr=subprocess.STDOUT, text=True,
        )


def wait_for(what, condition, process):
    deadline = time.monotonic() + TIME_BOUND_SECONDS
    while not condition():
        assert process.poll() is None, f"set-up ended before {what}"
        assert time.monotonic() < deadline, f"set-up never got to {what}"
        time.sleep(0.05)


@pytest.mark.parametrize(
    ("moving", "arguments", "folder_setting", "made"),
    [
        pytest.param("moved", [], None, "CMake made it in {was}/build", id="a-moved-clone"),
        pytest.param("copied", [], None, "CMake made it in {was}/build", id="a-copied-clone"),
        pytest.param("moved", [], "SUITE_BUILD_DIR", "CMake made it for the sources in {was}",
                     id="a-moved-clone-whose-build-folder-stays"),
        pytest.param("moved", ["--debug"], "SUITE_DEBUG_BUILD_DIR", "CMake made it for the sources in {was}",
                     id="the-debug-build"),
    ],
)
def test_a_build_folder_that_cmake_made_in_another_place_is_started_anew(
    copy, tmp_path, moving, arguments, folder_setting, made
):
    # A build folder inside the clone moves with it; one that a setting names stays.
    settings = {folder_setting: str(tmp_path / "builds" / "kept")} if folder_setting else {}
    first = run_setup(copy, *arguments, **settings)
    assert first.returncode == 0, first.stdout + first.stderr
    there = tmp_path / "elsewhere ü" / "copy"
    there.parent.mkdir()
    if moving == "moved":
        copy.rename(there)
    else:
        shutil.copytree(copy, there, symlinks=True)
    build = tmp_path / "builds" / "kept" if folder_setting else there / "build"
    (build / "built").unlink()
    again = run_setup(there, *arguments, **settings)
    assert again.returncode == 0, again.stdout + again.stderr
    assert f"[setup] starting {build} anew: {made.format(was=copy)}\n[setup] configuring {build}\n" in again.stdout
    assert (build / "built").exists() and (build / "configured-for").read_text() == str(there / ".venv" / "bin" / "python")
    cache = (build / "CMakeCache.txt").read_text()
    assert f"CMAKE_HOME_DIRECTORY:INTERNAL={there}\n" in cache
    built_as = re.search("^CMAKE_BUILD_TYPE:[A-Z]+=(.*)$", cache, re.MULTILINE)[1]
    assert built_as == ("Debug" if arguments == ["--debug"] else "Release")
    settled = run_setup(there, *arguments, **settings)
    assert settled.returncode == 0 and "configuring" not in settled.stdout, settled.stdout + settled.stderr


@pytest.mark.parametrize(
    ("step", "waiting"),
    [
        pytest.param(
            "configuration", "waiting for another set-up (process {pid}) to finish building {copy}/build",
            id="the-build-folder",
        ),
        pytest.param(
            "pip", "waiting for another set-up (process {pid}) to finish making the virtual environment {copy}/.venv",
            id="the-virtual-environment",
        ),
    ],
)
def test_a_second_setup_waits_for_the_first_saying_so_and_then_finds_the_work_done(copy, tmp_path, step, waiting):
    (copy / f"hold-{step}").touch()
    first = started_setup(copy, tmp_path / "first")
    second = None
    try:
        wait_for(step, (copy / f"holding-{step}").exists, first)
        second = started_setup(copy, tmp_path / "second")
        line = f"[setup] {waiting.format(pid=first.pid, copy=copy)}\n"
        wait_for("its wait", lambda: line in (tmp_path / "second").read_text(), second)
        time.sleep(0.2)
        assert second.poll() is None
        (copy / f"hold-{step}").unlink()
        assert (first.wait(TIME_BOUND_SECONDS), second.wait(TIME_BOUND_SECONDS)) == (0, 0)
    finally:
        for process in filter(None, [first, second]):
            if process.poll() is None:
                process.kill()
    first_output, second_output = (tmp_path / "first").read_text(), (tmp_path / "second").read_text()
    # The first did the work, once, and the second found it done.
    assert "installing Python packages" in first_output and "configuring" in first_output, first_output
    assert "installing" not in second_output and "configuring" not in second_output, second_output
    assert (copy / "pip-installs").read_text().count("install") == 1
    assert (copy / "build" / "built").exists()


def stand_in_on_path(copy, answer):
    """A python3.10 on the PATH: the stand-in answering `answer`, or a pyenv shim without it."""
    path = copy / "path"
    path.mkdir()
    if answer is None:
        shim = "#!/bin/sh\necho 'pyenv: python3.10: command not found' >&2\nexit 127\n"
        (path / "python3.10").write_text(shim)
    else:
        (path / "python3.10").write_text(f"#!/bin/sh\necho '{answer}'\n")
    (path / "python3.10").chmod(0o755)
    return path / "python3.10"


@pytest.mark.parametrize(
    ("settings", "on_path", "message"),
    [
        pytest.param(
            {"STAND_IN_IS": "CPython 3.11.7"}, False,
            "PYTHON310 is CPython 3.11.7 ({stand_in}): set it to a CPython 3.10", id="PYTHON310-another-version",
        ),
        pytest.param(
            {"STAND_IN_IS": "PyPy 3.10.14"}, False,
            "PYTHON310 is PyPy 3.10.14 ({stand_in}): set it to a CPython 3.10", id="PYTHON310-another-implementation",
        ),
        pytest.param(
            {"PYTHON310": "/nonexistent/python3.10"}, False,
            "PYTHON310 is /nonexistent/python3.10, which does not run as Python: set it to a CPython 3.10",
            id="PYTHON310-missing",
        ),
        pytest.param(
            {"PYTHON310": None}, None,
            "no CPython 3.10 found: install pyenv's 3.10.13 or set PYTHON310", id="a-shim-without-python3.10",
        ),
        pytest.param(
            {"PYTHON310": None}, "CPython 3.9.18",
            "no CPython 3.10 found ({path_python} is CPython 3.9.18): install pyenv's 3.10.13 or set PYTHON310",
            id="python3.10-of-another-version",
        ),
    ],
)
def test_a_python_that_is_no_cpython_3_10_is_refused_saying_what_it_is(copy, settings, on_path, message):
    path_python = stand_in_on_path(copy, on_path) if on_path is not False else None
    refused = run_setup(copy, **settings)
    assert refused.returncode == 1
    expected = message.format(stand_in=copy / "stand-in" / "python3.10", path_python=path_python)
    # That line alone: no shell error, nothing from an absent candidate.
    assert refused.stderr == expected + "\n"
    assert not (copy / ".venv").exists()


# Answer as dpkg-query and apt-get would, from and to files of the copy: "installed" lists the
# packages installed, "apt-get-calls" records apt-get's calls.
STAND_IN_PACKAGE_TOOLS = {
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
}
BUILD_PACKAGES = ["libcgns-dev", "libhdf5-dev", "cmake", "g++", "make"]


def stand_in_package_tools(copy, installed):
    """dpkg-query, apt-get and sudo on the copy's PATH, with `installed` the packages installed."""
    path = copy / "path"
    path.mkdir()
    for name, text in STAND_IN_PACKAGE_TOOLS.items():
        (path / name).write_text(text)
        (path / name).chmod(0o755)
    (copy / "installed").write_text("".join(f"{package}\n" for package in installed))


@pytest.mark.parametrize(
    ("arguments", "installed", "installs"),
    [
        pytest.param(["--debug"], BUILD_PACKAGES, ["gdb"], id="debug-without-gdb"),
        pytest.param(["--debug"], [], [*BUILD_PACKAGES, "gdb"], id="debug-on-a-bare-machine"),
        pytest.param(["--debug"], [*BUILD_PACKAGES, "gdb"], None, id="debug-with-everything"),
        pytest.param([], BUILD_PACKAGES, None, id="normal-without-gdb"),
        pytest.param(["--sanitize"], [], BUILD_PACKAGES, id="sanitize-on-a-bare-machine"),
    ],
)
def test_setup_installs_the_missing_debian_packages_of_its_build_and_gdb_for_the_debug_build(
    copy, arguments, installed, installs
):
    stand_in_package_tools(copy, installed)
    done = run_setup(copy, *arguments)
    assert done.returncode == 0, done.stdout + done.stderr
    calls = copy / "apt-get-calls"
    if installs is None:
        assert not calls.exists(), calls.read_text()
    else:
        missing = " ".join(installs)
        assert calls.read_text().splitlines() == ["update -qq", f"install -y -qq --no-install-recommends {missing}"]
        assert f"[setup] installing Debian packages: {missing}" in done.stdout


# The variable that names each kind's build folder.
BUILD_FOLDER_SETTINGS = {"": "SUITE_BUILD_DIR", "--sanitize": "SUITE_SANITIZE_BUILD_DIR", "--debug": "SUITE_DEBUG_BUILD_DIR"}


@pytest.mark.parametrize(
    ("made_by", "then", "refusal"),
    [
        pytest.param("--debug", "", None, id="the-debug-build-through-SUITE_BUILD_DIR"),
        pytest.param(
            "--sanitize", "",
            "{build} is the sanitizer build, whose modules run only with the runtime that scripts/run-sanitized "
            "preloads: run the checks on it with scripts/run-sanitized, or choose another folder",
            id="the-sanitizer-build-through-SUITE_BUILD_DIR",
        ),
        pytest.param(
            "", "--sanitize",
            "{build} was configured with SUITE_SANITIZE=OFF, not ON: remove it or choose another",
            id="the-normal-build-as-the-sanitizer-build",
        ),
        pytest.param(
            "", "--debug",
            "{build} was configured with CMAKE_BUILD_TYPE=Release, not Debug: remove it or choose another",
            id="the-normal-build-as-the-debug-build",
        ),
    ],
)
def test_a_build_folder_is_built_as_what_it_was_made_or_refused(copy, made_by, then, refusal):
    stand_in_package_tools(copy, [*BUILD_PACKAGES, "gdb"])
    build = copy / "some-build"
    made = run_setup(copy, *filter(None, [made_by]), **{BUILD_FOLDER_SETTINGS[made_by]: str(build)})
    assert made.returncode == 0, made.stdout + made.stderr
    cache = (build / "CMakeCache.txt").read_text()
    (build / "built").unlink()
    again = run_setup(copy, *filter(None, [then]), **{BUILD_FOLDER_SETTINGS[then]: str(build)})
    if refusal:
        assert (again.returncode, again.stderr) == (1, refusal.format(build=build) + "\n")
        assert not (build / "built").exists()
    else:
        assert again.returncode == 0, again.stdout + again.stderr
        assert "configuring" not in again.stdout and "[setup] debug build: " in again.stdout, again.stdout
        assert (build / "built").exists()
    assert (build / "CMakeCache.txt").read_text() == cache
