"""Sourced into gdb by scripts/debug-test. A stop at `catch throw` (or `catch rethrow`) is in
libstdc++'s __cxa_throw, which has no source: the frame that threw, the innermost with source,
is selected instead and shown with its line, where `list`, `info locals` and `bt` start."""

import gdb


def _select_the_throwing_frame(event):
    if not isinstance(event, gdb.BreakpointEvent) or all(point.type != gdb.BP_CATCHPOINT for point in event.breakpoints):
        return
    frame = gdb.newest_frame()
    if not (frame.name() or "").startswith("__cxa_"):
        return
    while frame is not None and frame.find_sal().symtab is None:
        frame = frame.older()
    if frame is not None:
        frame.select()
        gdb.execute("frame")


gdb.events.stop.connect(_select_the_throwing_frame)
