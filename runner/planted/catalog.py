"""Every planted fault of this package's tables, by name. Importing it loads the built modules,
which the tables need; a process that has yet to plant a fault asks a child instead:
    python -m planted.catalog         lists the faults by topic, with their descriptions
    python -m planted.catalog NAME    prints the fault's topic and description as JSON, or
                                      fails (status 2) naming the unknown fault"""

import difflib
import importlib
import json
import sys

import built_modules  # noqa: F401
import planted
from planted.ending_faults import ENDINGS
from planted.sanitizer_faults import SANITIZER_REPORTS

FAULTS = [fault for topic in planted.TOPICS for fault in importlib.import_module(f"planted.{topic}_faults").FAULTS]
# Every fault that can be planted by hand: those of the tables, those that end a call, and
# those that the sanitizer build reports.
PLANTABLE = FAULTS + ENDINGS + SANITIZER_REPORTS


def plantable(name):
    """The fault of that name that can be planted by hand, or None."""
    return next((fault for fault in PLANTABLE if fault.name == name), None)


def listing():
    lines = []
    for topic in planted.TOPICS:
        lines.append(f"{topic}:")
        for fault in (fault for fault in PLANTABLE if fault.topic == topic):
            lines += [f"  {fault.name}", f"      {fault.description}"]
    return "\n".join(lines)


def main(arguments):
    if not arguments:
        print(listing())
        return 0
    (name,) = arguments
    fault = plantable(name)
    if fault:
        print(json.dumps({"topic": fault.topic, "description": fault.description}))
        return 0
    close = difflib.get_close_matches(name, [fault.name for fault in PLANTABLE], n=3)
    hint = f" (did you mean {' or '.join(close)}?)" if close else ""
    print(f"no planted fault is named {name!r}{hint}: --planted-faults lists them", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
