"""What other plugins do to the suite's items, with small plugins of the tests' own in the
child's path: a failure that a plugin raises during a call (as pytest-timeout raises its own
from SIGALRM) is reported as the runner reports a call's end, honouring --tb, and the next call
gets a new worker; the runner's own errors keep their traceback, from the item in; a call's
failure, a crash and a hang too, is a failed check to the tools that tell those from broken
tests (an AssertionError in the call's excinfo), whose line is the report's summary; the planted
fault's count is that of the items that ran, each time they ran; and pytest-repeat's --count,
which repeats Python test functions alone, says that the suite's items run once."""

import json
import os
import re

import pytest

import cpp_sources
from main_job_child import failure_reports, main_job
from suite_paths import ROOT

PLUGINS = {
    # Armed for the call, as pytest-timeout arms its signal.
    "stops_calls": """
import os
import signal

import pytest


def stop(number, frame):
    if os.environ["STOP_WITH"] == "fail":
        pytest.fail("Timeout (>0.5s) from a plugin.")
    raise LookupError("a plugin gave up")


@pytest.hookimpl(wrapper=True)
def pytest_runtest_call(item):
    signal.signal(signal.SIGALRM, stop)
    signal.setitimer(signal.ITIMER_REAL, 0.5)
    try:
        return (yield)
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
""",
    # Runs each item twice, as a rerun does.
    "runs_twice": """
import pytest
from _pytest.runner import runtestprotocol


@pytest.hookimpl(tryfirst=True)
def pytest_runtest_protocol(item, nextitem):
    runtestprotocol(item, nextitem=item)
    runtestprotocol(item, nextitem=nextitem)
    return True
""",
    # The runner's call worker cannot install its crash handler.
    "breaks_the_worker": """
import pathlib

import call_worker

call_worker.CRASH_REPORT = pathlib.Path("/nonexistent/libcrash_report.so")
""",
    # Tells a failed test from a broken one as allure-pytest does, by the class of the exception
    # in the call's excinfo, and writes each with the exception's one line to CLASSIFIED.
    "classifies": """
import json
import os

import pytest


@pytest.hookimpl(wrapper=True)
def pytest_runtest_makereport(item, call):
    report = yield
    if call.when == "call" and call.excinfo is not None:
        failed = isinstance(call.excinfo.value, (AssertionError, pytest.fail.Exception))
        with open(os.environ["CLASSIFIED"], "a") as classified:
            classified.write(json.dumps([item.name, "failed" if failed else "broken", call.excinfo.exconly()]) + "\\n")
    return report
""",
    # pytest-repeat's option, without its repeats.
    "repeats": """
def pytest_addoption(parser):
    parser.addoption("--count", type=int, default=1)
""",
}


@pytest.fixture(scope="module")
def with_plugins(tmp_path_factory):
    """The environment of a child that finds the plugins above."""
    folder = tmp_path_factory.mktemp("plugins")
    for name, text in PLUGINS.items():
        (folder / f"{name}.py").write_text(text)
    return dict(os.environ, PYTHONPATH=str(folder))


HANGING = ["--planted-fault", "calls_crash_or_hang", "--select", "navigation.childByName", "--select", "navigation.byName"]
CHILD_BY_NAME = cpp_sources.cpp_function("navigation", "childByName")
PLACE = f"{os.path.relpath(CHILD_BY_NAME.path, ROOT)}:{CHILD_BY_NAME.line}"


@pytest.mark.parametrize(
    ("stop_with", "style", "stopped"),
    [
        pytest.param("fail", "auto", "Failed: Timeout (>0.5s) from a plugin.", id="pytest.fail-as-pytest-timeout-raises-it"),
        pytest.param("exception", "auto", "LookupError: a plugin gave up", id="a-plain-exception"),
        pytest.param("fail", "line", "Failed: Timeout (>0.5s) from a plugin.", id="one-line"),
        pytest.param("fail", "no", "Failed: Timeout (>0.5s) from a plugin.", id="no-traceback"),
    ],
)
def test_a_plugins_failure_during_a_call_is_reported_as_the_calls_end(with_plugins, stop_with, style, stopped):
    environment = dict(with_plugins, STOP_WITH=stop_with)
    output, problem = main_job(["-q", "-p", "stops_calls", f"--tb={style}", *HANGING], ROOT, env=environment)
    assert problem and "exit status 1" in problem, output
    # The next call, made by a new worker, passes; the stopped call counts.
    assert re.search(r"^1 failed, 1 passed, \d+ deselected in ", output, re.MULTILINE), output
    assert "planted fault calls_crash_or_hang changed what the library did 1 time(s)" in output, output
    assert "_pytest" not in output and "pluggy" not in output and len(output.splitlines()) < 20, output
    ended = f"stopped by {stopped}"
    if style == "line":
        assert f"{PLACE}: {CHILD_BY_NAME.name}: {ended}" in output.splitlines(), output
    elif style == "no":
        assert "called " not in output and "waits for ever" not in output, output
    else:
        report = failure_reports(output)["navigation.childByName"]
        assert report.lines == ["called   tests.navigation.childByName()", f"C++      {CHILD_BY_NAME.name} at {PLACE}",
                                f"ended    {ended}"], output
        assert report.stderr == "planted: Navigation::childByName waits for ever\n", output


