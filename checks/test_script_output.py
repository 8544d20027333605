"""What the scripts print and pass on: scripts/run-suite leaves its standard output to pytest,
set-up's lines going to standard error; the closing list of phase times
(scripts/phase_times.bash) shows every phase that started, a failed one marked so; and
scripts/run-checks and scripts/run-sanitized give pytest the caller's arguments as they are,
with -n unless pytest-xdist is turned off, keep their temporary files below /dev/shm only
where it holds and runs them, and stop before set-up, saying why, where a TMPDIR of no use or
a bounded address space leaves them no way to run (scripts/runner_temporary.bash). The scripts' bash
runs from a folder whose path has a blank and a letter outside ASCII, as does the recipe for
calling test functions by hand (docs/calling-by-hand.md)."""

import os
import re
import resource
import shlex
import shutil
import subprocess
import sys

import pytest

from suite_paths import BUILD_DIR, ROOT, build_virtual_environment, sanitizer_build
from throwaway_copy import needs_run_sanitized_to_start

TIME_BOUND_SECONDS = 120


def documented_recipe(page, first_line):
    """The indented command block of a page of the documentation that begins with `first_line`."""
    lines = (ROOT / page).read_text().splitlines()
    start = lines.index(f"    {first_line}")
    end = next(index for index in range(start, len(lines)) if not lines[index].startswith("    "))
    return "\n".join(line[4:] for line in lines[start:end]) + "\n"


def test_the_recipe_calls_test_functions_by_hand_from_a_clone_at_an_awkward_path(awkward_folder):
    if sanitizer_build():
        pytest.skip("the recipe runs the normal build, which the checks on it run it against")
    # What the recipe takes from the clone, wherever SUITE_BUILD_DIR and SUITE_VENV put them.
    clone = awkward_folder / "clone"
    clone.mkdir()
    (clone / "build").symlink_to(BUILD_DIR, target_is_directory=True)
    (clone / ".venv").symlink_to(sys.prefix, target_is_directory=True)
    ran = subprocess.run(
        ["bash", "-e", "-c", documented_recipe("docs/calling-by-hand.md", "repository=$PWD")], cwd=clone, capture_output=True, text=True,
        env=dict(os.environ, TMPDIR=str(awkward_folder)), timeout=TIME_BOUND_SECONDS,
    )
    assert ran.returncode == 0, ran.stdout + ran.stderr
    # Its files are written in the folder it made, not in the clone.
    (made,) = [folder for folder in awkward_folder.iterdir() if folder != clone]
    assert sorted(path.name for path in made.iterdir()) == ["test.cgns", "test_read.cgns"]


def test_run_suite_leaves_standard_output_to_pytest():
    if sanitizer_build():
        pytest.skip("scripts/run-suite sets up the normal build; the run on it checks this")
    # Set-up finds the build in place, as the checks made it, and only looks: told the build
    # and the environment it was made for, whatever the caller exports, as a build started anew
    # would replace the objects that the other checks are loading. Its phases are not those of
    # the checks' own list.
    environment = {name: value for name, value in os.environ.items() if name != "SUITE_PHASE_TIMES"}
    environment.update(SUITE_BUILD_DIR=str(BUILD_DIR), SUITE_VENV=str(build_virtual_environment()))
    listed = subprocess.run(
        [ROOT / "scripts" / "run-suite", "--collect-only", "-qq", "--select", "node.test_detach_2"],
        cwd=ROOT, env=environment, capture_output=True, text=True, timeout=TIME_BOUND_SECONDS,
    )
    assert listed.returncode == 0, listed.stdout + listed.stderr
    ids, blank, count = listed.stdout.splitlines()
    assert (ids, blank) == ("runner/test_suite.py::node::test_detach_2", "")
    assert re.match(r"1/\d+ tests collected \(\d+ deselected\)", count), count
    assert "[setup] normal build: " in listed.stderr


@pytest.fixture
def scripts(awkward_folder):
    """A copy of the scripts in a folder whose path has a blank and a letter outside ASCII."""
    return shutil.copytree(ROOT / "scripts", awkward_folder / "scripts", ignore=shutil.ignore_patterns("__pycache__"))


DRIVER = """set -euo pipefail
source {phase_times}
trap 'phase_ended_by_exit; phase_times_summary' EXIT
failing_step() {{ sleep 0.3; false; echo "went on past a failed step"; }}
{phases}
"""


