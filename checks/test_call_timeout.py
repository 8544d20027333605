"""--call-timeout bounds a call's own time, from the worker's report that the call started: a
bound far below what a worker's start takes fails the item of a call that never returns, and
of a call that took longer, with how it ended, and the calls killed at it leave no directory."""

import os
import re

import ending_runs
import registered
from main_job_child import failure_reports, main_job
from suite_paths import ROOT

BOUND = "0.0001"


def test_a_tiny_bound_fails_the_calls_that_take_longer_and_leaves_no_directory(tmp_path):
    # The calls of io write files in directories of their own, and take milliseconds.
    arguments = ["-q", "--planted-fault", "calls_crash_or_hang", "--select", "navigation.childByName",
                 "--select", "io", "--call-timeout", BOUND]
    output, problem = main_job(arguments, ROOT, env=dict(os.environ, TMPDIR=str(tmp_path)))
    assert problem and "exit status 1" in problem, output
    reports = failure_reports(output)
    hang = [ending_runs.hang_line(float(BOUND))]
    assert reports["navigation.childByName"].lines[2:] == hang, output
    assert all(report.lines[2:] == hang for report in reports.values()), output
    passed = 1 + sum(call.submodule == "io" for call in registered.calls()) - len(reports)
    counts = f"{len(reports)} failed" + (f", {passed} passed" if passed else "")
    assert re.search(rf"^=* ?{counts}(, \d+ deselected)? in ", output, re.MULTILINE), output
    assert list(tmp_path.iterdir()) == []
