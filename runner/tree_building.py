"""Trees built from Python through the binding module."""

from core_bindings import Array, Node


def node_with(name, data=None, type_="DataArray_t", children=()):
    node = Node(name, type_)
    if data is not None:
        node.setData(Array(data))
    for child in children:
        node.addChild(child)
    return node