@pytest.mark.build_independent
@pytest.mark.parametrize(
    ("phases", "status", "listed"),
    [
        pytest.param(
            'timed "built" true\ntimed "checked" failing_step\ntimed "never reached" true', 1,
            [("built", False), ("checked (failed)", True)], id="errexit-ends-the-script-in-a-function",
        ),
        pytest.param(
            'timed "checked" false || echo "handled"\ntimed "reported" true', 0,
            [("checked (failed)", False), ("reported", False)], id="a-failure-its-caller-handles",
        ),
        pytest.param(
            'timed "packages" true\ntimed "packages" failing_step', 1,
            [("packages", False), ("packages (failed)", True)], id="a-name-twice",
        ),
    ],
)
def test_the_phase_list_shows_a_failed_phase_with_its_time(scripts, phases, status, listed):
    driver = scripts.parent / "driver"
    driver.write_text(DRIVER.format(phase_times=shlex.quote(str(scripts / "phase_times.bash")), phases=phases))
    ran = subprocess.run(
        ["bash", driver], capture_output=True, text=True, timeout=TIME_BOUND_SECONDS,
        env={"PATH": os.environ["PATH"], "LANG": "C.UTF-8", "SUITE_PHASE_TIMES": str(scripts.parent / "times")},
    )
    assert ran.returncode == status, ran.stdout + ran.stderr
    assert "went on past a failed step" not in ran.stdout
    summary = [re.fullmatch(r" +(\d+\.\d) s  (.+)", line) for line in ran.stdout.splitlines()]
    summary = [(match[2], float(match[1])) for match in summary if match]
    assert [phase for phase, _ in summary] == [phase for phase, _ in listed]
    # Each phase's own line as it ends, that of a phase that ended the script too.
    ended = [re.fullmatch(r"\[driver\] (.+): \d+\.\d s( \(failed\))?", line) for line in ran.stdout.splitlines()]
    assert [match[1] + (match[2] or "") for match in ended if match] == [phase for phase, _ in listed], ran.stdout
    # A phase that errexit ended is timed until the summary, from its start.
    for (_, seconds), (_, slept) in zip(summary, listed):
        assert (seconds >= 0.3) == slept, summary


@pytest.mark.build_independent
@pytest.mark.parametrize(
    ("given", "passed"),
    [
        pytest.param([], ["-n", "9"], id="nothing-given-pytest.ini's-testpaths"),
        pytest.param(["checks/test_flat_index.py", "-x"], ["-n", "9", "checks/test_flat_index.py", "-x"], id="a-path-alone"),
        pytest.param(["-p", "no:xdist", "checks/test_flat_index.py"], ["-p", "no:xdist", "checks/test_flat_index.py"],
                     id="xdist-off-no-n"),
        pytest.param(["-pno:xdist"], ["-pno:xdist"], id="xdist-off-in-one-word"),
        pytest.param(["-k", "no:xdist", "-p", "no:cacheprovider"], ["-n", "9", "-k", "no:xdist", "-p", "no:cacheprovider"],
                     id="no:xdist-as-another-option's-value"),
        pytest.param(["-n", "2"], ["-n", "9", "-n", "2"], id="the-caller's-n-comes-last-and-wins"),
    ],
)
def test_the_checks_give_pytest_the_callers_arguments_with_n_unless_xdist_is_off(scripts, given, passed):
    # As the scripts run it, errexit and nounset on.
    script = (
        f"set -euo pipefail\nsource {shlex.quote(str(scripts / 'runner_temporary.bash'))}\n"
        "runner_workers() { echo 9; }\n"
        'runner_pytest_arguments "$@"\n'
        'printf "%s\\n" "${runner_arguments[@]}"\n'
    )
    ran = subprocess.run(["bash", "-c", script, "bash", *given], capture_output=True, text=True, timeout=TIME_BOUND_SECONDS)
    assert ran.returncode == 0, ran.stderr
    assert ran.stdout.splitlines() == passed


@pytest.fixture(scope="module")
def with_dev_shm():
    """Runs a bash script in a private mount namespace (for a user who is not root, a user
    namespace's, which needs no root, but which a chroot refuses) with a /dev/shm of its own,
    mounted with the options given, and the folder given as /tmp: the test's files may lie
    below the machine's /dev/shm, which the new one hides. Skips where the system refuses such a
    namespace."""
    if not shutil.which("unshare"):
        pytest.skip("no unshare(1) to make a private mount namespace with, in which to mount a /dev/shm")
    as_root = [] if os.geteuid() == 0 else ["--user", "--map-root-user"]
    command = ["unshare", *as_root, "--mount", "--propagation", "private", "bash", "-c"]
    tried = subprocess.run([*command, "mount -t tmpfs -o size=1m tmpfs /dev/shm && mount --bind /dev/shm /tmp"],
                           capture_output=True, text=True, timeout=TIME_BOUND_SECONDS)
    if tried.returncode != 0:
        pytest.skip(f"no private mount namespace to mount a /dev/shm in: {tried.stderr.strip()}")

    def run(folder, options, script, **variables):
        prelude = f"set -euo pipefail\nmount --bind {shlex.quote(str(folder))} /tmp\nmount -t tmpfs -o nosuid,nodev,{options} tmpfs /dev/shm\n"
        return subprocess.run([*command, prelude + script], capture_output=True, text=True, timeout=TIME_BOUND_SECONDS,
                              env={"PATH": os.environ["PATH"], "HOME": "/tmp", **variables})

    return run


