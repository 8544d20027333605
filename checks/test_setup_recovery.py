"""scripts/setup on a throwaway copy (checks/throwaway_copy.py). Set-up stops on Ctrl-C at each
step with a non-zero status, and the next run does again what did not finish; a build folder
configured for another virtual environment is configured again, and one that CMake made in
another place is started anew; a second set-up waits for the first that builds its folder or
makes its virtual environment; a Python that is not CPython 3.10 is refused with what it is,
and where none is found set-up says where it looked; the debug build asks for gdb among the
Debian packages; the normal set-up builds a debug build that SUITE_BUILD_DIR names as it is,
and refuses the sanitizer build. Set-up empties only folders of its own: a folder that it did
not make is refused and left as it was, but for a CPython 3.10 virtual environment, which it
fills as it stands."""

import re
import shutil
import subprocess
import time

import pytest

from throwaway_copy import (
    BUILD_PACKAGES, TIME_BOUND_SECONDS, copy, environment, interrupted_setup, run_setup, stand_in_tools,
)

pytestmark = pytest.mark.build_independent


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


def test_the_build_folder_of_another_clone_that_is_still_there_is_refused_and_left_as_it_was(copy, tmp_path):
    # A second clone whose user forgot the first's SUITE_BUILD_DIR in the environment.
    other = tmp_path / "other clone"
    shutil.copytree(copy, other, symlinks=True)
    folder = tmp_path / "builds" / "kept"
    first = run_setup(copy, SUITE_BUILD_DIR=str(folder))
    assert first.returncode == 0, first.stdout + first.stderr
    before = contents(folder)
    refused = run_setup(other, SUITE_BUILD_DIR=str(folder))
    assert refused.returncode == 1, refused.stdout + refused.stderr
    assert refused.stderr == (
        f"SUITE_BUILD_DIR names {folder}, which is the build folder of another clone, in {copy}, which is still "
        f"there; name another folder in SUITE_BUILD_DIR, or remove {folder} yourself\n"
    )
    assert contents(folder) == before
    # The first clone finds it as it left it.
    again = run_setup(copy, SUITE_BUILD_DIR=str(folder))
    assert again.returncode == 0 and "configuring" not in again.stdout, again.stdout + again.stderr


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


MISSING_LIBRARY = "libmoved-away.so.1"


@pytest.fixture(scope="module")
def unloadable_program(tmp_path_factory):
    """A program that the loader cannot start, as a copied interpreter whose libpython is not
    beside it: the library it was linked with is gone."""
    folder = tmp_path_factory.mktemp("unloadable")
    (folder / "library.cpp").write_text("int answer() { return 0; }\n")
    (folder / "main.cpp").write_text("int answer();\nint main() { return answer(); }\n")
    library = folder / MISSING_LIBRARY
    subprocess.run(["g++", "-shared", "-fPIC", f"-Wl,-soname,{MISSING_LIBRARY}", "-o", library, folder / "library.cpp"],
                   check=True)
    subprocess.run(["g++", "-o", folder / "program", folder / "main.cpp", library], check=True)
    library.unlink()
    return folder / "program"


def stand_in_on_path(copy, kind, request):
    """A python3.10 on the PATH: a pyenv shim without it ("shim"), a program that the loader
    cannot start ("unloadable"), or one that answers `kind`."""
    python = copy / "path" / "python3.10"
    if kind == "unloadable":
        shutil.copy(request.getfixturevalue("unloadable_program"), python)
    elif kind == "shim":
        python.write_text("#!/bin/sh\necho 'pyenv: python3.10: command not found' >&2\nexit 127\n")
    else:
        python.write_text(f"#!/bin/sh\necho '{kind}'\n")
    python.chmod(0o755)
    return python


LOADER_ERROR = f"{{program}}: error while loading shared libraries: {MISSING_LIBRARY}: cannot open shared object file: No such file or directory"
NOT_FOUND = "no CPython 3.10 found: install pyenv's 3.10.13 or set PYTHON310"
PYENV_LOOKED_AT = "  pyenv's 3.10.13, {pyenv}: there is no such file"


