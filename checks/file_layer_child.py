"""The child process of checks/test_file_layer_failures.py: with the calls of the library
failed on demand (imported_call_faults), runs each case it is given in a directory of its
own below the working directory, and appends a JSON line per case to the result file: how the
write or read ended, the C library calls it made, and whether the planned failure came. A
"started" line before each case names the one a crash happened in. The files that each case
leaves stay in its directory for the parent to look at; reference/ holds the two trees written
afresh, and the file that each case of reading reads.

    python -m file_layer_child <cases.json> <results.jsonl>"""

import json
import os
import pathlib
import shutil
import sys

import built_modules  # noqa: F401 - the library must be loaded before the slots are rewritten
import core_bindings
import numpy as np
from imported_call_faults import ImportedCallFaults
from tree_building import node_with

# A link target longer than the 256 bytes that the library first reads of a link.
LINK_TARGET = "./" * 125 + "target.cgns"


def old_tree():
    """Larger than the new tree, so that old bytes could stay past the new end, and with other
    values at every offset, so that a new byte not written shows."""
    return node_with("old", np.arange(25_000.0) + 0.5)


def new_tree():
    """More than the 64 KiB that the library copies at a time into a file with several links."""
    return node_with("new", np.arange(10_000.0), children=[node_with("text", "written")])


def summary(node):
    data = node.data()
    data = data.tolist() if isinstance(data, np.ndarray) else data
    return [node.name(), node.type(), data, [summary(child) for child in node.children()]]


def write_new_tree(target):
    core_bindings.write_tree(target, new_tree())


def read_tree(target):
    return summary(core_bindings.read_tree(target))


def write_tree_with_compressed_data(target):
    """The new tree, the data of its root compressed in chunks: reading then checks a chunked
    and filtered data set, and a contiguous one (the text)."""
    import h5py

    core_bindings.write_tree(target, new_tree())
    with h5py.File(target, "r+") as file:
        values = file["new/ data"][()]
        del file["new/ data"]
        file["new"].create_dataset(" data", data=values, chunks=(1000,), compression="gzip")


# What each scenario finds in its directory, and what its call does.
SCENARIOS = {
    "new file": (lambda: None, "new.cgns", write_new_tree),
    "existing file": (lambda: core_bindings.write_tree("old.cgns", old_tree()), "old.cgns", write_new_tree),
    "several hard links": (
        lambda: (core_bindings.write_tree("old.cgns", old_tree()), os.link("old.cgns", "other.cgns")),
        "old.cgns", write_new_tree),
    "symbolic link": (
        lambda: (core_bindings.write_tree("target.cgns", old_tree()), os.symlink(LINK_TARGET, "link.cgns")),
        "link.cgns", write_new_tree),
    "read": (lambda: shutil.copyfile("../reference/read.cgns", "tree.cgns"), "tree.cgns", read_tree),
}


def outcome_of(call, *args):
    try:
        return {"returned": call(*args)}
    except Exception as error:  # noqa: BLE001 - every exception is an outcome to report
        return {"raised": type(error).__name__, "message": str(error)}


def run_case(faults, case, directory):
    prepare, target, operation = SCENARIOS[case["scenario"]]
    directory.mkdir()
    os.chdir(directory)
    try:
        faults.plan()
        prepare()
        freed = case.get("free descriptor 0", False)
        if freed:
            # Held until the planned call frees it, so that the library's earlier descriptors
            # are above 0 and the planned call's new one is 0.
            assert os.open(os.devnull, os.O_RDONLY) == 0
        faults.plan(case.get("call"), case.get("nth", 0), case.get("error", 0), case.get("shorten", False), freed)
        outcome = outcome_of(operation, target)
        fired = faults.fired()
        if freed and not fired:
            os.close(0)
        return {"outcome": outcome, "record": faults.record(directory), "fired": fired}
    finally:
        os.chdir(directory.parent)


def main(cases_path, results_path):
    faults = ImportedCallFaults()
    faults.install()
    here = pathlib.Path.cwd()
    reference = here / "reference"
    reference.mkdir()
    core_bindings.write_tree(str(reference / "old.cgns"), old_tree())
    core_bindings.write_tree(str(reference / "new.cgns"), new_tree())
    write_tree_with_compressed_data(str(reference / "read.cgns"))
    with open(results_path, "w") as results:
        # Descriptor 0 free, as in a process started without standard input: the library's
        # own descriptors then begin at 0, which is as good as any.
        os.close(0)
        results.write(json.dumps({"new tree": summary(new_tree())}) + "\n")
        for index, case in enumerate(json.loads(pathlib.Path(cases_path).read_text())):
            results.write(json.dumps({"started": index}) + "\n")
            results.flush()
            record = run_case(faults, case, here / f"case-{index}")
            results.write(json.dumps({"case": index, **record}) + "\n")
            results.flush()


if __name__ == "__main__":
    main(*sys.argv[1:])
