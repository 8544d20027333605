"""What the scripts print: scripts/run-suite leaves its standard output to pytest, set-up's
lines going to standard error."""

import os
import pathlib
import re
import subprocess

import pytest

from suite_paths import sanitizer_build

ROOT = pathlib.Path(__file__).resolve().parent.parent
TIME_BOUND_SECONDS = 120


def test_run_suite_leaves_standard_output_to_pytest():
    if sanitizer_build():
        pytest.skip("scripts/run-suite sets up the normal build; the run on it checks this")
    # Set-up finds the build in place, as the checks made it, and only looks.
    listed = subprocess.run(
        [ROOT / "scripts" / "run-suite", "--collect-only", "-qq", "--select", "node.test_detach_2"],
        cwd=ROOT, capture_output=True, text=True, timeout=TIME_BOUND_SECONDS,
    )
    assert listed.returncode == 0, listed.stdout + listed.stderr
    ids, blank, count = listed.stdout.splitlines()
    assert (ids, blank) == ("runner/test_suite.py::node::test_detach_2", "")
    assert re.match(r"1/\d+ tests collected \(\d+ deselected\)", count), count
    assert "[setup] normal build: " in listed.stderr

