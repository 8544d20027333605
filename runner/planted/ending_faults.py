"""Planted faults that end a call instead of failing it: a fatal signal, or a call that never
returns. Whatever the library does wrong, a call of the suite must not do either; these show
that the main job then fails that call's item alone, saying how the call ended and where, and
goes on with the next. They are chosen by hand (--planted-fault) and by the runner's tests of
the main job, never run in one process with every call of the suite."""

import dataclasses

HANGS = "hangs"


@dataclasses.dataclass(frozen=True)
class End:
    """How a call ends: "crashed: <signal> (<description>)", with the innermost frame in the
    build and what the call writes to its standard error first; or HANGS."""

    how: str
    crashes_in: str = None
    writes_to_stderr: str = ""


@dataclasses.dataclass(frozen=True)
class Ending:
    topic: str
    name: str
    description: str
    ends: dict  # case id -> End


SEGV = End("crashed: SIGSEGV (segmentation fault)", "planted::writeThroughNull()")
BUS = End("crashed: SIGBUS (bus error)", "planted::readPastAMappedFile()")
FPE = End("crashed: SIGFPE (floating point exception)", "planted::divideByZero()")
ILL = End("crashed: SIGILL (illegal instruction)", "planted::executeATrap()")
ABRT = End(
    "crashed: SIGABRT (aborted)", "(anonymous namespace)::throwLogicError()",
    "terminate called after throwing an instance of 'std::logic_error'\n"
    "  what():  planted: an exception through a noexcept function\n",
)


def _node(end, *names):
    return {f"node {name}": end for name in names}


ENDINGS = [
    Ending(
        "tree", "calls_crash_or_hang",
        "Node::detach of an attached node writes through a null pointer, Node::path reads a page past the end "
        "of a file, Node::level divides an integer by zero, Node::root executes a trap, Node::setName throws "
        "through a noexcept function, and Navigation::childByName waits for ever",
        {
            **_node(ABRT, "test_setName", "test_binding_setNameAndTypeFromPython"),
            **_node(ILL, "test_root_itself", "test_root"),
            **_node(FPE, "test_level_0", "test_level"),
            **_node(SEGV, "test_detach_1", "test_detach_2", "test_delete_multiple_descendants"),
            **_node(BUS, "test_getPath_itself", "test_attachTo", "test_attachTo_multiple_levels", "test_addChild",
                    "test_addChildAsPointer", "test_detach_3", "test_getPath", "test_children"),
            "navigation childByName": End(HANGS),
        },
    ),
]
