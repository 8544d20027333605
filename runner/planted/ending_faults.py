"""Planted faults that end a call instead of failing it: a fatal signal, or a call that never
returns. Whatever the library does wrong, a call of the suite must not do either; these show
that the main job then fails that call's item alone, saying how the call ended and where, and
goes on with the next. They are chosen by hand (--planted-fault) and by the runner's tests of
the main job, never run in one process with every call of the suite.

Each library function that a fault changes ends every call that reaches it, so the calls that
end are not listed: a new test that calls one joins them. The runner's test ties each item that
failed to the function its crash's frames pass through, or that its hang names on standard
error."""

import dataclasses

HANGS = "hangs"


@dataclasses.dataclass(frozen=True)
class End:
    """How a call that reaches the library function ends: "crashed: <signal> (<description>)",
    in the planted function `planted` (the innermost frame), or HANGS; what the call writes to
    its standard error first (a hang names its library function there); and whether its stack
    is deeper than the crash handler keeps, which leaves frames out of its report."""

    how: str
    planted: str = None
    writes_to_stderr: str = ""
    frames_left_out: bool = False


@dataclasses.dataclass(frozen=True)
class Ending:
    topic: str
    name: str
    description: str
    submodules: tuple  # those whose calls the runner's test makes with the fault planted
    ends: dict  # library function, as a frame names it without parameters or ABI tag -> End


ENDINGS = [
    Ending(
        "tree", "calls_crash_or_hang",
        "Node::detach of an attached node writes through a null pointer, Node::path reads a page past the end "
        "of a file, Node::level divides an integer by zero, Node::root executes a trap, Node::setName throws "
        "through a noexcept function, Navigation::byType recurses until the stack overflows, and "
        "Navigation::childByName waits for ever",
        ("node", "navigation"),
        {
            "Node::detach": End("crashed: SIGSEGV (segmentation fault)", "planted::writeThroughNull()"),
            "Node::path": End("crashed: SIGBUS (bus error)", "planted::readPastAMappedFile()"),
            "Node::level": End("crashed: SIGFPE (floating point exception)", "planted::divideByZero()"),
            "Node::root": End("crashed: SIGILL (illegal instruction)", "planted::executeATrap()"),
            "Node::setName": End(
                "crashed: SIGABRT (aborted)", "(anonymous namespace)::throwLogicError()",
                "terminate called after throwing an instance of 'std::logic_error'\n"
                "  what():  planted: an exception through a noexcept function\n",
            ),
            "Navigation::byType": End(
                "crashed: SIGSEGV (segmentation fault)", "(anonymous namespace)::recurseWithoutEnd(unsigned int)",
                frames_left_out=True,
            ),
            "Navigation::childByName": End(HANGS, writes_to_stderr="planted: Navigation::childByName waits for ever\n"),
        },
    ),
]
