"""The checks' children with a planted fault. A child process loads the fault object of the
fault's topic ahead of the library, makes every call of the suite (planted_child), each with
its standard output captured, and reports how each call ended. Under no fault may a call crash
or hang: that would end the child, and fails the fault without ending the run."""

import dataclasses
import json
import os

import planted
import suite_paths
from child_process import CHECKS_PATH, run_python

TIME_BOUND_SECONDS = 60


@dataclasses.dataclass
class ChildRun:
    outcomes: dict  # case id -> {"raised", "message", "returned", "printed"}
    uses: int  # how often the planted fault changed what the library did
    problem: str  # why the child did not end normally, or None


def run_child(topic, fault_name, module, arguments, directory):
    """Runs `python -m <module> <arguments>` in `directory` with the fault planted; the path of
    the topic's shared object, which the module loads first, comes last among the arguments.
    Returns (the standard output, or None when the child did not end normally; why not). The
    child comes from a fork server that has loaded the topic's faults and the build once, for
    all the faults of the topic: the fault that misbehaves is the one its environment names."""
    faults = planted.shared_object(topic)
    environment = dict(os.environ)
    environment["PLANTED_FAULT"] = fault_name
    environment["PYTHONPATH"] = CHECKS_PATH
    return run_python(
        ["-m", module, *arguments, str(faults)], TIME_BOUND_SECONDS, cwd=directory, env=environment,
        preloaded=suite_paths.PYTHON_DIR, faults=faults,
    )


def run(fault, directory):
    """Makes every call of the suite in a child process, in `directory`, with the fault planted."""
    results = directory / "outcomes.jsonl"
    _, problem = run_child(fault.topic, fault.name, "planted_child", [str(results)], directory)
    outcomes, uses, started = {}, 0, None
    for line in results.read_text().splitlines() if results.exists() else []:
        record = json.loads(line)
        if "uses" in record:
            uses = record["uses"]
        elif "started" in record:
            started = record["started"]
        else:
            outcomes[record.pop("case")] = record
    if problem and started not in outcomes:
        problem += f" (in the call {started!r})"
    return ChildRun(outcomes, uses, problem)


def mismatch(case_id, expected, outcome, signature_result):
    """What differs between a call's outcome and what is expected of it (an exception
    instance, Printed, or None for a pass), or None when nothing differs."""
    printed = None
    if isinstance(expected, planted.Printed):
        printed, expected = expected.text, expected.error
    if expected is None:
        if outcome["raised"]:
            return f"{case_id}: expected to pass, raised {outcome['raised']}: {outcome['message']!r}"
        if outcome["returned"] != signature_result:
            return f"{case_id}: returned {outcome['returned']}, not {signature_result}"
    elif (outcome["raised"], outcome["message"]) != (type(expected).__name__, str(expected)):
        got = f"{outcome['raised']}: {outcome['message']!r}" if outcome["raised"] else "no error"
        return f"{case_id}: expected {type(expected).__name__}: {str(expected)!r}, got {got}"
    if printed is not None and outcome["printed"] != printed:
        return f"{case_id}: expected to print {printed!r}, printed {outcome['printed']!r}"
    return None
