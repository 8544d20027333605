"""The element check of the two-dimensional accessor tests, run on arrays made in Python: the
value an accessor reads at (i, j) must be the expected value at the array's flat index of
(i, j), and nothing is read outside the array, the accessor or the expected values."""

import numpy as np
import pytest

import suite_probe

ONE_TO_NINE = list(range(1, 10))
FLT_EPSILON = float(np.finfo(np.float32).eps)


def square(dtype, order="C"):
    return np.array(np.arange(1, 10).reshape(3, 3), dtype=dtype, order=order)


def check(array, accessed=None, values=ONE_TO_NINE, layout_shape=(3, 3)):
    accessed = array if accessed is None else accessed
    suite_probe.accessor_agrees_with_flat_index(array, accessed, values, list(layout_shape))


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
            np.arange(1, 13, dtype=np.int32).reshape(4, 3),
            None,
            "the array has shape (4, 3), not the (3, 3) of its values",
        ),
        (
            np.arange(1, 10, dtype=np.int32),
            square(np.int32),
            "the array has shape (9), not the (3, 3) of its values",
        ),
        (
            square(np.int32),
            np.ones((2, 2), dtype=np.int32),
            "the accessor has shape (2, 2), not the (3, 3) of the array",
        ),
        (
            # Every other row and column of a 6 x 6 array: row 1 starts at flat index 12.
            np.arange(1, 37, dtype=np.int32).reshape(6, 6)[::2, ::2],
            None,
            "flat index 12 of (1,0) lies outside the 9 values",
        ),
    ],
    ids=["more rows", "one dimension", "smaller accessor", "strided view"],
)
def test_a_layout_that_does_not_fit_the_values_fails_before_reading_out_of_bounds(array, accessed, message):
    assert failure_of(array, accessed=accessed) == message


TWO_DIMENSIONS_EXPECTED = "array has incorrect number of dimensions: {}; expected 2"


@pytest.mark.parametrize(
    ("array", "accessed", "layout_shape", "message"),
    [
        (square(np.int32), np.arange(1, 10, dtype=np.int32), (3, 3), TWO_DIMENSIONS_EXPECTED.format(1)),
        (square(np.int32), np.ones((3, 3, 1), dtype=np.int32), (3, 3), TWO_DIMENSIONS_EXPECTED.format(3)),
        (
            square(np.int32),
            np.ones((3, 4), dtype=np.int32),
            (3, 3),
            "the accessor has shape (3, 4), not the (3, 3) of the array",
        ),
        (
            np.arange(1, 13, dtype=np.int32).reshape(3, 4),
            square(np.int32),
            (3, 3),
            "the array has shape (3, 4), not the (3, 3) of its values",
        ),
        (
            np.arange(1, 10, dtype=np.int32),
            square(np.int32),
            (9,),
            "the accessor has shape (3, 3), not the (9) of the array",
        ),
    ],
    ids=[
        "one-dimensional accessor",
        "three-dimensional accessor",
        "non-square accessor",
        "non-square array",
        "one-entry layout",
    ],
)
def test_a_check_made_for_two_dimensions_refuses_other_dimensions_and_extents(array, accessed, layout_shape, message):
    assert failure_of(array, accessed=accessed, layout_shape=layout_shape) == message


@pytest.mark.parametrize("shape", [(2, 5), (5, 2), (1, 9)])
def test_a_non_square_array_agrees_in_its_own_layout(shape):
    array = np.arange(1, shape[0] * shape[1] + 1, dtype=np.int16).reshape(shape)
    check(array, values=array.ravel().tolist(), layout_shape=shape)


def test_an_accessor_over_another_element_type_is_refused_before_reading():
    with pytest.raises(TypeError) as raised:
        check(square(np.int32), accessed=square(np.int64))
    assert str(raised.value) == "the accessed array holds dtype('int64'), not the element type of the array"
