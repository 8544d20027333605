"""The check of the zeros, ones, full and empty tests, run on NumPy arrays: what it accepts,
and the first fault it reports."""

import numpy as np
import pytest
from numpy.lib.stride_tricks import as_strided

import suite_probe
from child_process import in_child_process
from odd_arrays import unaligned

F32 = np.float32


def _with_elements(array, positions, value):
    """`array` with `value` at the given storage positions."""
    array.ravel(order="K")[list(positions)] = value  # a view of a contiguous array
    return array


PASSING = [
    ("zeros_c_order", "float", np.zeros((3, 2), F32)),
    ("zeros_f_order", "uint16", np.zeros((3, 2), np.uint16, order="F")),
    ("zeros_c_order", "float", np.full((3, 2), 1e-7, F32)),
    ("zeros_c_order", "float", np.full((3, 2), -0.0, F32)),
    ("ones_c_order", "float", np.full((2, 3), 1 - 2**-24, F32)),
    ("ones_f_order", "double", np.full((2, 3), 1 - 2**-53, order="F")),
    ("full_f_order", "float", np.full((2, 2), -1 + 2**-24, F32, order="F")),
    ("full_f_order", "uint64", np.full((2, 2), 2**64 - 1, np.uint64, order="F")),
    ("full_f_order", "int8", np.full((2, 2), -1, np.int8, order="F")),
    # The elements are read in the requested type, whatever the array's own: every bit set is
    # the unsigned maximum.
    ("full_f_order", "uint8", np.full((2, 2), -1, np.int8, order="F")),
    # The elements of an empty array are never read.
    ("empty_c_order", "double", np.full((2, 3), np.nan)),
    ("empty_f_order", "int32", np.empty((2, 3), np.int32, order="F")),
]


@pytest.mark.parametrize(("family", "type_name", "array"), PASSING, ids=[f"{f} {t} {i}" for i, (f, t, _) in enumerate(PASSING)])
def test_a_filled_array_of_the_expected_count_values_and_strides_passes(family, type_name, array):
    suite_probe.filled_array_check(family, type_name, array)


