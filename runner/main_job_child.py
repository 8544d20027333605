"""The main job in a child pytest process, as scripts/run-suite runs it, for the runner's own
tests of it. The child keeps no cache, or one of its own: a planted failure must not become
the user's last failure for --lf."""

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


def failure_reports(output):
    """The report of each failing item, by its header ("node.test_detach_2"): its lines up to
    the next header or section, or the planted fault's summary line, without the line that
    names the pytest-xdist worker."""
    reports, current = {}, None
    for line in output.splitlines():
        if line.startswith("____"):
            current = reports.setdefault(line.strip("_ "), [])
        elif line.startswith(("----", "====", "planted fault ")) or current is None:
            current = None
        elif not line.startswith("[gw"):
            current.append(line)
    return reports
