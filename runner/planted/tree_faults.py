"""Planted faults of the tree tests: nodes, links, detach, printing, navigation, node data and
tree files."""

import collections
import functools

import planted
from planted import Printed

Fault = functools.partial(planted.Fault, "tree")

# The chain 0/1/.../19 of the detach tests, and its part from 5 down.
CHAIN = "/".join(str(i) for i in range(20))
CHAIN_FROM_5 = "/".join(str(i) for i in range(5, 20))

NAVIGATION = [f"navigation {name}" for name in ("childByName", "byName", "byNamePattern", "childByType", "byType", "byTypePattern")]


def navigation_failures(*messages):
    """The six navigation tests in their order of registration, each with its message;
    the two child searches fail with RuntimeError, the four others with ValueError."""
    return {
        case: (RuntimeError if "child" in case else ValueError)(message)
        for case, message in zip(NAVIGATION, messages)
    }


# The first search of each navigation test finds no right node.
FOUND_NOTHING_RIGHT = navigation_failures(
    "failed test_childByName",
    "expected name 'd'",
    "failed test_byNamePattern",
    "failed test_childByType",
    "expected type 'd_t'",
    "failed test_byTypePattern",
)

FAULTS = [
    # --- what a node says about itself ------------------------------------------------------
    Fault(
        "names_gain_a_trailing_blank",
        "Node::name answers with a blank after the stored name; paths join the stored names",
        {
            "node test_name": ValueError("did not get name 'a' as string"),
            "node test_setName": ValueError("did not get name 'b'"),
            "node test_attachTo_multiple_levels": ValueError("path 0/1 did not match expected: 0/1 "),
            "navigation childByName": RuntimeError("failed test_childByName"),
            "navigation byName": ValueError("expected name 'd'"),
            "navigation byNamePattern": ValueError("failed test_byNamePattern"),
        },
        passes=("node test_type", "node test_getPath_itself", "navigation childByType", "navigation byType"),
    ),
    Fault(
        "names_gain_a_stray_byte",
        "Node::name answers with the byte FF, which is no UTF-8, after the stored name; paths join the stored names",
        {
            "node test_name": ValueError("did not get name 'a' as string"),
            # The expected path is joined from the names: its stray byte is shown as an escape.
            "node test_attachTo_multiple_levels": ValueError("path 0/1 did not match expected: 0/1\\xff"),
        },
        passes=("node test_type", "node test_getPath_itself"),
    ),
    Fault(
        "types_read_as_the_default",
        "Node::type answers DataArray_t whatever the node's type",
        {
            "node test_type": ValueError("did not get type 'type_t'"),
            "node test_setType": ValueError("did not get type 'NewType_t'"),
            "navigation childByType": RuntimeError("failed test_childByType"),
            "navigation byType": ValueError("expected type 'd_t'"),
            "navigation byTypePattern": ValueError("failed test_byTypePattern"),
        },
        passes=("node test_init", "node test_name", "navigation childByName", "navigation byName", "navigation byNamePattern"),
    ),
    Fault(
        "renaming_is_refused",
        "Node::setName throws std::invalid_argument",
        {
            "node test_setName": ValueError("setName: a node keeps the name it was made with"),
            "node test_binding_setNameAndTypeFromPython": ValueError("setName: a node keeps the name it was made with"),
        },
        passes=("node test_name", "node test_setType"),
    ),
    Fault(
        "retyping_is_ignored",
        "Node::setType leaves the type as it was",
        {"node test_setType": ValueError("did not get type 'NewType_t'")},
        # It checks nothing: what it leaves is its caller's to find.
        passes=("node test_type", "node test_binding_setNameAndTypeFromPython"),
    ),
    Fault(
        "roots_are_missing",
        "Node::root answers with an empty pointer",
        {
            "node test_root_itself": ValueError("single node root does not point to itself"),
            "node test_root": ValueError("root expected top node"),
        },
        passes=("node test_level", "node test_level_0"),
    ),
    Fault(
        "levels_count_the_node_itself",
        "Node::level answers one more than the number of ancestors",
        {
            "node test_level_0": ValueError("single node level is not 0"),
            "node test_level": ValueError("expected level 4"),
        },
        passes=("node test_root", "node test_root_itself"),
    ),
    Fault(
        "positions_count_from_one",
        "Node::positionAmongSiblings answers one more than the index, 1 for a root",
        {
            "node test_positionAmongSiblings_null": ValueError("expected 0 for single node sibling position"),
            "node test_positionAmongSiblings": ValueError("expected position 0 for node a"),
        },
        passes=("node test_level_0",),
    ),
    Fault(
        "positions_are_always_zero",
        "Node::positionAmongSiblings answers 0 for every node",
        {"node test_positionAmongSiblings": ValueError("expected position 1 for node c")},
        passes=("node test_positionAmongSiblings_null",),
    ),
    Fault(
        "positions_stop_at_one",
        "Node::positionAmongSiblings answers 1 for every child after the second",
        {"node test_positionAmongSiblings": ValueError("expected position 2 for node d")},
        passes=("node test_positionAmongSiblings_null",),
    ),
    Fault(
        "paths_begin_with_a_slash",
        "Node::path puts a / before the root's name",
        {
            "node test_getPath_itself": ValueError("expected single node path 'a'"),
            "node test_addChild": ValueError("expected path 'a/b'"),
            "node test_addChildAsPointer": ValueError("expected path 'a/b'"),
            "node test_attachTo": ValueError("expected path 'a/b' but got /a/b"),
            "node test_attachTo_multiple_levels": ValueError("path /0/1 did not match expected: 0/1"),
            "node test_getPath": ValueError("was expecting path 'a/b/c'"),
            "node test_children": ValueError("expected path a/b"),
            "node test_detach_1": ValueError("expected path of b to be exactly 'b'"),
            "node test_detach_3": ValueError("did not match the expected path"),
        },
        passes=("node test_name", "node test_root", "node test_detach_0", "node test_detach_2"),
    ),
    Fault(
        "paths_joined_by_nul_bytes",
        "Node::path joins the names with NUL bytes instead of /",
        {
            # A NUL byte would end the message there: it is shown as an escape.
            "node test_attachTo": ValueError("expected path 'a/b' but got a\\x00b"),
            "node test_attachTo_multiple_levels": ValueError("path 0\\x001 did not match expected: 0/1"),
            "node test_addChild": ValueError("expected path 'a/b'"),
            "node test_detach_3": ValueError("did not match the expected path"),
        },
        passes=("node test_getPath_itself", "node test_detach_1"),
    ),
    Fault(
        "subtrees_print_as_their_path",
        "the stream operator for nodes writes the path of the node it is given, nothing else",
        # g is printed, and nothing after it: no newline of the test's own.
        {"node test_printTree": Printed("a/b/f/g", None)},
    ),
    # --- links --------------------------------------------------------------------------------
    Fault(
        "lone_nodes_list_a_stranger",
        "Node::children of a node without parent and children lists a stranger node",
        {
            "node test_children_empty": RuntimeError("failed C++ empty children children"),
            "node test_detach_1": ValueError("expected a to have no children"),
        },
        passes=("node test_detach_0", "node test_detach_2", "node test_children"),
    ),
    Fault(
        "children_listed_twice",
        "Node::children lists every child twice",
        {
            "node test_attachTo_multiple_levels": ValueError("expected only 1 child for node 1"),
            "node test_children": ValueError("expected 2 children"),
            # Ten children hold a third one to detach: the count after it tells.
            "node test_detach_2": ValueError("children of a was not updated correctly after detachment"),
            "node test_detach_3": ValueError("expected last parent to have 1 child"),
        },
        passes=("node test_children_empty", "node test_detach_0", "node test_detach_1", "node test_positionAmongSiblings"),
    ),
    Fault(
        "children_lists_are_empty",
        "Node::children answers with an empty list for every node",
        {
            "node test_attachTo_multiple_levels": ValueError("expected only 1 child for node 1"),
            "node test_children": ValueError("expected 2 children"),
            "node test_detach_2": ValueError("expected a to have 5 children"),
            "node test_detach_3": ValueError("expected last parent to have 1 child"),
        },
        passes=("node test_children_empty", "node test_detach_0", "node test_detach_1", "node test_positionAmongSiblings"),
    ),
    Fault(
        "children_stop_after_two",
        "Node::children lists at most the first two children",
        {
            "node test_detach_2": ValueError("expected a to have 5 children"),
        },
        passes=("node test_detach_0", "node test_detach_1", "node test_children"),
    ),
    # Reads that differ: each test that reads a node's children twice walks the second read by
    # the first or by its expected paths, and refuses only at a position that one of them lacks.
    Fault(
        "every_second_read_of_children_drops_the_last",
        "Node::children hands callers outside the library, on every second read of a node's children, the list without its last child",
        {"node test_detach_2": ValueError("multiple children views don't points towards same object")},
        # Its second read holds b alone, at its expected path.
        passes=("node test_children", "node test_detach_1", "node test_detach_3", "node test_attachTo_multiple_levels"),
    ),
    Fault(
        "every_second_read_of_children_repeats_the_first",
        "Node::children hands callers outside the library, on every second read of a node's children, the list with its first child once more at its end",
        # b and c at their expected paths, then b where no path is expected.
        {"node test_children": ValueError("expected 2 children")},
        # The longer second view holds the first one; the fourth read holds 0, 1, 3 and 4 at positions 0 to 3.
        passes=("node test_detach_2", "node test_detach_1", "node test_detach_3", "node test_attachTo_multiple_levels"),
    ),
    Fault(
        "every_second_read_of_children_begins_with_the_last",
        "Node::children hands callers outside the library, on every second read of a node's children, the list with its last child once more at its front",
        {
            # The longer second read fails at its first position.
            "node test_children": ValueError("expected path a/b"),
            "node test_detach_2": ValueError("multiple children views don't points towards same object"),
        },
        passes=("node test_detach_1", "node test_detach_3", "node test_attachTo_multiple_levels"),
    ),
    Fault(
        "every_second_read_of_children_after_a_detach_drops_the_last",
        "Node::children hands callers outside the library, on every second read of the children of a node that a child was"
        " detached from, the list without its last child",
        # The count reads four; the fourth read holds 0, 1 and 3, and nothing at position 3.
        {"node test_detach_2": ValueError("children of a was not updated correctly after detachment")},
        passes=("node test_detach_1", "node test_detach_3", "node test_children"),
    ),
    Fault(
        "children_are_fresh_copies",
        "Node::children hands callers outside the library new copies of the children on every call",
        {
            "node test_attachTo_multiple_levels": ValueError("expected node to be the child"),
            "node test_detach_2": ValueError("multiple children views don't points towards same object"),
            "node test_detach_3": ValueError("expected ptr to itself"),
        },
        # Copies keep their parent link, so their paths are right.
        passes=("node test_children", "node test_detach_1"),
    ),
    Fault(
        "children_begin_with_an_empty_pointer",
        "Node::children hands callers outside the library an empty pointer in place of the first child",
        {
            "node test_attachTo_multiple_levels": ValueError("expected node to be the child"),
            "node test_children": ValueError("expected path a/b"),
            "node test_detach_2": ValueError("wrong name, expected 0"),
            "node test_detach_3": ValueError("expected ptr to itself"),
        },
        passes=("node test_children_empty", "node test_detach_1"),
    ),
    Fault(
        "lone_nodes_are_their_own_parent",
        "Node::parent of a node without parent answers with the node itself",
        {
            "node test_parent_empty": ValueError("did not get null parent"),
            "node test_detach_0": ValueError("expected no parent after detachment"),
            "node test_detach_1": ValueError("expected no parent after detachment"),
        },
        passes=("node test_attachTo_multiple_levels", "node test_detach_3", "node test_root_itself"),
    ),
    Fault(
        "parents_read_as_none",
        "Node::parent answers with an empty link for every node",
        {
            "node test_attachTo_multiple_levels": ValueError("expected parent is before-last item of nodes vector"),
            "node test_detach_3": ValueError("expected parent to be previous node"),
        },
        passes=("node test_parent_empty", "node test_detach_0", "node test_detach_1", "node test_getPath"),
    ),
    Fault(
        "attach_puts_the_child_first",
        "Node::attachTo puts the child before the parent's other children",
        {
            "node test_children": ValueError("expected path a/b"),
            "node test_positionAmongSiblings": ValueError("expected position 0 for node b"),
            "node test_detach_2": ValueError("wrong name, expected 0"),
        },
        passes=("node test_attachTo", "node test_getPath", "node test_detach_3", "node test_binding_addChildrenFromPython"),
    ),
    Fault(
        "attaching_is_refused",
        "Node::attachTo throws std::runtime_error",
        {
            case: RuntimeError("attachTo: the tree takes no more nodes")
            for case in (
                "node test_attachTo",
                "node test_getPath",
                "node test_detach_1",
                "node test_binding_addChildrenFromPython",
                "io test_write_nodes",
                "io test_read",
            )
        },
        passes=("node test_name", "node test_detach_0"),
    ),
    # --- detach ---------------------------------------------------------------------------------
    Fault(
        "detach_does_nothing",
        "Node::detach of a node that has a parent leaves it where it is",
        {
            "node test_detach_1": ValueError("expected no parent after detachment"),
            "node test_detach_2": ValueError("children of a was not updated correctly after detachment"),
            "node test_detach_3": ValueError(f"got {CHAIN} instead of: {CHAIN_FROM_5}"),
        },
        passes=("node test_detach_0", "node test_delete_multiple_descendants"),
    ),
    Fault(
        "detach_removes_the_last_sibling",
        "Node::detach takes the parent's last child away instead of the node",
        {"node test_detach_2": ValueError("wrong name, expected 3")},
        passes=("node test_detach_0", "node test_detach_1", "node test_detach_3", "node test_delete_multiple_descendants"),
    ),
    Fault(
        "detach_leaves_the_node_listed",
        "Node::detach clears the node's parent link but leaves it among the parent's children",
        {
            "node test_detach_1": ValueError("expected a to have no children"),
            "node test_detach_2": ValueError("children of a was not updated correctly after detachment"),
        },
        passes=("node test_detach_0", "node test_detach_3"),
    ),
    Fault(
        "parent_links_return_after_one_read",
        "a detached node's parent link reads empty once, then the former parent again",
        {"node test_detach_1": ValueError("expected b to have no parent")},
        passes=("node test_detach_0", "node test_detach_2", "node test_detach_3"),
    ),
    Fault(
        "detach_refuses_attached_nodes",
        "Node::detach of a node that has a parent throws std::runtime_error",
        {
            case: RuntimeError("detach: a node stays below its parent")
            for case in ("node test_detach_1", "node test_detach_2", "node test_detach_3", "node test_delete_multiple_descendants")
        },
        passes=("node test_detach_0", "node test_attachTo"),
    ),
    # --- navigation -------------------------------------------------------------------------
    Fault(
        "searches_find_nothing",
        "every search of Navigation answers with an empty pointer",
        FOUND_NOTHING_RIGHT,
    ),
    Fault(
        "searches_return_the_parent_of_the_match",
        "every search of Navigation answers with the parent of the node it found",
        FOUND_NOTHING_RIGHT,
    ),
    Fault(
        "searches_return_copies",
        "every search of Navigation answers with a copy of the node it found",
        {case: ValueError("expected to recover node d without copy") for case in NAVIGATION if "child" not in case},
        # The child searches do not ask for the node itself.
        passes=("navigation childByName", "navigation childByType"),
    ),
    Fault(
        "searches_always_find_a_node",
        "a search of Navigation that finds nothing answers with the first child of the start",
        navigation_failures(
            "failed null test_childByName",
            "expected nullptr",
            "failed null test_byNamePattern",
            "failed null test_childByType",
            "expected nullptr",
            "failed null test_byTypePattern",
        ),
    ),
    Fault(
        "patterns_must_match_the_whole_text",
        "the pattern searches of Navigation accept only a match of the whole name or type",
        {
            "navigation byNamePattern": ValueError("failed test_byNamePattern"),
            "navigation byTypePattern": ValueError("failed test_byTypePattern"),
        },
        passes=("navigation childByName", "navigation byName", "navigation childByType", "navigation byType"),
    ),
    # --- node data ------------------------------------------------------------------------------
    Fault(
        "new_nodes_hold_text",
        "a new node carries the text 'planted' as its data",
        {
            "node test_noData": ValueError("expected no data"),
            "data hasString": ValueError("expected no string"),
            "data isNone": ValueError("expected data none"),
        },
        passes=("data isScalar", "data expectedString"),
    ),
    Fault(
        "new_nodes_hold_a_scalar",
        "a new node carries one int32 element as its data",
        {
            "node test_noData": ValueError("expected no data"),
            "data isNone": ValueError("expected data none"),
            "data isScalar": ValueError("expected no scalar"),
        },
        passes=("data hasString", "data expectedString"),
    ),
    Fault(
        "set_data_is_dropped",
        "Node::setData keeps nothing",
        {"data expectedString": ValueError("expected string")},
        passes=("data hasString", "data isNone", "data isScalar", "io test_write_nodes", "io test_read"),
    ),
    # --- tree files -----------------------------------------------------------------------------
    Fault(
        "writing_fails",
        "io::write_node throws std::runtime_error naming the file; io::read would fail too, with its own message",
        {
            "io test_write_nodes": RuntimeError("write_node: no space left for 'test.cgns'"),
            # The write fails first, and the read is not made.
            "io test_read": RuntimeError("write_node: no space left for 'test_read.cgns'"),
        },
    ),
    Fault(
        "reading_fails",
        "io::read throws std::runtime_error naming the file",
        {"io test_read": RuntimeError("read: 'test_read.cgns' is damaged")},
        passes=("io test_write_nodes",),
    ),
]