@pytest.mark.parametrize(
    ("settings", "on_path", "message"),
    [
        pytest.param(
            {"STAND_IN_IS": "CPython 3.11.7"}, None,
            ["PYTHON310 is CPython 3.11.7 ({stand_in}): set it to a CPython 3.10"], id="PYTHON310-another-version",
        ),
        pytest.param(
            {"STAND_IN_IS": "PyPy 3.10.14"}, None,
            ["PYTHON310 is PyPy 3.10.14 ({stand_in}): set it to a CPython 3.10"], id="PYTHON310-another-implementation",
        ),
        pytest.param(
            {"PYTHON310": "/nonexistent/python3.10"}, None,
            ["PYTHON310 is /nonexistent/python3.10, which does not run as Python: set it to a CPython 3.10",
             "  there is no such file"],
            id="PYTHON310-missing",
        ),
        pytest.param(
            {"PYTHON310": "{unloadable}"}, None,
            ["PYTHON310 is {unloadable}, which does not run as Python: set it to a CPython 3.10",
             "  " + LOADER_ERROR.format(program="{unloadable}")],
            id="PYTHON310-that-the-loader-cannot-start",
        ),
        pytest.param(
            {"PYTHON310": None}, None,
            [NOT_FOUND, "  python3.10 on the PATH: there is none", PYENV_LOOKED_AT], id="no-python3.10-anywhere",
        ),
        pytest.param(
            {"PYTHON310": None}, "shim",
            [NOT_FOUND, "  python3.10 on the PATH, {path_python}: it does not run as Python",
             "      pyenv: python3.10: command not found", PYENV_LOOKED_AT],
            id="a-shim-without-python3.10",
        ),
        pytest.param(
            {"PYTHON310": None}, "unloadable",
            [NOT_FOUND, "  python3.10 on the PATH, {path_python}: it does not run as Python",
             "      " + LOADER_ERROR.format(program="{path_python}"), PYENV_LOOKED_AT],
            id="python3.10-that-the-loader-cannot-start",
        ),
        pytest.param(
            {"PYTHON310": None}, "CPython 3.9.18",
            [NOT_FOUND, "  python3.10 on the PATH, {path_python}: CPython 3.9.18", PYENV_LOOKED_AT],
            id="python3.10-of-another-version",
        ),
    ],
)
def test_a_python_that_is_no_cpython_3_10_is_refused_saying_what_it_is_and_where_setup_looked(
    copy, request, settings, on_path, message
):
    path_python = stand_in_on_path(copy, on_path, request) if on_path else None
    if path_python is None and shutil.which("python3.10", path=environment(copy)["PATH"]):
        pytest.skip("this machine has a python3.10 on the PATH that set-up is given")
    places = {"stand_in": copy / "stand-in" / "python3.10", "path_python": path_python,
              "pyenv": copy / "no-pyenv" / "versions" / "3.10.13" / "bin" / "python3.10"}
    if "{unloadable}" in str(settings):
        places["unloadable"] = request.getfixturevalue("unloadable_program")
    refused = run_setup(copy, **{name: value and value.format(**places) for name, value in settings.items()})
    assert refused.returncode == 1
    # Those lines alone, no shell error; and the phase that failed named where the output ends.
    assert refused.stderr.splitlines() == [line.format(**places) for line in message]
    assert re.fullmatch(r"\[setup\] virtual environment: \d+\.\d s \(failed\)", refused.stdout.splitlines()[-1]), refused.stdout
    assert not (copy / ".venv").exists()


@pytest.mark.parametrize(
    ("arguments", "installed", "installs"),
    [
        pytest.param(["--debug"], BUILD_PACKAGES, ["gdb"], id="debug-without-gdb"),
        pytest.param(["--debug"], [], [*BUILD_PACKAGES, "gdb"], id="debug-on-a-bare-machine"),
        pytest.param(["--debug"], [*BUILD_PACKAGES, "gdb"], None, id="debug-with-everything"),
        pytest.param([], BUILD_PACKAGES, None, id="normal-without-gdb"),
        pytest.param([], [], BUILD_PACKAGES, id="normal-on-a-bare-machine"),
        pytest.param(["--sanitize"], [], BUILD_PACKAGES, id="sanitize-on-a-bare-machine"),
        # The checks' set-up installs what they run besides the builds, so that none installs it.
        pytest.param(["--for-checks"], BUILD_PACKAGES, ["gdb"], id="for-checks-without-gdb"),
        pytest.param(["--for-checks"], [], [*BUILD_PACKAGES, "gdb"], id="for-checks-on-a-bare-machine"),
    ],
)
def test_setup_installs_the_missing_debian_packages_of_its_build_and_gdb_for_the_debug_build_and_the_checks(
    copy, arguments, installed, installs
):
    stand_in_tools(copy, installed)
    done = run_setup(copy, *arguments)
    assert done.returncode == 0, done.stdout + done.stderr
    calls = copy / "apt-get-calls"
    if installs is None:
        assert not calls.exists(), calls.read_text()
    else:
        missing = " ".join(installs)
        assert calls.read_text().splitlines() == ["update -qq", f"install -y -qq --no-install-recommends {missing}"]
        assert f"[setup] installing Debian packages: {missing}" in done.stdout


