"""Trees built from Python through the binding module."""

import numpy as np

from core_bindings import Array, Node


def node_with(name, data=None, type_="DataArray_t", children=()):
    node = Node(name, type_)
    if data is not None:
        node.setData(Array(data))
    for child in children:
        node.addChild(child)
    return node


def varied_tree():
    """A node of each CGNS data type below one root, of one to three dimensions, and an empty
    node with a child: 10 nodes."""
    data = [
        ("ints", np.arange(-3, 9, dtype=np.int32).reshape(3, 4)),
        ("longs", np.array([-(2**62), 7], dtype=np.int64)),
        ("uints", np.array([1, 2**32 - 1], dtype=np.uint32)),
        ("ulongs", np.array([2**64 - 1], dtype=np.uint64)),
        ("floats", np.linspace(-1, 1, 7, dtype=np.float32)),
        ("doubles", np.asfortranarray(np.arange(24.0).reshape(2, 3, 4))),
        ("text", "the tree's text"),
    ]
    children = [node_with(name, values) for name, values in data]
    children.append(node_with("empty", children=[node_with("below", type_="UserDefinedData_t")]))
    return node_with("Base", type_="CGNSBase_t", children=children)
