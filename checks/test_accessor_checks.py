"""The element check of the two-dimensional accessor tests, run on arrays made in Python: the
value an accessor reads at (i, j), within the extents of the array's shape, must be the
expected value at the array's flat index of (i, j). Only what would read outside the memory of
the accessor's array or outside the expected values is refused before that comparison."""

import numpy as np
import pytest

import suite_probe

ONE_TO_NINE = list(range(1, 10))
FLT_EPSILON = float(np.finfo(np.float32).eps)


def square(dtype, order="C"):
    return np.array(np.arange(1, 10).reshape(3, 3), dtype=dtype, order=order)


def check(array, accessed=None, values=ONE_TO_NINE):
    accessed = array if accessed is None else accessed
    suite_probe.accessor_agrees_with_flat_index(array, accessed, values)


def failure_of(*arguments, **keywords):
    with pytest.raises(ValueError) as raised:
        check(*arguments, **keywords)
    return str(raised.value)


@pytest.mark.parametrize("dtype", [np.float32, np.float64, np.int8, np.int32, np.uint8, np.uint64])
@pytest.mark.parametrize("order", ["C", "F"])
def test_an_accessor_over_the_array_agrees_in_either_memory_order(dtype, order):
    array = square(dtype, order)
    check(array, values=array.ravel(order="K").tolist())


@pytest.mark.parametrize(
    ("dtype", "message"),
    [
        (np.int8, "data(0,1)=4 != expected[1]=2"),
        (np.uint8, "data(0,1)=4 != expected[1]=2"),
        (np.int64, "data(0,1)=4 != expected[1]=2"),
        (np.uint32, "data(0,1)=4 != expected[1]=2"),
        (np.float32, "data(0,1)=4.000000 != expected[1]=2.000000"),
        (np.float64, "data(0,1)=4.000000 != expected[1]=2.000000"),
    ],
)
def test_an_accessor_that_reads_columns_as_rows_fails_at_the_first_element_off(dtype, message):
    array = square(dtype)
    assert failure_of(array, accessed=array.T) == message


# The one- and two-byte integers as numbers, not characters; the wide ones whole.
@pytest.mark.parametrize(
    ("dtype", "read"),
    [(np.int8, -128), (np.uint8, 255), (np.int16, -32768), (np.uint16, 65535), (np.uint32, 2**32 - 1),
     (np.int64, -(2**63)), (np.uint64, 2**64 - 1)],
)
def test_a_value_at_the_limit_of_its_type_is_written_whole_into_the_message(dtype, read):
    array = np.zeros((3, 3), dtype=dtype)
    array[0, 0] = read
    assert failure_of(array, values=[0] * 9) == f"data(0,0)={read} != expected[0]=0"


@pytest.mark.parametrize(
    ("read", "agrees"),
    [(FLT_EPSILON / 2, True), (FLT_EPSILON, False), (float("nan"), False)],
    ids=["half epsilon", "epsilon", "nan"],
)
def test_float_values_agree_only_within_less_than_epsilon(read, agrees):
    array = np.zeros((3, 3), dtype=np.float32)
    array[0, 0] = read
    values = [0.0] * 9
    if agrees:
        check(array, values=values)
    else:
        assert failure_of(array, values=values).startswith("data(0,0)=")


@pytest.mark.parametrize(
    ("array", "accessed", "message"),
    [
        (
            np.arange(1, 10, dtype=np.int32),
            square(np.int32),
            "the array has shape (9), not two dimensions",
        ),
        (
            # Row 3 lies past the nine values: its flat index is 9.
            np.arange(1, 13, dtype=np.int32).reshape(4, 3),
            square(np.int32),
            "flat index 9 of (3,0) lies outside the 9 values",
        ),
        (
            # Every other row and column of a 6 x 6 array: row 1 starts at flat index 12.
            np.arange(1, 37, dtype=np.int32).reshape(6, 6)[::2, ::2],
            None,
            "flat index 12 of (1,0) lies outside the 9 values",
        ),
        (
            # The two rows of the accessor agree with the first two of the array; its row 2 would
            # lie past its memory.
            square(np.int32),
            np.arange(1, 7, dtype=np.int32).reshape(2, 3),
            "data(2,0) lies outside the elements of the array",
        ),
    ],
    ids=["one dimension", "more rows", "strided view", "shorter accessor"],
)
def test_a_read_that_would_leave_the_memory_or_the_values_fails_before_it_is_made(array, accessed, message):
    assert failure_of(array, accessed=accessed) == message


TWO_DIMENSIONS_EXPECTED = "array has incorrect number of dimensions: {}; expected 2"


@pytest.mark.parametrize(
    ("accessed", "dimensions"),
    [(np.arange(1, 10, dtype=np.int32), 1), (np.ones((3, 3, 1), dtype=np.int32), 3)],
    ids=["one-dimensional accessor", "three-dimensional accessor"],
)
def test_an_accessor_of_other_than_two_dimensions_is_refused_by_pybind11(accessed, dimensions):
    with pytest.raises(ValueError) as raised:
        check(square(np.int32), accessed=accessed)
    assert str(raised.value) == TWO_DIMENSIONS_EXPECTED.format(dimensions)


# Wherever the comparison can be made, it decides: an accessor of other extents reads what lies
# at (i, j) in its array's memory.
@pytest.mark.parametrize(
    ("array", "accessed", "values", "message"),
    [
        # A wider accessor: its (0,1) is 2, its (1,0) is 5.
        (square(np.int32), np.arange(1, 13, dtype=np.int32).reshape(3, 4), ONE_TO_NINE, "data(1,0)=5 != expected[3]=4"),
        # A smaller accessor over ones.
        (square(np.int32), np.ones((2, 2), dtype=np.int32), ONE_TO_NINE, "data(0,1)=1 != expected[1]=2"),
        # Rows 1 and 0 of the square, in this order: its row 1 lies before its row 0 in memory.
        (square(np.int32), square(np.int32)[1::-1], ONE_TO_NINE, "data(0,0)=4 != expected[0]=1"),
        # A narrower array: its six elements are the first six of the square accessor.
        (np.arange(1, 7, dtype=np.int32).reshape(2, 3), square(np.int32), ONE_TO_NINE, None),
        # More values than the array holds: those past it are never looked at.
        (square(np.int32), None, list(range(1, 13)), None),
    ],
    ids=["wider accessor", "smaller accessor", "reversed accessor", "narrower array", "more values"],
)
def test_extents_that_differ_from_the_values_are_compared_where_they_can_be(array, accessed, values, message):
    if message is None:
        check(array, accessed=accessed, values=values)
    else:
        assert failure_of(array, accessed=accessed, values=values) == message


@pytest.mark.parametrize("shape", [(2, 5), (5, 2), (1, 9)])
def test_a_non_square_array_agrees_in_its_own_layout(shape):
    array = np.arange(1, shape[0] * shape[1] + 1, dtype=np.int16).reshape(shape)
    check(array, values=array.ravel().tolist())


def test_an_accessor_over_another_element_type_is_refused_before_reading():
    with pytest.raises(TypeError) as raised:
        check(square(np.int32), accessed=square(np.int64))
    assert str(raised.value) == "the accessed array holds dtype('int64'), not the element type of the array"
