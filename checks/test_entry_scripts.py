"""The entry scripts on a throwaway copy (checks/throwaway_copy.py): each finds the clone from its
own real path, called through a symbolic link too, whatever CDPATH holds, and set-up rewrites
its own files where the user's exported SHELLOPTS holds noclobber; run with sh (dash), each
says that it runs with bash, and how to run it; scripts/run-checks and scripts/run-sanitized
remove the folders they made for their temporary files however their output pipe closes,
ending as a closed pipe ends a command, without a write error; and CI runs the checks without
Python's and pytest's own variables, as a user's machine does, and set-up keeps the others."""

import os
import pathlib
import shutil
import signal
import subprocess

import pytest

from throwaway_copy import (
    BUILD_PACKAGES, TIME_BOUND_SECONDS, copy, environment, held_run, needs_run_sanitized_to_start, stand_in_tools,
)

pytestmark = pytest.mark.build_independent


@pytest.fixture
def decoy(tmp_path):
    """A folder that holds scripts/ and .ci/ of its own, where a cd steered by CDPATH would go."""
    for folder in ("scripts", ".ci"):
        (tmp_path / "decoy" / folder).mkdir(parents=True)
    return tmp_path / "decoy"


ENTRY_SCRIPTS = [
    pytest.param(["scripts/setup"], None, id="setup"),
    pytest.param(["scripts/run-suite", "-q"], "python-runs", id="run-suite"),
    pytest.param(["scripts/run-checks"], "python-runs", id="run-checks"),
    pytest.param(["scripts/run-sanitized"], "python-runs", id="run-sanitized", marks=needs_run_sanitized_to_start),
    pytest.param(["scripts/debug-test", "node.test_detach_2"], "gdb-runs", id="debug-test"),
    pytest.param(["scripts/benchmark"], "python-runs", id="benchmark"),
    pytest.param([".ci/run"], "python-runs", id="ci"),
]


@pytest.mark.parametrize(
    ("command", "ran", "settings", "called"),
    [
        # A CDPATH folder that holds scripts/ steers a cd there and makes it print the folder;
        # each script finds the clone by a cd of its own.
        *(pytest.param(*script.values, {"CDPATH": "{decoy}:."}, "from-the-clone", id=f"CDPATH-{script.id}", marks=script.marks)
          for script in ENTRY_SCRIPTS),
        # Set-up, which every script runs, rewrites its lock file and its stamp.
        pytest.param(["scripts/setup"], None, {"SHELLOPTS": "noclobber"}, "from-the-clone",
                     id="SHELLOPTS-noclobber-setup"),
        # A symbolic link to the script in a folder of the user's, called from another folder: by
        # its path (a link to the script's absolute path), or through PATH (a relative link).
        *(pytest.param(*script.values, {}, called, id=f"{called}-{script.id}", marks=script.marks)
          for called in ("a-link-by-its-path", "a-link-on-PATH") for script in ENTRY_SCRIPTS),
    ],
)
def test_each_entry_script_finds_the_clone_through_a_link_and_whatever_the_user_exports(
    copy, decoy, tmp_path, command, ran, settings, called
):
    exported = {name: value.format(decoy=decoy) for name, value in settings.items()}
    # Called by a relative path from the clone, as its README gives them, or through a link.
    where = copy
    if called != "from-the-clone":
        link, where = tmp_path / "bin" / pathlib.Path(command[0]).name, tmp_path / "elsewhere"
        link.parent.mkdir()
        where.mkdir()
        if called == "a-link-on-PATH":
            link.symlink_to(os.path.relpath(copy / command[0], link.parent))
            command = [link.name, *command[1:]]
            exported["PATH"] = f"{link.parent}:{environment(copy)['PATH']}"
        else:
            link.symlink_to(copy / command[0])
            command = [str(link), *command[1:]]
    done = subprocess.run(
        command, cwd=where, capture_output=True, text=True, timeout=TIME_BOUND_SECONDS,
        env=environment(copy, SUITE_CHECKS="normal", **exported),
    )
    assert done.returncode == 0, done.stdout + done.stderr
    assert "No such file" not in done.stdout + done.stderr
    if ran:
        # It went on past set-up, to what it runs.
        assert (copy / ran).read_text(), f"{command[0]} ran nothing"
    assert sorted(decoy.rglob("*")) == [decoy / ".ci", decoy / "scripts"]


