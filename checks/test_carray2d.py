"""The two-dimensional C-array conversion shared by the conversion and printing tests, run on
a caller's block of alternating 0 and 1 ({{0, 1, 0}, {1, 0, 1}} in 2 x 3) whose first element
is set to 1 after the call."""

import pytest

import suite_probe
from expected_surface import TYPE_SUFFIXES

TYPE_NUMBERS = dict(zip(TYPE_SUFFIXES["AllTypes"], (0, 11, 12, 1, 3, 5, 7, 2, 4, 6, 8)))


@pytest.mark.parametrize("copy", [True, False], ids=["copy", "view"])
@pytest.mark.parametrize("type_name", TYPE_SUFFIXES["AllTypes"])
def test_layout_is_two_by_three_in_c_order(type_name, copy):
    report = suite_probe.carray2d(type_name, 2, 3, copy)
    itemsize = report["itemsize"]
    assert (report["dimensions"], report["size"], report["shape"]) == (2, 6, [2, 3])
    assert report["strides"] == [3 * itemsize, itemsize]
    assert report["dtype_num"] == TYPE_NUMBERS[type_name]
    assert report["writeable"]


@pytest.mark.parametrize("type_name", TYPE_SUFFIXES["AllTypes"])
def test_a_view_sees_the_callers_later_write_and_owns_nothing(type_name):
    report = suite_probe.carray2d(type_name, 2, 3, copy=False)
    assert report["values"][0][0] == 1
    assert report["values"][0][1:] == [1, 0] and report["values"][1] == [1, 0, 1]
    assert report["base_is_none"] and not report["owns_data"]


@pytest.mark.parametrize("type_name", TYPE_SUFFIXES["AllTypes"])
def test_a_copy_keeps_the_values_of_the_moment_of_the_call(type_name):
    report = suite_probe.carray2d(type_name, 2, 3, copy=True)
    assert report["values"] == [[0, 1, 0], [1, 0, 1]]
    assert report["owns_data"]


@pytest.mark.parametrize("copy", [True, False], ids=["copy", "view"])
@pytest.mark.parametrize(("rows", "columns"), [(0, 3), (2, 0), (0, 0)])
def test_an_empty_block_gives_an_empty_array_of_that_shape(rows, columns, copy):
    report = suite_probe.carray2d("int32", rows, columns, copy)
    assert (report["dimensions"], report["size"], report["shape"]) == (2, 0, [rows, columns])


# A block of one row, one column or one element keeps both axes, and a view shows the write
# into the block's first element.
@pytest.mark.parametrize("copy", [True, False], ids=["copy", "view"])
@pytest.mark.parametrize(("rows", "columns"), [(1, 3), (2, 1), (1, 1)], ids=["one row", "one column", "one element"])
def test_a_block_of_one_row_column_or_element_keeps_both_axes(rows, columns, copy):
    report = suite_probe.carray2d("int32", rows, columns, copy)
    assert (report["dimensions"], report["size"], report["shape"]) == (2, rows * columns, [rows, columns])
    assert report["strides"] == [4 * columns, 4]
    values = [[(row * columns + column) % 2 for column in range(columns)] for row in range(rows)]
    values[0][0] = 0 if copy else 1
    assert report["values"] == values
