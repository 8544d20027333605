"""The node functions that take a node from Python and change it: what the caller finds on
its node afterwards, and how calls with None are refused."""

import gc

import pytest

import tests
from core_bindings import Node

set_name_and_type = tests.node.test_binding_setNameAndTypeFromPython
add_children = tests.node.test_binding_addChildrenFromPython


def shape_of(node):
    return [(child.name(), child.type(), shape_of(child)) for child in node.children()]


B_AND_D = [("b", "DataArray_t", [("c", "DataArray_t", [])]), ("d", "DataArray_t", [])]


@pytest.mark.parametrize("node", [Node("a"), Node(), Node("NewName", "Other_t")], ids=["a", "default", "same name"])
def test_set_name_and_type_changes_the_callers_node_in_place(node):
    set_name_and_type(node)
    assert (node.name(), node.type()) == ("NewName", "NewType")
    set_name_and_type(node)
    assert (node.name(), node.type()) == ("NewName", "NewType")


def test_add_children_hangs_b_and_d_below_the_node_and_c_below_b():
    node = Node("a")
    add_children(node)
    gc.collect()
    assert shape_of(node) == B_AND_D
    b, d = node.children()
    assert (b.parent(), d.parent(), b.children()[0].parent()) == (node, node, b)
    assert b.children()[0].path() == "a/b/c"


def test_the_new_children_live_as_long_as_the_node():
    node = Node("a")
    add_children(node)
    c = node.children()[0].children()[0]
    del node
    gc.collect()
    # c's parent b is owned by a alone, so both are gone with a.
    assert (c.name(), c.parent()) == ("c", None)


def test_add_children_appends_after_earlier_children_on_each_call():
    node = Node("a")
    node.addChild(Node("x"))
    add_children(node)
    add_children(node)
    assert shape_of(node) == [("x", "DataArray_t", [])] + B_AND_D + B_AND_D


# pybind11 2.13 reports the failed reference cast of None to Node& as a failed overload.
@pytest.mark.parametrize("function", [set_name_and_type, add_children], ids=lambda function: function.__name__)
def test_none_is_refused_before_the_function_runs(function):
    with pytest.raises(TypeError, match=r"incompatible function arguments.*\n.*\(arg0: core_bindings.Node\) -> None"):
        function(None)


@pytest.mark.parametrize(
    ("link", "message"),
    [
        (lambda a: a.addChild(None), "addChild: no child node given to node 'a'"),
        (lambda a: a.addChild(a), "attachTo: node 'a' cannot be attached below itself"),
        (lambda a: a.children()[0].addChild(a), "attachTo: node 'a' cannot be attached below itself"),
    ],
    ids=["no child", "itself", "its parent"],
)
def test_links_without_a_node_or_into_a_cycle_are_refused(link, message):
    a = Node("a")
    a.addChild(Node("b"))
    with pytest.raises(ValueError) as raised:
        link(a)
    assert str(raised.value) == message
    assert shape_of(a) == [("b", "DataArray_t", [])]
