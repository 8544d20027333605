"""A main-job run with a planted fault that ends calls (planted.ending_faults,
planted.sanitizer_faults), checked against the fault's table, for the checks. The
table names the library functions that the fault changes, not the calls that reach them: any
registered call of the fault's submodules that reaches one fails its item, as the table says,
and every other call passes, so that a new test that calls such a function joins them."""

import re

import cpp_sources
import registered
from main_job_child import failure_reports
from planted.ending_faults import HANGS


def arguments(ending, bound):
    """The main job's arguments that run the ending's submodules with its fault planted."""
    chosen = [argument for submodule in ending.submodules for argument in ("--select", submodule)]
    return ["-q", "--planted-fault", ending.name, *chosen, "--call-timeout", str(bound)]


def function_of(frame):
    """A frame's function without parameters or ABI tag: "Node::path" of
    "         Node::path[abi:cxx11]() const (libplanted_faults_tree.so+0xb87b)"."""
    return re.sub(r"\[abi:\w+\]", "", frame.removeprefix("at").strip().split("(", 1)[0])


def hang_line(bound):
    return f"ended    did not return within {bound:g} s"


def ended_in(ending, report, bound):
    """The library function of the ending's table that ended the item's call: the innermost
    of its crash's frames that the table holds, or the one its hang names on standard error."""
    if report.lines[2:3] == [hang_line(bound)]:
        named = [function for function, end in ending.ends.items()
                 if end.how == HANGS and end.writes_to_stderr == report.stderr]
        assert named, f"a hang that names no hanging function of the table: {report}"
        return named[0]
    reached = [function for function in map(function_of, report.lines[3:]) if function in ending.ends]
    assert reached, f"a crash whose frames pass through no function of the table ({', '.join(ending.ends)}): {report}"
    return reached[0]


def check(ending, output, bound):
    """Asserts that the run failed the item of each call that a function of the ending's table
    ended, as the table says, from the planted function through the library function out to
    the item's own C++ function; that every ending of the table was shown, every other item
    passed and the fault's count is that of the failures. Returns, by failing item's header,
    (its call, its report, the library function that ended it)."""
    reports = failure_reports(output)
    calls = {f"{call.submodule}.{registered.item_name(call)}": call
             for call in registered.calls() if call.submodule in ending.submodules}
    assert set(reports) <= set(calls), output
    failed = {}
    for item, report in reports.items():
        call = calls[item]
        cpp = cpp_sources.cpp_function(call.submodule, call.name)
        assert report.lines[0].startswith(f"called   tests.{call.submodule}.{call.name}("), report
        assert report.lines[1].startswith(f"C++      {cpp.name} at "), report
        function = ended_in(ending, report, bound)
        end = ending.ends[function]
        failed[item] = (call, report, function)
        assert report.stderr == end.writes_to_stderr, report
        if end.how == HANGS:
            assert report.lines[2:] == [hang_line(bound)], report
            continue
        assert report.lines[2] == f"ended    {end.how}", report
        # The crash's frames end at the item's own function; a sanitizer's report may follow.
        frames = report.lines[3:]
        frames = frames[: next((count for count, frame in enumerate(frames, 1) if function_of(frame) == cpp.name), 0)]
        assert frames and frames[0].startswith(f"at       {end.planted} ("), report
        # Of a stack deeper than the crash handler keeps, the innermost and outermost frames, and
        # how many lie between.
        cut = [index for index, frame in enumerate(frames) if re.fullmatch(r" +\(\d+ frames left out\)", frame)]
        assert len(cut) == end.frames_left_out, report
        frames = [frame for index, frame in enumerate(frames) if index not in cut]
        assert function in map(function_of, frames[1:-1]) and all(" (" in frame for frame in frames), report
    shown = {function for _, _, function in failed.values()}
    assert shown == set(ending.ends), f"endings never shown: {sorted(set(ending.ends) - shown)}\n{output}"
    passed = len(calls) - len(failed)
    assert re.search(rf"^=* ?{len(failed)} failed, {passed} passed(, \d+ deselected)? in ", output, re.MULTILINE), output
    assert f"planted fault {ending.name} changed what the library did {len(failed)} time(s)" in output, output
    return failed
