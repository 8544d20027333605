"""Planted faults that end a call instead of failing it: a fatal signal, or a call that never
returns. Whatever the library does wrong, a call of the suite must not do either; these show
that the main job then fails that call's item alone, saying how the call ended and where, and
goes on with the next. They are chosen by hand (--planted-fault) and by the runner's tests of
the main job, never run in one process with every call of the suite."""

import dataclasses

HANGS = "hangs"


@dataclasses.dataclass(frozen=True)
class Ending:
    topic: str
    name: str
    description: str
    # case id -> how the call ends: "crashed: <signal> (<description>)", or HANGS
    ends: dict
    # the innermost frame in the build where the call crashes
    crashes_in: str = None
    # what a crashing call writes to its standard error first
    writes_to_stderr: str = ""


def _crash(signal_text, cases):
    return dict.fromkeys(cases, f"crashed: {signal_text}")


NODE_PATHS = [
    f"node {name}"
    for name in ("test_getPath_itself", "test_detach_1", "test_detach_3", "test_attachTo", "test_attachTo_multiple_levels",
                 "test_addChild", "test_addChildAsPointer", "test_getPath", "test_children")
]

ENDINGS = [
    Ending(
        "tree", "detach_writes_through_null", "Node::detach of an attached node writes through a null pointer",
        _crash("SIGSEGV (segmentation fault)",
               [f"node {name}" for name in ("test_detach_1", "test_detach_2", "test_detach_3", "test_delete_multiple_descendants")]),
        "planted::writeThroughNull()",
    ),
    Ending(
        "tree", "paths_read_a_page_past_the_end_of_a_file", "Node::path reads a page mapped past the end of an empty file",
        _crash("SIGBUS (bus error)", NODE_PATHS), "planted::readPastAMappedFile()",
    ),
    Ending(
        "tree", "levels_divide_by_zero", "Node::level divides an integer by zero",
        _crash("SIGFPE (floating point exception)", ["node test_level_0", "node test_level"]), "planted::divideByZero()",
    ),
    Ending(
        "tree", "roots_reach_a_trap", "Node::root executes a trap instruction",
        _crash("SIGILL (illegal instruction)", ["node test_root_itself", "node test_root"]), "planted::executeATrap()",
    ),
    Ending(
        "tree", "renaming_throws_through_a_noexcept_function",
        "Node::setName throws through a noexcept function, which ends in std::terminate",
        _crash("SIGABRT (aborted)", ["node test_setName", "node test_binding_setNameAndTypeFromPython"]),
        "(anonymous namespace)::throwLogicError()",
        "terminate called after throwing an instance of 'std::logic_error'\n"
        "  what():  planted: an exception through a noexcept function\n",
    ),
    Ending(
        "tree", "child_searches_never_return", "Navigation::childByName loops for ever",
        {"navigation childByName": HANGS},
    ),
]
