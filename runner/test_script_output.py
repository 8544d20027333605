"""What the scripts print: scripts/run-suite leaves its standard output to pytest, set-up's
lines going to standard error, and the closing list of phase times (scripts/phase_times.bash)
shows every phase that started, a failed one marked so."""

import os
import re
import subprocess

import pytest

from suite_paths import ROOT, sanitizer_build

TIME_BOUND_SECONDS = 120


def test_run_suite_leaves_standard_output_to_pytest():
    if sanitizer_build():
        pytest.skip("scripts/run-suite sets up the normal build; the run on it checks this")
    # Set-up finds the build in place, as the checks made it, and only looks; its phases are
    # not those of the checks' own list.
    environment = {name: value for name, value in os.environ.items() if name != "SUITE_PHASE_TIMES"}
    listed = subprocess.run(
        [ROOT / "scripts" / "run-suite", "--collect-only", "-qq", "--select", "node.test_detach_2"],
        cwd=ROOT, env=environment, capture_output=True, text=True, timeout=TIME_BOUND_SECONDS,
    )
    assert listed.returncode == 0, listed.stdout + listed.stderr
    ids, blank, count = listed.stdout.splitlines()
    assert (ids, blank) == ("runner/test_suite.py::node::test_detach_2", "")
    assert re.match(r"1/\d+ tests collected \(\d+ deselected\)", count), count
    assert "[setup] normal build: " in listed.stderr


DRIVER = """set -euo pipefail
source {phase_times}
trap phase_times_summary EXIT
failing_step() {{ sleep 0.3; false; echo "went on past a failed step"; }}
{phases}
"""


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
def test_the_phase_list_shows_a_failed_phase_with_its_time(tmp_path, phases, status, listed):
    driver = tmp_path / "driver"
    driver.write_text(DRIVER.format(phase_times=ROOT / "scripts" / "phase_times.bash", phases=phases))
    ran = subprocess.run(
        ["bash", driver], capture_output=True, text=True, timeout=TIME_BOUND_SECONDS,
        env={"PATH": os.environ["PATH"], "LANG": "C.UTF-8", "SUITE_PHASE_TIMES": str(tmp_path / "times")},
    )
    assert ran.returncode == status, ran.stdout + ran.stderr
    assert "went on past a failed step" not in ran.stdout
    summary = [re.fullmatch(r" +(\d+\.\d) s  (.+)", line) for line in ran.stdout.splitlines()]
    summary = [(match[2], float(match[1])) for match in summary if match]
    assert [phase for phase, _ in summary] == [phase for phase, _ in listed]
    # A phase that errexit ended is timed until the summary, from its start.
    for (_, seconds), (_, slept) in zip(summary, listed):
        assert (seconds >= 0.3) == slept, summary
