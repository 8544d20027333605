"""Planted faults that the sanitizer build reports: AddressSanitizer or
UndefinedBehaviorSanitizer reports the wrong code, then aborts the call. They show that the
main job then fails that call's item alone, with the report, and that the closing listing of
scripts/run-sanitized names its test. As those of ending_faults, they are chosen by hand
(--planted-fault) and by the runner's tests of the main job, never run in one process with
every call of the suite; without the sanitizers, the read goes unnoticed and the division ends
its call by SIGFPE."""

import dataclasses

from planted.ending_faults import End, Ending


@dataclasses.dataclass(frozen=True)
class Reported(End):
    """A call that a sanitizer reports: the report aborts it in the planted function; `headline`
    is the report's, as sanitizer_reports.headline gives it."""

    headline: str = ""


ABORTED = "crashed: SIGABRT (aborted)"
HEAP_OVERFLOW = Reported(ABORTED, "planted::readPastAHeapBlock()", headline="AddressSanitizer: heap-buffer-overflow")
DIVISION_BY_ZERO = Reported(
    ABORTED, "planted::divideAnIntegerByZero()", headline="UndefinedBehaviorSanitizer: division by zero",
)

SANITIZER_REPORTS = [
    Ending(
        "tree", "calls_make_sanitizer_reports",
        "Node::positionAmongSiblings reads past the end of a heap block and Navigation::childByType divides an "
        "integer by zero, which the sanitizer build reports (without the sanitizers, the read goes unnoticed "
        "and the division ends the call by SIGFPE)",
        ("node", "navigation"),
        {"Node::positionAmongSiblings": HEAP_OVERFLOW, "Navigation::childByType": DIVISION_BY_ZERO},
    ),
]