# --- what the caller finds --------------------------------------------------------------------
# The file functions and the two functions that change a node from Python check nothing: the
# caller does. Each row: a fault, an examination of checks/planted_tree_callers.py, and what
# the caller then finds, which differs from what it finds with the library as it is.

CallerFault = collections.namedtuple("CallerFault", "name examination finds")


def node(name, data=None, children=(), type_="DataArray_t"):
    return [name, type_, data, list(children)]


def values(dtype, *numbers):
    return {"dtype": dtype, "values": list(numbers)}


D = node("d")
B = node("b", values("float32", -1.0, -0.5, 0.0, 0.5, 1.0), [D])
C = node("c", "toto")
DATA_OF_A = values("int32", *range(10))

CALLER_FAULTS = [
    CallerFault("read_renames_the_root", "read", node("renamed", DATA_OF_A, [B, C])),
    CallerFault("read_retypes_the_root", "read", node("a", DATA_OF_A, [B, C], type_="Zone_t")),
    CallerFault("read_drops_the_data_of_the_root", "read", node("a", None, [B, C])),
    CallerFault("read_drops_the_last_child", "read", node("a", DATA_OF_A, [B])),
    CallerFault("read_returns_no_tree", "read", None),
    CallerFault("set_data_is_dropped", "read", node("a", None, [node("b", None, [D]), node("c")])),
    CallerFault("writing_leaves_out_the_last_child", "written", node("a", DATA_OF_A, [B])),
    CallerFault("writing_leaves_out_the_last_child", "read", node("a", DATA_OF_A, [B])),
    CallerFault("retyping_is_ignored", "renamed_and_retyped", ["NewName", "DataArray_t"]),
    CallerFault("attach_puts_the_child_first", "with_children_added", node("a", None, [node("d"), node("b", None, [node("c")])])),
]
