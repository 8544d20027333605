"""The child side of the tree-file fuzz (test_tree_file_fuzz.py): reads each file named in the
JSON list given as argument with the library, and where the library gives a tree, with the
independent reader, and prints one JSON line per step, so that the parent learns which file
a crash or a hang happened in:
    {"begin": path}                      before the library reads the file,
    {"independent": path}                before the independent reader reads it,
    {"end": path, "refused": ..., "message": ...} or {"end": path, "differs": None or why}.

Run as `python tree_file_fuzz.py <list> <build directory>`. Memory is bounded: by RLIMIT_AS
without the sanitizers (or by the caller's own, where lower), by the sanitizer's own RSS limit (set by the parent) with them, as
AddressSanitizer reserves terabytes of address space."""

import json
import os
import resource
import signal
import sys

import numpy as np

from cgns_reader import stored_tree
from resource_limits import lower_limit

MEMORY_LIMIT = 4 << 30  # bytes; the library's reading of these files needs a few MiB


def text_of(call):
    """The bytes of a text that the binding gives as str, also when they are no UTF-8."""
    try:
        value = call()
    except UnicodeDecodeError as error:
        return error.object
    return value.encode() if isinstance(value, str) else value


def library_tree(node):
    """(name, label, data, children) as cgns_reader.stored_node gives them."""
    return (text_of(node.name), text_of(node.type), text_of(node.data),
            [library_tree(child) for child in node.children()])


def first_difference(found, expected, path=""):
    """Why the tree `found` differs from `expected`, or None."""
    (name, label, data, children), (expected_name, expected_label, expected_data, expected_children) = found, expected
    here = f"{path}/{name!r}"
    if (name, label) != (expected_name, expected_label):
        return f"{here}: name and label {(name, label)} instead of {(expected_name, expected_label)}"
    if type(data) is not type(expected_data):
        return f"{here}: data {data!r} instead of {expected_data!r}"
    if hasattr(data, "dtype"):
        if (data.dtype, data.shape) != (expected_data.dtype, expected_data.shape):
            return f"{here}: data of {data.dtype} {data.shape} instead of {expected_data.dtype} {expected_data.shape}"
        if not np.array_equal(data, expected_data, equal_nan=data.dtype.kind == "f"):
            return f"{here}: data {data!r} instead of {expected_data!r}"
    elif data != expected_data:
        return f"{here}: data {data!r} instead of {expected_data!r}"
    if len(children) != len(expected_children):
        return f"{here}: children {[child[0] for child in children]} instead of {[child[0] for child in expected_children]}"
    for child, expected_child in zip(children, expected_children):
        difference = first_difference(child, expected_child, here)
        if difference:
            return difference
    return None


def examine(path):
    try:
        tree = core_bindings.read_tree(path)
    except Exception as error:
        return {"refused": type(error).__name__, "message": str(error)}
    found = library_tree(tree)
    print(json.dumps({"independent": path}), flush=True)
    try:
        expected = stored_tree(path)
    except Exception as error:
        return {"differs": f"the library reads a tree where the independent reader finds none: {error!r}"}
    return {"differs": first_difference(found, expected)}


if __name__ == "__main__":
    if "libasan" not in os.environ.get("LD_PRELOAD", ""):
        lower_limit(resource.RLIMIT_AS, MEMORY_LIMIT)
    sys.path[:0] = [sys.argv[2]]
    import core_bindings

    with open(sys.argv[1]) as listed:
        paths = json.load(listed)
    for path in paths:
        print(json.dumps({"begin": path}), flush=True)
        # How the parent's own test makes a child crash or hang at a file.
        if path.endswith(".crash"):
            os.abort()
        if path.endswith(".hang"):
            signal.pause()
        print(json.dumps({"end": path, **examine(path)}), flush=True)
