"""Planted faults of the tree tests: nodes, links, detach, printing, navigation, node data and
tree files."""

import functools

import planted

Fault = functools.partial(planted.Fault, "tree")

FAULTS = [
    Fault(
        "children_stop_after_two",
        "Node::children lists at most the first two children",
        {
            "node test_detach_2": ValueError("expected a to have 5 children"),
        },
        passes=("node test_detach_0", "node test_detach_1"),
    ),
]
