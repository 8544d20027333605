"""Planted faults: the suite run against a library with one wrong behaviour.

A shared object per topic of the suite, libplanted_faults_<topic>.so, replaces some exported
functions of libcore_shared.so; the environment variable PLANTED_FAULT chooses the one that
misbehaves. A child process loads that object ahead of the library, makes every call of the
suite, each with its standard output captured, and reports how each call ended. Under no fault
may a call crash or hang: that would end the child, and fails the fault without ending the run.

Each topic has a table, the module planted.<topic>_faults. A row is a Fault: the calls that
must then fail, each with the exception (class and message) that it must raise and, where the
test prints, the text printed before it; and calls of the same family that the fault does not
touch, which must still pass.

This package loads no built module itself, so that a child can load the faults first."""

import ctypes
import dataclasses
import json
import os
import re

import suite_paths

TOPICS = ("tree", "arrays", "operations", "factory")
TIME_BOUND_SECONDS = 60


def shared_object(topic):
    return suite_paths.BUILD_DIR / "faults" / f"libplanted_faults_{topic}.so"


_LOADED_OBJECT = re.compile(r"/lib(?:core_shared|planted_faults_(\w+))\.so(?: \(deleted\))?$")


def in_this_process():
    """What of the build this process has loaded, which it keeps until it ends: (the topics
    whose fault objects it loaded, whether it loaded the library)."""
    topics, library = set(), False
    with open("/proc/self/maps") as maps:
        for line in maps:
            if loaded := _LOADED_OBJECT.search(line.rstrip("\n")):
                if loaded[1]:
                    topics.add(loaded[1])
                else:
                    library = True
    return topics, library


def load_faults(path):
    """Loads a topic's faults into this process's global scope. Done before anything loads the
    library, it puts their definitions ahead of the library's in every later symbol lookup, the
    library's own included, and the library (which they need) right after them. A preload would
    do the same, but under AddressSanitizer the libraries that HDF5 needs hang when they are
    loaded before the interpreter starts."""
    return ctypes.CDLL(str(path), mode=os.RTLD_GLOBAL)


@dataclasses.dataclass(frozen=True)
class Printed:
    """A call that prints `text` on standard output and then raises `error`."""

    text: str
    error: BaseException


@dataclasses.dataclass(frozen=True)
class Fault:
    topic: str
    name: str
    description: str
    # case id -> the exception instance expected (its class and message), or Printed
    fails: dict
    # case ids that must still return what their signature promises
    passes: tuple = ()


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
    import child_process  # the parent's alone: it brings pytest, which the children need not load

    faults = shared_object(topic)
    environment = dict(os.environ)
    environment["PLANTED_FAULT"] = fault_name
    environment["PYTHONPATH"] = str(suite_paths.RUNNER_DIR)
    return child_process.run_python(
        ["-m", module, *arguments, str(faults)], TIME_BOUND_SECONDS, cwd=directory, env=environment,
        preloaded=suite_paths.PYTHON_DIR, faults=faults,
    )


def uses_counter(faults):
    """How often the planted fault has changed what the library did since this call: the count
    is shared with the process that loaded the faults, a fork server whose children came
    before this one."""
    start = faults.planted_fault_uses()
    return lambda: faults.planted_fault_uses() - start


def run(fault, directory):
    """Makes every call of the suite in a child process, in `directory`, with the fault planted."""
    results = directory / "outcomes.jsonl"
    _, problem = run_child(fault.topic, fault.name, "planted.child", [str(results)], directory)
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
    if isinstance(expected, Printed):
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