def test_the_runners_own_error_in_an_item_keeps_its_traceback_from_the_item_in(with_plugins):
    output, problem = main_job(["-q", "-p", "breaks_the_worker", "--select", "node.test_detach_2"], ROOT, env=with_plugins)
    assert problem and "exit status 1" in problem, output
    assert re.search(r"^E +call_worker.RunnerError: the runner's call worker failed:$", output, re.MULTILINE), output
    assert "OSError: /nonexistent/libcrash_report.so: cannot open shared object file" in output, output
    frames = re.findall(r"^(\S+\.py):\d+:", output, re.MULTILINE)
    assert frames[0] == "runner/test_suite.py" and set(frames) == {"runner/test_suite.py", "runner/call_worker.py"}, output
    assert len(output.splitlines()) < 80, output


@pytest.mark.parametrize(
    ("arguments", "classified"),
    [
        pytest.param(
            ["--planted-fault", "zeros_returns_five_elements", "--select", "array.factory.zeros_f_order_float"],
            [["zeros_f_order_float", "failed", "ValueError: zeros F-order: wrong size"]], id="a-call-that-raises",
        ),
        pytest.param(
            ["--planted-fault", "calls_crash_or_hang", "--call-timeout", "1", "--select", "node.test_detach_2",
             "--select", "navigation.childByName"],
            [["test_detach_2", "failed", "crashed: SIGSEGV (segmentation fault)"],
             ["childByName", "failed", "did not return within 1 s"]], id="a-crash-and-a-hang",
        ),
        pytest.param(
            ["-p", "breaks_the_worker", "--select", "node.test_detach_2"],
            [["test_detach_2", "broken", "call_worker.RunnerError: the runner's call worker failed:"]], id="the-runners-own-error",
        ),
    ],
)
def test_a_calls_failure_is_a_failed_check_whose_line_is_its_summary(with_plugins, tmp_path, arguments, classified):
    # What a call did wrong is the library's failure; the runner's own is no verdict on it.
    environment = dict(with_plugins, CLASSIFIED=str(tmp_path / "classified"))
    _, problem = main_job(["-q", "-p", "classifies", *arguments], ROOT, env=environment)
    assert problem and "exit status 1" in problem, problem
    found = [json.loads(line) for line in (tmp_path / "classified").read_text().splitlines()]
    assert [[name, kind, line.splitlines()[0]] for name, kind, line in found] == classified


FAULT = "names_gain_a_stray_byte"


def counted(arguments, env=None):
    """The node ids of the items that ran with the fault planted, and the fault's count."""
    output, _ = main_job(["-q", "-rA", "--planted-fault", FAULT, *arguments], ROOT, env=env)
    ran = sorted(set(re.findall(r"^(?:PASSED|FAILED) (runner/test_suite\.py::\S+)", output, re.MULTILINE)))
    count = re.search(rf"^planted fault {FAULT} changed what the library did (\d+) time\(s\)$", output, re.MULTILINE)
    assert ran and count, output
    return ran, int(count[1])


# Three functions whose calls the fault changes, each failing.
NAMED = ["--select", "node.test_name", "--select", "node.test_setName", "--select", "node.test_detach_2"]


@pytest.mark.parametrize(
    ("arguments", "runs"),
    [
        # The worker makes the calls after the first ahead, which never run.
        pytest.param(["--maxfail=1"], 1, id="stopped-early"),
        pytest.param(["-p", "runs_twice"], 2, id="each-item-run-twice"),
    ],
)
def test_the_planted_count_is_that_of_the_items_that_ran_each_time_they_ran(with_plugins, arguments, runs):
    ran, count = counted([*arguments, *NAMED], with_plugins)
    alone, count_alone = counted(ran)
    assert alone == ran and count_alone > 0
    assert count == runs * count_alone
    assert len(ran) == (1 if "--maxfail=1" in arguments else 3), ran


@pytest.mark.parametrize(
    ("arguments", "said"),
    [
        pytest.param(["--count", "3", "--select", "node.test_detach_2"], True, id="suite-items"),
        pytest.param(["--count", "1", "--select", "node.test_detach_2"], False, id="once"),
        pytest.param(["--count", "3", "checks/test_cpp_sources.py"], False, id="no-suite-item"),
    ],
)
def test_pytest_repeats_count_says_that_the_suites_items_run_once(with_plugins, arguments, said):
    output, problem = main_job(["--collect-only", "-q", "-W", "error", "-p", "repeats", *arguments], ROOT, env=with_plugins)
    assert problem is None, problem
    line = "--count 3 repeats Python test functions only: the suite's 1 item(s) run once each"
    assert (line in output.splitlines()) == said, output
