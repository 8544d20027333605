"""A node copied from a value, as test_addChildAsPointer makes it, searches below itself and
not below the value it was copied from, whether that value still exists or not."""

import pytest

import suite_probe


@pytest.mark.parametrize("keep_value", [True, False], ids=["value kept", "value gone"])
def test_the_copys_navigation_finds_the_copys_own_child(keep_value):
    assert suite_probe.copied_node_finds_its_own_child(keep_value)
