"""The suite itself: every function that `tests` registers is a test item of its own, below its
submodule: runner/test_suite.py::array.factory::zeros_c_order_float. A conversion function that
takes the copy flag runs once with True and once with False, as
from_carray_toArray1D_int32[copy=True] and [copy=False]. A call passes when it returns what its
signature promises, or when it raises exactly the error that suite_expectations names for it.

The calls are made in a worker process (call_worker), one at a time, in the order of their
items and ahead of pytest: a call that crashes or does not return within --call-timeout seconds
of its start fails its own item, with the report of the sanitizer that aborted it, if one did
(sanitizer_reports), and the next call gets a new worker. Another plugin's failure raised while
the item waits for its call (pytest-timeout's) ends the call as a hang is ended, and is reported
as the call's end. --calls-in-process makes them in the test process itself, as a debugger wants
them.

The items are collected by the plugin main_job (the file is no module of test functions). A
failing item reports, in a few lines, the call as made, the C++ function with its file and line,
and the exception as the function raised it; its location is that C++ definition."""

import functools
import os
import sys

import pytest
from _pytest._code.code import ReprEntry, ReprExceptionInfo, ReprFileLocation, ReprTraceback, Traceback

import call_worker
import cpp_sources
import registered
import sanitizer_reports
from planted import by_hand
from suite_expectations import EXPECTED_ERRORS


class SuiteFile(pytest.File):
    def collect(self):
        for submodule in registered.SUBMODULES:
            yield Submodule.from_parent(self, name=submodule)


class Submodule(pytest.Class):
    """The items of a submodule of `tests`: a pytest.Class, as editors' test explorers (VS Code's)
    nest items below classes alone, where the items of one name in two submodules (isNone) are
    told apart. Its object is the submodule."""

    def _getobj(self):
        return registered.submodule(self.name)

    def collect(self):
        for call in registered.calls_of(self.name):
            yield RegisteredCall.from_parent(self, name=registered.item_name(call), call=call)

    def reportinfo(self):
        return self.path, None, self.name


class CallFailed(AssertionError):
    """What a call did instead of what it must: a one-line summary, and (label, text) lines.

    A failed check, however the call went wrong (raised, returned, crashed, hung), as the tools
    that tell failed tests from broken ones (allure) take an AssertionError. Each is made as a
    subclass named for the start of its summary, so that its one line, as they show it, is the
    summary ("ValueError: zeros F-order: wrong size"), not this module's class."""

    def __new__(cls, summary, *lines):
        if cls is CallFailed:
            cls = _shown_as(summary.partition(": ")[0])
        return super().__new__(cls, summary, *lines)

    def __init__(self, summary, *lines):
        super().__init__(summary.partition(": ")[2])
        self.summary = summary
        self.lines = lines


@functools.lru_cache(maxsize=None)
def _shown_as(start):
    # In builtins, as pytest puts its outcomes: a line "kind: message" names no module then.
    return type(start, (CallFailed,), {"__module__": "builtins", "__qualname__": start})


