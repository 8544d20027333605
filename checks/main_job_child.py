"""The main job in a child pytest process, as scripts/run-suite runs it, for the checks of it.
The child keeps no cache, or one of its own: a planted failure must not become the user's last
failure for --lf."""

import collections
import sys

from child_process import run_python
from suite_paths import ROOT

TIME_BOUND_SECONDS = 120


def command(arguments, workers=None, cache=None):
    """The child's arguments after the interpreter: in one process, or on `workers` pytest-xdist
    workers; with the cache in the folder `cache`, or none."""
    distribution = ["-n", str(workers)] if workers else ["-p", "no:xdist"]
    caching = ["-o", f"cache_dir={cache}"] if cache else ["-p", "no:cacheprovider"]
    return ["-m", "pytest", "-c", str(ROOT / "pytest.ini"), "--rootdir", str(ROOT), "--main-job",
            *caching, *distribution, *arguments]


def main_job(arguments, cwd, workers=None, cache=None, env=None):
    """The child's standard output, and None or why it did not end with status 0; in the
    environment `env`, or this process's."""
    return run_python(command(arguments, workers, cache), TIME_BOUND_SECONDS, cwd=cwd, env=env, runs_pytest=True)


def interpreter_command(arguments, workers=None):
    return [sys.executable, *command(arguments, workers)]


def node_id(case_id):
    """A case id's pytest node id, relative to the repository."""
    submodule, name, *flag = case_id.split(" ")
    return f"runner/test_suite.py::{submodule}::{name}" + (f"[{flag[0]}]" if flag else "")


# A failing item's report: its lines, and what its call wrote to standard error.
FailureReport = collections.namedtuple("FailureReport", "lines stderr")


def failure_reports(output):
    """The report of each failing item, by its header ("node.test_detach_2"): its lines up to
    the next header or section, without the line that names the pytest-xdist worker, and the
    text of its section "Captured stderr call" ("" without one). A report ends at the next
    header, the end of the failures or the planted fault's summary line."""
    reports, header, lines = {}, None, None
    for line in output.splitlines():
        if line.startswith("____"):
            header = line.strip("_ ")
            reports[header] = FailureReport([], [])
            lines = reports[header].lines
        elif line.startswith("----") and " Captured stderr call " in line and header:
            lines = reports[header].stderr
        elif line.startswith("----"):
            lines = None
        elif line.startswith(("====", "planted fault ")):
            header = lines = None
        elif lines is not None and not line.startswith("[gw"):
            lines.append(line)
    return {
        header: FailureReport(report.lines, "".join(f"{line}\n" for line in report.stderr))
        for header, report in reports.items()
    }
