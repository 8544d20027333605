"""The suite's items as editors' test explorers see them. VS Code's takes an item's place from
item.path and item.location[1] + 1, labels it with item.name and nests it only below
pytest.Class nodes, which a plugin of the tests' own reads here as it does: each item's place is
its C++ definition, path and line agreeing with its report's location; each sits below its
submodule, where no two labels are alike; and a node id joined from the item's path and the
names below its file, as such a tool writes it to run the item, runs exactly that item."""

import json
import os

import pytest

import cpp_sources
import registered
from main_job_child import main_job, node_id
from suite_paths import ROOT

SUITE_FILE = ROOT / "runner" / "test_suite.py"

EXPLORER = """
import json
import os

import pytest


def pytest_collection_finish(session):
    with open(os.environ["EXPLORED"], "w") as explored:
        for item in session.items:
            classes, node = [], item.parent
            while isinstance(node, pytest.Class):
                classes.insert(0, node.name)
                node = node.parent
            line = None if item.location[1] is None else item.location[1] + 1
            place = {"path": str(item.path), "line": line, "location": item.location[0], "file": str(node.path),
                     "classes": classes, "label": item.name}
            explored.write(json.dumps([item.nodeid, place]) + "\\n")
"""


@pytest.fixture(scope="module")
def explored(tmp_path_factory):
    """What the explorer's plugin read of each item, by node id."""
    folder = tmp_path_factory.mktemp("explorer")
    (folder / "explorer.py").write_text(EXPLORER)
    environment = dict(os.environ, PYTHONPATH=str(folder), EXPLORED=str(folder / "explored"))
    _, problem = main_job(["--collect-only", "-q", "-p", "explorer"], ROOT, env=environment)
    assert problem is None, problem
    return dict(json.loads(line) for line in (folder / "explored").read_text().splitlines())


def test_each_items_place_is_its_cpp_definition_as_its_location_says(explored):
    calls = list(registered.calls())
    assert sorted(explored) == sorted(node_id(call.case_id) for call in calls)
    misplaced = []
    for call in calls:
        place = explored[node_id(call.case_id)]
        cpp = cpp_sources.cpp_function(call.submodule, call.name)
        if (place["path"], place["line"]) != (str(cpp.path), cpp.line) or ROOT / place["location"] != cpp.path:
            misplaced.append((call.case_id, place))
    assert misplaced == []


def test_each_item_sits_below_its_submodule_where_no_two_labels_are_alike(explored):
    below = {node: (place["file"], *place["classes"]) for node, place in explored.items()}
    assert {node: parents for node, parents in below.items() if parents != (str(SUITE_FILE), node.split("::")[1])} == {}
    labels = [(*below[node], place["label"]) for node, place in explored.items()]
    assert len(set(labels)) == len(labels)


@pytest.mark.parametrize(
    "case_id", ["array.factory from_carray_toArray1D_int32 copy=False", "data isNone"], ids=["with-the-copy-flag", "plain"],
)
def test_a_node_id_joined_from_the_items_path_runs_that_item(explored, case_id):
    nodeid = node_id(case_id)
    joined = "::".join([explored[nodeid]["path"], *nodeid.split("::")[1:]])
    output, problem = main_job(["-v", joined], ROOT)
    assert problem is None, problem
    assert [line.split()[0] for line in output.splitlines() if " PASSED" in line] == [nodeid]