FAILING = [
    ("zeros_c_order", "float", np.zeros(5, F32), "zeros C-order: wrong size"),
    ("empty_f_order", "int16", np.empty((4,), np.int16), "empty F-order: wrong size"),
    ("zeros_c_order", "float", np.full((3, 2), 2e-7, F32), "zeros C-order: non-zero value found at index 0"),
    ("ones_c_order", "float", np.full((2, 3), 1 + 2**-23, F32), "ones C-order: non-one value found at index 0"),
    ("ones_f_order", "double", np.full((2, 3), 1 + 2**-52, order="F"), "ones F-order: non-one value found at index 0"),
    ("full_c_order", "float", np.full((2, 2), 42 + 2**-18, F32), "full C-order: incorrect value at index 0"),
    ("full_f_order", "float", np.full((2, 2), -1 - 2**-23, F32, order="F"), "full F-order: incorrect value at index 0"),
    ("full_f_order", "uint8", _with_elements(np.full((2, 2), 255, np.uint8, order="F"), [0], 0), "full F-order: incorrect value at index 0"),
    ("zeros_c_order", "double", _with_elements(np.zeros((3, 2)), [5], np.nan), "zeros C-order: non-zero value found at index 5"),
    # The lowest storage position is reported, counted in the array's own memory order.
    ("zeros_c_order", "int16", _with_elements(np.zeros((3, 2), np.int16), [4, 2], 1), "zeros C-order: non-zero value found at index 2"),
    ("zeros_c_order", "int32", _with_elements(np.zeros((3, 2), np.int32), [2], 1), "zeros C-order: non-zero value found at index 2"),
    ("zeros_f_order", "int32", _with_elements(np.zeros((3, 2), np.int32, order="F"), [1], 1), "zeros F-order: non-zero value found at index 1"),
    ("zeros_c_order", "float", np.zeros((3, 2), F32, order="F"), "zeros C-order: incorrect strides"),
    ("empty_f_order", "double", np.empty((2, 3)), "empty F-order: incorrect strides"),
    ("ones_c_order", "int32", as_strided(np.ones(12, np.int32), (2, 3), (12, 8)), "ones C-order: incorrect strides"),
    # Strides counted in elements instead of bytes.
    ("ones_c_order", "int64", as_strided(np.ones(6, np.int64), (2, 3), (3, 1)), "ones C-order: incorrect strides"),
    # Elements of another type are read as the requested one: six floats of zero bits, then the
    # strides of doubles.
    ("zeros_c_order", "float", np.zeros((3, 2)), "zeros C-order: incorrect strides"),
    # The first double, of two float ones, lies within the memory: it decides before the strides.
    ("zeros_c_order", "double", np.ones((3, 2), F32), "zeros C-order: non-zero value found at index 0"),
    # A strided one-dimensional view whose only stride is the expected first one.
    ("zeros_c_order", "float", np.zeros(12, F32)[::2], "zeros C-order: incorrect strides"),
    ("empty_c_order", "uint8", np.empty(18, np.uint8)[::3], "empty C-order: incorrect strides"),
    # A flat array in one block: its only stride is the first one that F order expects.
    ("zeros_f_order", "double", np.zeros(6), "zeros F-order: incorrect strides"),
    # The shape with its extents swapped, in either order.
    ("zeros_c_order", "float", np.zeros((2, 3), F32), "zeros C-order: incorrect strides"),
    ("ones_f_order", "float", np.ones((3, 2), F32, order="F"), "ones F-order: incorrect strides"),
    # Rows in reverse begin at the last row, the last in memory: its three elements are read, the
    # fourth would leave the memory, and the strides tell.
    ("ones_c_order", "int32", np.ones((2, 3), np.int32)[::-1], "ones C-order: incorrect strides"),
    ("ones_c_order", "int32", _with_elements(np.ones((2, 3), np.int32), [4], 0)[::-1], "ones C-order: non-one value found at index 1"),
    # Every other element of 0, 1, 0, 1, ...: the elements are read one after the other from the
    # first, the gaps between them too.
    ("zeros_c_order", "int32", np.tile(np.array([0, 1], np.int32), 6)[::2], "zeros C-order: non-zero value found at index 1"),
    # Overlapping rows with the expected strides span five elements, not six.
    ("zeros_c_order", "int16", as_strided(np.zeros(5, np.int16), (2, 3), (4, 2)),
     "zeros C-order: elements of int16 read from the data pointer would leave the array's memory"),
]


@pytest.mark.parametrize(
    ("family", "type_name", "array", "message"), FAILING, ids=[f"{f} {t} {m}" for f, t, _, m in FAILING]
)
def test_the_first_fault_decides_the_message(family, type_name, array, message):
    with pytest.raises(ValueError) as raised:
        suite_probe.filled_array_check(family, type_name, array)
    assert str(raised.value) == message


# Each of these has an element that would be read past its memory or as a misaligned value: it
# is not read, nor any after it.
@pytest.mark.parametrize(
    ("family", "type_name", "make", "message"),
    [
        # The strides of a 3 x 2 array on a 2 x 3 array over five elements.
        ("zeros_c_order", "float", lambda: as_strided(np.zeros(5, F32), (2, 3), (8, 4)),
         "zeros C-order: elements of float read from the data pointer would leave the array's memory"),
        ("ones_f_order", "int16", lambda: np.ones((4, 6), np.int16, order="F")[::-2, ::-2], "ones F-order: incorrect strides"),
        ("zeros_c_order", "double", lambda: unaligned(np.zeros(6), np.float64).reshape(3, 2),
         "zeros C-order: elements are not aligned for double"),
    ],
    ids=["matching strides of another shape", "reversed view", "unaligned"],
)
@in_child_process()
def test_an_element_outside_the_memory_or_misaligned_is_not_read(family, type_name, make, message):
    with pytest.raises(ValueError) as raised:
        suite_probe.filled_array_check(family, type_name, make())
    assert str(raised.value) == message