@pytest.mark.skipif(shutil.which("sudo") is not None, reason="this machine has sudo, which set-up would use")
@pytest.mark.parametrize("installed", [[], BUILD_PACKAGES], ids=["bare-machine", "without-gdb"])
def test_a_user_without_root_or_sudo_is_told_which_packages_to_install_and_how(copy, installed):
    stand_in_tools(copy, installed)
    (copy / "path" / "sudo").unlink()
    (copy / "path" / "id").write_text("#!/bin/sh\necho 1000\n")
    (copy / "path" / "id").chmod(0o755)
    refused = run_setup(copy, "--for-checks")
    assert refused.returncode == 1, refused.stdout + refused.stderr
    missing = " ".join(package for package in [*BUILD_PACKAGES, "gdb"] if package not in installed)
    assert refused.stderr == (
        f"set-up must install the Debian packages {missing}, which are missing: run it as root, or as a user "
        f"whom sudo lets install them, or have root install them first (apt-get install {missing})\n"
    )
    assert re.fullmatch(r"\[setup\] Debian packages: \d+\.\d s \(failed\)", refused.stdout.splitlines()[-1]), refused.stdout
    assert not (copy / "apt-get-calls").exists()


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


def users_files(folder, copy):
    """A folder of the user's files."""
    (folder / "sub").mkdir(parents=True)
    (folder / "precious.txt").write_text("keep\n")
    (folder / "sub" / "data.csv").write_text("1,2\n")
    return "holds files that set-up did not put there (precious.txt, sub)"


def another_projects_build(folder, copy):
    """Another project's CMake build folder, with a file of the user's in it."""
    sources = folder.parent / "other-sources"
    sources.mkdir()
    (sources / "CMakeLists.txt").write_text("cmake_minimum_required(VERSION 3.18)\nproject(other NONE)\n")
    subprocess.run(["cmake", "-S", sources, "-B", folder], check=True, capture_output=True)
    (folder / "my-notes.txt").write_text("notes\n")
    return f"is a CMake build folder of the sources in {sources}"


def a_build_of_these_sources(folder, copy):
    """A CMake build folder of the copy's sources that the user configured, not set-up."""
    subprocess.run(["cmake", "-S", copy, "-B", folder], check=True, capture_output=True)
    return f"is a CMake build folder of the sources in {copy} that set-up did not make"


def another_pythons_environment(folder, copy):
    """A virtual environment of CPython 3.11."""
    (folder / "bin").mkdir(parents=True)
    (folder / "pyvenv.cfg").write_text("version = 3.11.7\n")
    (folder / "bin" / "python").write_text("#!/bin/sh\necho 'CPython 3.11.7'\n")
    (folder / "bin" / "python").chmod(0o755)
    return "is a virtual environment of CPython 3.11.7, not of CPython 3.10"


def a_file(folder, copy):
    folder.write_text("not a folder\n")
    return "is not a folder"


def contents(path):
    """Every file and folder below `path` (or the file itself), with the files' bytes."""
    if path.is_file():
        return path.read_bytes()
    return {str(entry.relative_to(path)): entry.is_file() and entry.read_bytes() for entry in path.rglob("*")}


