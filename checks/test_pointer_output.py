"""What the data pointer tests write to the process's standard output: the read-only family
prints its two zeros through std::cout, one a line; the writing families print nothing. And
the pointers that they refuse to write or print through."""

import numpy as np
import pytest

import suite_probe
import tests
from expected_surface import TYPE_SUFFIXES

# One-byte integers go to the stream as characters: the zero byte itself, not the digit.
CHARACTER_TYPES = {"int8", "uint8"}


@pytest.mark.parametrize("suffix", TYPE_SUFFIXES["AllTypes"])
def test_read_only_pointer_prints_both_elements_one_a_line(suffix, capfd):
    getattr(tests.array, f"getPointerOfReadOnlyDataFast_{suffix}")()
    zero = "\0" if suffix in CHARACTER_TYPES else "0"
    assert capfd.readouterr().out == f"{zero}\n{zero}\n"


@pytest.mark.parametrize("family", ["getPointerOfDataSafely", "getPointerOfModifiableDataFast"])
@pytest.mark.parametrize("suffix", TYPE_SUFFIXES["AllTypes"])
def test_writing_pointer_tests_print_nothing(family, suffix, capfd):
    getattr(tests.array, f"{family}_{suffix}")()
    assert capfd.readouterr() == ("", "")


NOT_TWO_ELEMENTS = "pointer of data should have addressed 2 elements of the array"


def _reversed(values, dtype):
    return np.array(values, dtype)[::-1]


# The pointer that the tests write or print two elements through, `offset` bytes past the
# array's data pointer (None: a null pointer). Refused is only what would write or read outside
# the array's memory, misaligned, or, where the elements are printed, bytes that are no bool.
POINTER_CASES = [
    ("int32", np.zeros(2, np.int32), 0, False, None),
    ("int32", np.zeros(2, np.int32), None, False, "pointer of data should not have been null"),
    ("int32", np.zeros(2, np.int32), 4, False, NOT_TWO_ELEMENTS),
    ("int32", np.zeros(2, np.int32), -4, False, NOT_TWO_ELEMENTS),
    ("int64", np.zeros(1, np.int64), 0, False, NOT_TWO_ELEMENTS),
    ("int64", np.zeros(0, np.int64), 0, False, NOT_TWO_ELEMENTS),
    # No row of a 2x3 array: its data pointer still addresses the whole's, but it has none.
    ("int64", np.zeros((2, 3), np.int64)[:0], 0, False, NOT_TWO_ELEMENTS),
    ("int32", np.zeros(3, np.int32), 1, False, "pointer of data should have been aligned for int32"),
    # The data pointer of a reversed view is its last element in memory; its first lies before.
    ("double", _reversed([0, 0], np.float64), 0, False, NOT_TWO_ELEMENTS),
    ("double", _reversed([0, 0], np.float64), -8, False, None),
    # A broadcast array of two elements has one in memory; a strided view spans its gaps.
    ("double", np.broadcast_to(np.zeros(1), (2,)), 0, True, NOT_TWO_ELEMENTS),
    ("int16", np.zeros(4, np.int16)[::2], 0, True, None),
    # Elements of another type are written and read as the requested one.
    ("bool", np.zeros(2, np.float32), 0, True, None),
    ("uint64", np.zeros(4, np.int32), 0, True, None),
    ("bool", np.array([1, 2], np.uint8), 0, False, None),
    ("bool", np.array([1, 2], np.uint8), 0, True, "pointer of data should have addressed 2 values of type bool"),
]


@pytest.mark.parametrize(
    ("type_name", "array", "offset", "read", "message"),
    POINTER_CASES,
    ids=[f"{t} {a.dtype}{list(a.shape)} {o} {'read' if r else 'write'}" for t, a, o, r, _ in POINTER_CASES],
)
def test_a_pointer_is_refused_only_where_two_elements_behind_it_would_go_wrong(type_name, array, offset, read, message):
    if message is None:
        suite_probe.pointer_check(type_name, array, offset, read)
    else:
        with pytest.raises(ValueError) as raised:
            suite_probe.pointer_check(type_name, array, offset, read)
        assert str(raised.value) == message
