"""Planted faults that the sanitizer build reports: AddressSanitizer or
UndefinedBehaviorSanitizer reports the wrong code, then aborts the call. They show that the
main job then fails that call's item alone, with the report, and that the closing listing of
scripts/run-sanitized names its test. As those of ending_faults, they are chosen by hand
(--planted-fault) and by the runner's tests of the main job, never run in one process with
every call of the suite; without the sanitizers, the read goes unnoticed and the division ends
its call by SIGFPE."""

import dataclasses

from planted.ending_faults import Ending


@dataclasses.dataclass(frozen=True)
class Reported:
    """What a sanitizer reports of a call: the report's headline, as sanitizer_reports.headline
    gives it, and the innermost frame of the report in the build."""

    headline: str
    in_function: str


HEAP_OVERFLOW = Reported("AddressSanitizer: heap-buffer-overflow", "planted::readPastAHeapBlock()")
DIVISION_BY_ZERO = Reported("UndefinedBehaviorSanitizer: division by zero", "planted::divideAnIntegerByZero()")

SANITIZER_REPORTS = [
    Ending(
        "tree", "calls_make_sanitizer_reports",
        "Node::positionAmongSiblings reads past the end of a heap block and Navigation::childByType divides an "
        "integer by zero, which the sanitizer build reports (without the sanitizers, the read goes unnoticed "
        "and the division ends the call by SIGFPE)",
        {
            "node test_positionAmongSiblings_null": HEAP_OVERFLOW,
            "node test_positionAmongSiblings": HEAP_OVERFLOW,
            "navigation childByType": DIVISION_BY_ZERO,
        },
    ),
]
