"""The caller's view of the tree functions that check nothing themselves: with one fault
planted, what the caller finds after test_read, test_write_nodes and the two functions that
change a node from Python differs from what it finds with the library as it is, and is what
the fault makes of the tree."""

import json

import pytest

import planted_runs
import planted_tree_callers
from cgns_reader import cgns_file
from planted.tree_faults import CALLER_FAULTS


def plain_cgns(tree):
    name, label, data, children = tree
    return [name, label, planted_tree_callers.plain_data(data), [plain_cgns(child) for child in children]]


def what_the_caller_finds(examination, directory, answer):
    """The child's answer, or for the file functions' file the tree an independent reader
    finds in it."""
    if examination == "written":
        return plain_cgns(cgns_file(directory / planted_tree_callers.WRITTEN_FILE)[0])
    return answer


def found_under(fault, examination, directory):
    output, problem = planted_runs.run_child("tree", fault, "planted_tree_callers", [examination], directory)
    if problem:
        pytest.fail(problem, pytrace=False)
    return json.loads(output.splitlines()[-1])


@pytest.mark.parametrize("row", CALLER_FAULTS, ids=lambda row: f"{row.name} {row.examination}")
def test_the_caller_finds_what_the_fault_made(row, tmp_path):
    (tmp_path / "planted").mkdir()
    (tmp_path / "working").mkdir()
    outcome = found_under(row.name, row.examination, tmp_path / "planted")
    assert outcome["uses"] > 0, f"{row.name} never changed what the library did"
    assert what_the_caller_finds(row.examination, tmp_path / "planted", outcome["found"]) == row.finds
    working = planted_tree_callers.EXAMINATIONS[row.examination](tmp_path / "working")
    assert what_the_caller_finds(row.examination, tmp_path / "working", working) != row.finds
