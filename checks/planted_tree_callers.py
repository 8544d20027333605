"""What the Python caller finds after the tree functions that check nothing themselves
(test_write_nodes, test_read and the two that change a node from Python), as plain data:
a tree is [name, type, data, [children]], data None, a text, or {"dtype", "values"}.

Run as a program, in a child process with a fault planted, it makes the calls of one
examination and writes what it found and how often the fault fired as JSON to standard
output. A file written there is read in the caller's own process: h5py's HDF5 would clash with
the library's, which the faults put in the child's global scope."""

import json
import pathlib
import sys

import planted

FAULTS = planted.load_faults(sys.argv[-1]) if __name__ == "__main__" else None
USES = planted.uses_counter(FAULTS) if FAULTS else None

import numpy as np  # noqa: E402

import built_modules  # noqa: E402
import tests  # noqa: E402
from core_bindings import Node  # noqa: E402


def plain_data(data):
    if isinstance(data, np.ndarray):
        return {"dtype": str(data.dtype), "values": data.tolist()}
    return data


def plain_node(node):
    if node is None:
        return None
    return [node.name(), node.type(), plain_data(node.data()), [plain_node(child) for child in node.children()]]


WRITTEN_FILE = "written.cgns"


def read(directory):
    return plain_node(tests.io.test_read(str(directory / "read.cgns")))


def written(directory):
    """Leaves the file WRITTEN_FILE, for the caller to read."""
    tests.io.test_write_nodes(str(directory / WRITTEN_FILE))


def renamed_and_retyped(directory):
    node = Node("a")
    tests.node.test_binding_setNameAndTypeFromPython(node)
    return [node.name(), node.type()]


def with_children_added(directory):
    node = Node("a")
    tests.node.test_binding_addChildrenFromPython(node)
    return plain_node(node)


EXAMINATIONS = {function.__name__: function for function in (read, written, renamed_and_retyped, with_children_added)}


def main(examination):
    found = EXAMINATIONS[examination](pathlib.Path.cwd())
    print(json.dumps({"found": found, "uses": USES()}))


if __name__ == "__main__":
    assert built_modules
    main(sys.argv[1])