@pytest.mark.skipif(not shutil.which("dash"), reason="this machine has no dash, Debian's sh")
@pytest.mark.parametrize(("command", "ran"), ENTRY_SCRIPTS)
def test_each_entry_script_run_with_sh_says_that_it_runs_with_bash(copy, command, ran):
    done = subprocess.run(
        ["dash", *command], cwd=copy, capture_output=True, text=True, timeout=TIME_BOUND_SECONDS,
        env=environment(copy, SUITE_CHECKS="normal"),
    )
    script = command[0]
    assert (done.returncode, done.stdout) == (2, "")
    assert done.stderr == f"{script} is a bash script: run it as {script}, or as bash {script}\n"
    # Before anything else ran: set-up's build, what the script runs after it.
    assert not (copy / "build").exists() and not (ran and (copy / ran).exists())


@pytest.mark.parametrize(
    ("command", "step", "settings"),
    [
        pytest.param("run-checks", "configuration", {}, id="run-checks-during-set-up"),
        pytest.param("run-checks", "pytest", {}, id="run-checks-during-pytest"),
        # Then only the closing lines are left to write.
        pytest.param("run-checks", "pytest", {"STAND_IN_LINES_AFTER": "0"}, id="run-checks-after-pytest"),
        pytest.param("run-sanitized", "pytest", {}, id="run-sanitized-during-pytest", marks=needs_run_sanitized_to_start),
    ],
)
def test_a_closed_output_pipe_still_removes_the_folders_of_temporary_files(copy, tmp_path, command, step, settings):
    # The caller's own, which the scripts use as it is where /dev/shm cannot take their files.
    callers = tmp_path / "callers-temporary-files"
    callers.mkdir()
    with open(tmp_path / "errors", "w") as errors:
        started = held_run(copy, step, [copy / "scripts" / command], stderr=errors, SUITE_CHECKS="normal",
                           TMPDIR=str(callers), **settings)
        started.stdout.close()
        (copy / f"hold-{step}").unlink()
        started.wait(TIME_BOUND_SECONDS)
    assert started.returncode == -signal.SIGPIPE
    assert "write error" not in (tmp_path / "errors").read_text()
    # The folder in memory, where the script made one, and the sanitizer's reports: each gone,
    # and nothing left in the caller's.
    made = set((copy / "temporary-folders").read_text().splitlines()) - {str(callers)}
    assert len([folder for folder in made if "/sanitizer-reports." in folder]) == (command == "run-sanitized"), made
    assert not [folder for folder in made if pathlib.Path(folder).exists()]
    assert list(callers.iterdir()) == []


def test_ci_runs_the_checks_without_pythons_and_pytests_own_variables_and_set_up_keeps_the_rest(copy):
    stand_in_tools(copy, BUILD_PACKAGES)
    exported = {"PYTHONUNBUFFERED": "1", "PYTHONDONTWRITEBYTECODE": "1", "PYTEST_ADDOPTS": "-x",
                "PIP_INDEX_URL": "https://mirror.example/simple", "SSL_CERT_FILE": "/etc/ssl/certs/ca-certificates.crt"}
    done = subprocess.run([copy / ".ci" / "run"], cwd=copy, capture_output=True, text=True, timeout=TIME_BOUND_SECONDS,
                          env=environment(copy, SUITE_CHECKS="normal", **exported))
    assert done.returncode == 0, done.stdout + done.stderr
    for program in ("pip", "pytest"):
        variables = set((copy / f"variables-of-{program}").read_text().split())
        assert {"PYTHON310", "PIP_INDEX_URL", "SSL_CERT_FILE"} <= variables, program
        assert not {"PYTHONUNBUFFERED", "PYTHONDONTWRITEBYTECODE", "PYTEST_ADDOPTS"} & variables, program