def seen_in_the_namespace(path, tmp_path):
    """A path below tmp_path as the namespace of with_dev_shm, where tmp_path is /tmp, shows it."""
    return shlex.quote(f"/tmp/{path.relative_to(tmp_path)}")


@pytest.mark.build_independent
@pytest.mark.parametrize(
    ("mount_options", "in_memory"),
    [
        pytest.param("size=200m", True, id="one-that-holds-and-runs-them"),
        pytest.param("size=65536k", False, id="a-container's-64-MiB"),
        pytest.param("size=200m,noexec", False, id="noexec"),
        pytest.param("size=200m,ro", False, id="read-only"),
    ],
)
def test_the_checks_keep_their_temporary_files_below_dev_shm_only_where_it_holds_and_runs_them(
    scripts, tmp_path, with_dev_shm, mount_options, in_memory
):
    (tmp_path / "callers").mkdir()
    script = (
        f"source {seen_in_the_namespace(scripts / 'runner_temporary.bash', tmp_path)}\n"
        'runner_temporary_files\nprintf "%s\\n" "$TMPDIR"\nremove_runner_temporary_files\nls -A /dev/shm\n'
    )
    ran = with_dev_shm(tmp_path, mount_options, script, TMPDIR="/tmp/callers")
    assert ran.returncode == 0, ran.stderr
    # A folder of their own, removed after; or the caller's TMPDIR as it is.
    chosen, *left = ran.stdout.splitlines()
    assert chosen.startswith("/dev/shm/suite-runner.") if in_memory else chosen == "/tmp/callers"
    assert left == []


@pytest.mark.build_independent
@pytest.mark.parametrize(
    ("command", "folder", "said"),
    [
        pytest.param("run-checks", "missing", "does not exist: {why}; make it, or {advice}", id="run-checks-missing"),
        pytest.param("run-checks", "a-file", "is not a folder: {why}; {advice}", id="run-checks-a-file"),
        pytest.param("run-checks", "read-only", "is not writable by this user (or is on a read-only file system): {why}; {advice}",
                     id="run-checks-read-only"),
        pytest.param("run-sanitized", "missing", "does not exist: {why}; make it, or {advice}", id="run-sanitized-missing",
                     marks=needs_run_sanitized_to_start),
    ],
)
def test_a_tmpdir_of_no_use_where_dev_shm_cannot_take_the_files_stops_the_checks_naming_it(
    scripts, tmp_path, with_dev_shm, command, folder, said
):
    if folder == "a-file":
        (tmp_path / folder).write_text("")
    made = f"mkdir /tmp/{folder}; mount -t tmpfs -o ro tmpfs /tmp/{folder}\n" if folder == "read-only" else ""
    # The normal build's alone for run-checks: a bounded address space would stop the other first.
    ran = with_dev_shm(tmp_path, "ro", f"{made}exec {seen_in_the_namespace(scripts / command, tmp_path)}\n",
                       TMPDIR=f"/tmp/{folder}", SUITE_CHECKS="normal")
    # Before set-up or anything else.
    assert (ran.returncode, ran.stdout) == (1, "")
    why = "with no /dev/shm that runs files and has 96 MiB free, the checks keep their temporary files in TMPDIR"
    advice = "set TMPDIR to a folder you can write to"
    assert ran.stderr == f"{command}: TMPDIR names /tmp/{folder}, which {said.format(why=why, advice=advice)}\n"


@pytest.mark.build_independent
@pytest.mark.parametrize("command", ["run-checks", "run-sanitized"])
def test_a_bounded_address_space_stops_the_sanitizer_builds_checks_before_set_up(scripts, tmp_path, command):
    # 4 GB, or the caller's own bound where lower.
    callers, _ = resource.getrlimit(resource.RLIMIT_AS)
    bound = 4_000_000 if callers == resource.RLIM_INFINITY else min(4_000_000, callers // 1024)
    ran = subprocess.run(["bash", "-c", f'ulimit -v {bound}; exec "$0"', scripts / command], capture_output=True, text=True,
                         timeout=TIME_BOUND_SECONDS, env={"PATH": os.environ["PATH"], "HOME": str(tmp_path)})
    assert (ran.returncode, ran.stdout) == (1, "")
    assert ran.stderr == (
        f"{command}: the address space is bounded (ulimit -v {bound} KiB), and AddressSanitizer reserves some 20 TiB of it "
        "as each process starts: run the sanitizer build's checks where ulimit -v is unlimited, or the normal build's alone "
        "(SUITE_CHECKS=normal scripts/run-checks)\n"
    )
