"""The library's links between nodes where the suite's tests leave them unchecked: a detached
node takes its whole subtree along (children, their parents, levels, roots and positions, and
every node's data), a node attached elsewhere leaves its former parent, and a tree lives as
long as its root. Each case changes the links of the tree a{b{c{d}, e}, f} and compares every
node of the resulting trees with the trees expected."""

import gc

import numpy as np
import pytest

from tree_building import node_with

DATA = {"a": None, "b": "toto", "c": np.arange(3, dtype=np.int32), "d": np.array([[1.5, 2.5]]), "e": "\u03c1\u03c9", "f": None}


def tree():
    """a{b{c{d}, e}, f}, every node with its data of DATA, and the nodes by name."""
    d = node_with("d", DATA["d"])
    c = node_with("c", DATA["c"], children=[d])
    e = node_with("e", DATA["e"])
    b = node_with("b", DATA["b"], children=[c, e])
    f = node_with("f", DATA["f"])
    a = node_with("a", DATA["a"], children=[b, f])
    return {node.name(): node for node in (a, b, c, d, e, f)}


def description(node):
    """Everything the library says of each node of the tree below `node`, in pre-order."""
    data = node.data()
    described = [
        (
            node.name(),
            data.tolist() if isinstance(data, np.ndarray) else data,
            node.parent().name() if node.parent() else None,
            node.path(),
            node.level(),
            node.positionAmongSiblings(),
            node.root().name(),
            [child.name() for child in node.children()],
        )
    ]
    for child in node.children():
        assert child.parent() is node
        described += description(child)
    return described


def expected_description(shape, parent=None, root=None, path="", level=0, position=0):
    """The description of a tree given as (name, [children]), its nodes holding DATA."""
    name, children = shape
    path = f"{path}/{name}" if path else name
    root = root or name
    data = DATA[name]
    described = [
        (
            name,
            data.tolist() if isinstance(data, np.ndarray) else data,
            parent,
            path,
            level,
            position,
            root,
            [child for child, _ in children],
        )
    ]
    for index, child in enumerate(children):
        described += expected_description(child, name, root, path, level + 1, index)
    return described


D = ("d", [])
C = ("c", [D])
E = ("e", [])
F = ("f", [])
B = ("b", [C, E])


def detach(name):
    return lambda nodes: nodes[name].detach()


CASES = [
    # The middle of the tree, with its subtree; a leaf deep down; a root, which stays whole.
    ("detach b", detach("b"), [("a", [F]), B]),
    ("detach c", detach("c"), [("a", [("b", [E]), F]), C]),
    ("detach d", detach("d"), [("a", [("b", [("c", []), E]), F]), D]),
    ("detach a", detach("a"), [("a", [B, F])]),
    ("detach b twice", lambda nodes: (nodes["b"].detach(), nodes["b"].detach()), [("a", [F]), B]),
    # Attached elsewhere, a node leaves its former parent and keeps its subtree.
    ("b attached to f", lambda nodes: nodes["b"].attachTo(nodes["f"]), [("a", [("f", [B])])]),
    ("c added to a", lambda nodes: nodes["a"].addChild(nodes["c"]), [("a", [("b", [E]), F, C])]),
    ("e attached to its own parent", lambda nodes: nodes["e"].attachTo(nodes["b"]), [("a", [("b", [C, E]), F])]),
    ("c attached to b again", lambda nodes: nodes["c"].attachTo(nodes["b"]), [("a", [("b", [E, C]), F])]),
    ("b detached, then attached to f", lambda nodes: (nodes["b"].detach(), nodes["b"].attachTo(nodes["f"])), [("a", [("f", [B])])]),
]


@pytest.mark.parametrize(("change", "roots"), [case[1:] for case in CASES], ids=[case[0] for case in CASES])
def test_every_node_says_where_it_is_after_links_change(change, roots):
    nodes = tree()
    change(nodes)
    gc.collect()
    assert [description(nodes[name]) for name, _ in roots] == [expected_description(root) for root in roots]


def test_a_detached_subtree_lives_on_without_its_former_parent():
    nodes = tree()
    b = nodes["b"]
    b.detach()
    del nodes
    gc.collect()
    assert description(b) == expected_description(B)


def test_a_detached_subtree_dies_with_its_root():
    nodes = tree()
    d = nodes["d"]
    nodes["b"].detach()
    del nodes
    gc.collect()
    # b held c, and c held d's parent link: d, held from Python, is a root now.
    assert description(d) == expected_description(D)


def test_the_paths_below_a_node_follow_its_new_name():
    nodes = tree()
    nodes["b"].setName("renamed")
    assert [nodes[name].path() for name in "abcdef"] == ["a", "a/renamed", "a/renamed/c", "a/renamed/c/d", "a/renamed/e", "a/f"]
