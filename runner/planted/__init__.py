"""Planted faults: the suite run against a library with one wrong behaviour.

A shared object per topic of the suite, libplanted_faults_<topic>.so, replaces some exported
functions of libcore_shared.so; the environment variable PLANTED_FAULT chooses the one that
misbehaves. The process that plants it loads that object ahead of the library: the main job's
with --planted-fault (planted.by_hand), or a child of the checks.

Each topic has a table, the module planted.<topic>_faults. A row is a Fault: the calls that
must then fail, each with the exception (class and message) that it must raise and, where the
test prints, the text printed before it; and calls of the same family that the fault does not
touch, which must still pass.

This package loads no built module itself, so that a process can load the faults first."""

import ctypes
import dataclasses
import os
import re

import suite_paths

TOPICS = ("tree", "arrays", "operations", "factory")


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


def uses_counter(faults):
    """How often the planted fault has changed what the library did since this call: the count
    is shared with the process that loaded the faults, a fork server whose children came
    before this one."""
    start = faults.planted_fault_uses()
    return lambda: faults.planted_fault_uses() - start
