"""What test_printTree writes: the subtree of g, one line per node, name and type, indented
by two blanks per level below g."""

import ctypes

import tests

C_LIBRARY = ctypes.CDLL(None)


def test_print_tree_writes_the_subtree_of_g_only(capfd):
    tests.node.test_printTree()
    # The test does not flush, and std::cout writes through C's buffered stdout.
    C_LIBRARY.fflush(None)
    assert capfd.readouterr() == ("g (DataArray_t)\n  h (DataArray_t)\n", "")
