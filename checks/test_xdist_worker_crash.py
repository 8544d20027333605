"""A pytest-xdist worker that dies (here by a call that crashes it, made in it under
--calls-in-process) is reported as pytest-xdist reports it: its item fails with "worker 'gwN'
crashed while running ...", a new worker goes on with the rest, and the run ends with its
summary, status 1, and the planted fault's count from the workers that told theirs, saying how
many did not."""

import re

import registered
from main_job_child import main_job
from planted.catalog import plantable
from suite_paths import ROOT

ENDING = plantable("calls_crash_or_hang")
# A call that reaches Node::setName, which the fault makes abort: AddressSanitizer would report
# a SEGV, in a process without the call worker's crash handler, as its own finding.
ABORTING = "node.test_setName"
CHOSEN = [ABORTING, "data"]
CALLS = [call for call in registered.calls() if any(registered.selects(name, call) for name in CHOSEN)]


def test_a_dying_pytest_xdist_worker_fails_its_item_and_the_run_goes_on():
    assert ENDING.ends["Node::setName"].how == "crashed: SIGABRT (aborted)"
    arguments = ["-q", "--calls-in-process", "--planted-fault", ENDING.name, *(f"--select={name}" for name in CHOSEN)]
    output, problem = main_job(arguments, ROOT, workers=2)
    assert problem and "exit status 1" in problem, output
    assert "INTERNALERROR" not in output, output
    crashed = re.findall(r"^worker 'gw\d+' crashed while running 'runner/test_suite.py::(\w+)::(\w+)'$", output, re.MULTILINE)
    assert ("node", "test_setName") in crashed, output
    summary = rf"^=* ?{len(crashed)} failed, {len(CALLS) - len(crashed)} passed(, \d+ deselected)? in "
    assert re.search(summary, output, re.MULTILINE), output
    # Each use of this fault ends the process that made it: the workers that told their count made none.
    assert (f"planted fault {ENDING.name} changed what the library did 0 time(s) "
            f"({len(crashed)} pytest-xdist worker(s) ended without reporting theirs)") in output, output