@pytest.mark.parametrize(
    ("arguments", "setting", "default", "made", "phase"),
    [
        pytest.param([], "SUITE_VENV", ".venv", users_files, "virtual environment", id="SUITE_VENV-the-users-files"),
        pytest.param([], None, ".venv", users_files, "virtual environment", id=".venv-the-users-files"),
        pytest.param([], "SUITE_VENV", ".venv", another_pythons_environment, "virtual environment",
                     id="SUITE_VENV-an-environment-of-another-python"),
        pytest.param([], "SUITE_VENV", ".venv", a_file, "virtual environment", id="SUITE_VENV-a-file"),
        pytest.param([], "SUITE_BUILD_DIR", "build", another_projects_build, "normal build",
                     id="SUITE_BUILD_DIR-another-projects-build"),
        pytest.param([], None, "build", a_build_of_these_sources, "normal build", id="build-configured-by-the-user"),
        pytest.param(["--sanitize"], "SUITE_SANITIZE_BUILD_DIR", "build-sanitize", users_files, "sanitizer build",
                     id="SUITE_SANITIZE_BUILD_DIR-the-users-files"),
        pytest.param(["--debug"], "SUITE_DEBUG_BUILD_DIR", "build-debug", another_projects_build, "debug build",
                     id="SUITE_DEBUG_BUILD_DIR-another-projects-build"),
    ],
)
def test_a_folder_that_setup_did_not_make_is_refused_and_left_as_it_was(copy, arguments, setting, default, made, phase):
    folder = copy.parent / "named" if setting else copy / default
    found = made(folder, copy)
    before = contents(folder)
    refused = run_setup(copy, *arguments, **({setting: str(folder)} if setting else {}))
    assert refused.returncode == 1, refused.stdout + refused.stderr
    variable = setting or {".venv": "SUITE_VENV", "build": "SUITE_BUILD_DIR"}[default]
    advice = f"name an empty or missing folder in {variable}, or remove {folder} yourself"
    if folder.is_dir():
        advice = "set-up empties no folder that it did not make: " + advice
    subject = f"{setting} names {folder}, which" if setting else str(folder)
    assert refused.stderr == f"{subject} {found}; {advice}\n"
    assert re.fullmatch(rf"\[setup\] {phase}: \d+\.\d s \(failed\)", refused.stdout.splitlines()[-1]), refused.stdout
    # Nothing in it changed, not even a lock file added.
    assert contents(folder) == before


@pytest.mark.parametrize("setting", [None, "SUITE_VENV"], ids=[".venv", "SUITE_VENV"])
def test_a_cpython_3_10_environment_that_setup_did_not_make_is_filled_as_it_stands(copy, setting):
    # Inside the copy, where its stand-in Python finds the copy.
    folder = copy / "suite-env" if setting else copy / ".venv"
    settings = {setting: str(folder)} if setting else {}
    # As `python3.10 -m venv` leaves it, with a plugin that the user installed.
    subprocess.run([copy / "stand-in" / "python3.10", "-m", "venv", folder], check=True)
    (folder / "pyvenv.cfg").write_text("version = 3.10.13\n")
    plugin = folder / "lib" / "python3.10" / "site-packages" / "pytest_timeout.py"
    plugin.parent.mkdir(parents=True)
    plugin.write_text("# the user's\n")
    using = (
        f"[setup] using {folder} as it stands, a CPython 3.10 virtual environment that set-up did not make: "
        "it adds the packages of requirements.txt and keeps the rest\n"
    )
    # Its fill cut off by Ctrl-C is done again; it is never made anew.
    status, output = interrupted_setup(copy, "pip", **settings)
    assert status != 0 and using in output, output
    filled = run_setup(copy, **settings)
    assert filled.returncode == 0, filled.stdout + filled.stderr
    assert using in filled.stdout and "[setup] installing Python packages from requirements.txt" in filled.stdout
    assert "virtual environment " not in filled.stdout.replace(using, ""), filled.stdout
    assert (copy / "pip-installs").read_text() == (
        f"-m pip install -q --disable-pip-version-check -r {copy / 'requirements.txt'}\n"
    )
    assert plugin.read_text() == "# the user's\n"
    assert not any((folder / mark).exists() for mark in (".setup-own", ".setup-made"))
    assert (copy / "build" / "configured-for").read_text() == str(folder / "bin" / "python")
    settled = run_setup(copy, **settings)
    assert settled.returncode == 0 and using in settled.stdout and "installing" not in settled.stdout, settled.stdout


def test_folders_that_setup_made_before_its_marker_are_still_its_own(copy, tmp_path):
    first = run_setup(copy)
    assert first.returncode == 0, first.stdout + first.stderr
    for folder in (".venv", "build"):
        (copy / folder / ".setup-own").unlink()
    # An install of set-up's own cut off, and a build folder that CMake made in another place.
    (copy / ".venv" / ".setup-installing").touch()
    there = tmp_path / "moved"
    copy.rename(there)
    again = run_setup(there)
    assert again.returncode == 0, again.stdout + again.stderr
    assert (
        f"[setup] making the virtual environment {there / '.venv'} anew: it was left unfinished or is not CPython 3.10\n"
    ) in again.stdout
    assert f"[setup] starting {there / 'build'} anew: CMake made it in {copy / 'build'}\n" in again.stdout
    assert all((there / folder / ".setup-own").exists() for folder in (".venv", "build"))