class RegisteredCall(pytest.Item):
    def __init__(self, *, call, **kwargs):
        self.cpp = cpp_sources.cpp_function(call.submodule, call.name)
        # Its path is its C++ definition's, as its location is: editors take the two for its place.
        if self.cpp and self.cpp.path:
            kwargs["path"] = self.cpp.path
        super().__init__(**kwargs)
        self.call = call
        _CALLS[call.case_id] = call
        _NODE_IDS[call.case_id] = self.nodeid
        self.seconds = None  # how long the call took in the worker, where it returned
        # What the planted fault's counter counted in this item's calls in the worker, over
        # each of its runs (planted.by_hand adds it up).
        self.uses_in_worker = 0

    @property
    def ihook(self):
        # The hooks of the conftest files that apply to runner/test_suite.py, as for its other
        # nodes, not to its C++ source's folder, where pytest loaded none.
        return self.parent.ihook

    def runtest(self):
        if self.config.getoption("calls_in_process"):
            with call_worker.working_directory(works_in_a_new_directory(self.call)):
                check(self.call)
            return
        self.check_in_worker()

    def check_in_worker(self):
        calls = _calls(self.config)
        try:
            outcome = calls.outcome(self.call.case_id, self.upcoming, self.config.getoption("call_timeout"))
        except (call_worker.RunnerError, pytest.exit.Exception, pytest.xfail.Exception):
            raise
        except (Exception, pytest.fail.Exception) as error:
            # Raised during the wait by another plugin (pytest-timeout's signal): it ended the call.
            self.stopped_by(error, calls.stopped)
        self.seconds = outcome.seconds
        self.uses_in_worker += outcome.uses
        sys.stdout.write(outcome.printed)
        sys.stderr.write(outcome.errors)
        if outcome.ended:
            frames = call_worker.frames_to_show(outcome.stack, self.cpp.name if self.cpp else None)
            where = [("at" if index == 0 else "", frame) for index, frame in enumerate(frames)]
            raise CallFailed(*self.with_sanitizer_reports(outcome.ended, where))
        if outcome.answer:
            summary, lines = outcome.answer
            raise CallFailed(summary, *(tuple(line) for line in lines))

    def stopped_by(self, error, stopped):
        """Fails the item of a call whose wait `error` stopped, with what the call had done."""
        if stopped:
            self.uses_in_worker += stopped.uses
            sys.stdout.write(stopped.printed)
            sys.stderr.write(stopped.errors)
        how = f"stopped by {exception_text(error)}"
        raise CallFailed(how, ("ended", how)) from error

    def upcoming(self):
        """The calls that pytest runs after this one, in their order: the registered calls
        after it in the session's items, but under pytest-xdist, which hands out the items as
        it goes, none."""
        if hasattr(self.config, "workerinput"):
            return []
        items = self.session.items
        return [item.call.case_id for item in items[items.index(self) + 1 :] if isinstance(item, RegisteredCall)]

    def with_sanitizer_reports(self, ended, where):
        """The summary and lines of a call that ended the worker, with the reports that a
        sanitizer made of it: a report aborts the call."""
        reports = sanitizer_reports.reports_of(self.nodeid)
        if not reports:
            return ended, ("ended", ended), *where
        shown = [line for report in reports for line in sanitizer_reports.readable(report, self.own_frame())]
        headlines = "; ".join(sanitizer_reports.headline(report) for report in reports)
        return f"{ended} after {headlines}", ("ended", ended), *where, *(
            ("report" if index == 0 else "", line) for index, line in enumerate(shown)
        )

    def own_frame(self):
        """What a frame of this item's C++ function holds ("node_tests::test_detach_2("), or None."""
        return f"{self.cpp.name}(" if self.cpp else None

    def reportinfo(self):
        if self.cpp and self.cpp.path:
            return self.cpp.path, self.cpp.line - 1, self.display_name()
        return self.path, None, self.display_name()

    def display_name(self):
        """Submodule and name as a selection names them, with the copy flag."""
        return f"{self.call.submodule}.{registered.item_name(self.call)}"

    def _traceback_filter(self, excinfo):
        # The runner's own errors from runtest in: the frames of pytest and of the plugins that
        # called it are none of theirs. Those between the first and the last in a line each, as
        # pytest shows a test function's.
        traceback = excinfo.traceback.cut(path=__file__).filter(excinfo)
        if self.config.getoption("tbstyle") == "auto" and len(traceback) > 2:
            traceback = Traceback((traceback[0], *(entry.with_repr_style("short") for entry in traceback[1:-1]), traceback[-1]))
        return traceback

    def repr_failure(self, excinfo, style=None):
        if not isinstance(excinfo.value, CallFailed):
            return super().repr_failure(excinfo, style)
        path, line = self.cpp_place()
        failure = excinfo.value
        if self.config.getoption("tbstyle") == "line":
            # The one line names the function too: a family's members share file and line.
            function = self.cpp.name if self.cpp else self.display_name()
            return ReprExceptionInfo(ReprTraceback([], None, "value"), ReprFileLocation(path, line, f"{function}: {failure.summary}"))
        report = [f"called   {called_as(self.call)}", f"C++      {self.cpp_text()}"]
        report += [f"{label:<8} {part}" for label, text in failure.lines for part in text.splitlines() or [""]]
        entry = ReprEntry(report, None, None, None, "value")
        return ReprExceptionInfo(ReprTraceback([entry], None, "value"), ReprFileLocation(path, line, failure.summary))

    def cpp_place(self):
        """(path from where the caller stands, line) of the C++ definition, or of this file."""
        if self.cpp and self.cpp.path:
            return os.path.relpath(self.cpp.path, self.config.invocation_params.dir), self.cpp.line
        return os.path.relpath(self.path, self.config.invocation_params.dir), 0

    def cpp_text(self):
        if self.cpp is None:
            return "not in the registration lists of module/"
        if self.cpp.path is None:
            return f"{self.cpp.name}, whose definition was not found (or found twice) in the sources"
        path, line = self.cpp_place()
        return f"{self.cpp.name} at {path}:{line}"


# The calls of this process's items, and their node ids, by case id, which the worker it forks
# finds them by.
_CALLS = {}
_NODE_IDS = {}
_made_by_worker = []


def _calls(config):
    if not _made_by_worker:
        _made_by_worker.append(call_worker.Calls(
            _answer, lambda case: works_in_a_new_directory(_CALLS[case]), by_hand.use_counter(config),
        ))
    return _made_by_worker[0]


def works_in_a_new_directory(call):
    # The file functions of io write under their default names, in the working directory.
    return call.submodule == "io"


def close_worker(let_end):
    if _made_by_worker:
        _made_by_worker.pop().close(let_end)


def _answer(case):
    """In the worker: the call's failure as (summary, lines), or None."""
    # The worker makes the calls ahead of pytest, whose items name the reports' files.
    sanitizer_reports.report_test_to(_NODE_IDS[case])
    try:
        check(_CALLS[case])
    except CallFailed as failed:
        return failed.summary, failed.lines
    return None


def called_as(call):
    arguments = {"node": 'Node("a")', (): "", (True,): "True", (False,): "False"}[call.arguments]
    return f"tests.{call.submodule}.{call.name}({arguments})"


def exception_text(error):
    kind = type(error)
    # pytest names its outcomes by their class alone ("Failed: Timeout"), as Python its built-ins.
    short = kind.__module__ in ("builtins", "_pytest.outcomes")
    name = kind.__qualname__ if short else f"{kind.__module__}.{kind.__qualname__}"
    return f"{name}: {error}"


def check(call):
    expected = EXPECTED_ERRORS.get(call.case_id)
    expected_text = expected and f"{expected[0].__name__}: {expected[1]}"
    try:
        returned = registered.make_call(call)
    except Exception as error:  # noqa: BLE001 - every exception is an outcome to judge
        if expected and isinstance(error, expected[0]) and str(error) == expected[1]:
            return
        raised = exception_text(error)
        if expected:
            raise CallFailed(f"{raised}, expected {expected_text}", ("raised", raised), ("expected", expected_text))
        raise CallFailed(raised, ("raised", raised))
    result = registered.result_type_of(returned)
    if expected:
        raise CallFailed(f"returned {result}, expected {expected_text}", ("returned", result), ("expected", expected_text))
    if result != call.result:
        promise = f"{result}, where its signature promises {call.result}"
        raise CallFailed(f"returned {promise}", ("returned", promise))
