"""The core library's equality, scalar assignment, in-place arithmetic and printed form,
applied to NumPy arrays made here: values are taken in row-major order whatever the memory
layout, and a refused operation leaves the array as it was."""

import numpy as np
import pytest

import core_bindings
import suite_probe
from child_process import in_child_process
from odd_arrays import read_only, unaligned

MATRIX = np.arange(6, dtype=np.int32).reshape(2, 3)
GREEK = "\u03c1\u03c9"


@pytest.mark.parametrize(
    ("a", "b", "equal"),
    [
        (np.zeros((3, 3, 3), dtype=np.int32), np.zeros((3, 3, 3), dtype=np.float32), True),
        (MATRIX, np.asfortranarray(MATRIX), True),
        (MATRIX, MATRIX.T.copy(), False),
        (MATRIX, MATRIX.ravel().astype(np.float64), True),
        (np.arange(9).reshape(3, 3)[1:, 1:], np.array([4, 5, 7, 8]), True),
        (np.arange(3), np.arange(4), False),
        (np.array([1.0, 2.0, 3.0]), np.array([1.0, 2.0, 3.5]), False),
        (np.array([np.iinfo(np.int64).max]), np.array([np.iinfo(np.int64).max - 1]), False),
        (np.array([True, False]), np.array([1, 0], dtype=np.uint8), True),
        ("test string", "test string", True),
        (GREEK, GREEK, True),
        ("test", "toto", False),
        ("0", np.zeros(1, dtype=np.int32), False),
        # Exact, in no common type that would round either side.
        (np.array([2**53 + 1]), np.array([2.0**53]), False),
        (np.array([2**63 - 1]), np.array([2.0**63]), False),
        (np.array([2**64 - 1], dtype=np.uint64), np.array([2.0**64]), False),
        (np.array([-1], dtype=np.int64), np.array([2**64 - 1], dtype=np.uint64), False),
        (np.array([-1], dtype=np.int8), np.array([255], dtype=np.uint8), False),
        (np.array([2**63], dtype=np.uint64), np.array([2.0**63]), True),
        (np.array([0.1], dtype=np.float32), np.array([0.1]), False),
        (np.array([0.5], dtype=np.float32), np.array([0.5]), True),
        (np.array([True, False]), np.array([1.0, -0.0]), True),
        (np.array([np.nan]), np.array([np.nan]), False),
        (np.arange(6)[::-1], np.arange(5, -1, -1), True),
        (np.broadcast_to(np.arange(3), (2, 3)), np.array([0, 1, 2, 0, 1, 2]), True),
        (np.zeros(0), np.zeros((2, 0), dtype=np.int32), True),
        (np.array([0, 3, 70000], dtype=np.int32), np.array([0, 3, 70000], dtype=np.uint32), True),
        (np.array([0, 3, 200], dtype=np.uint8), np.array([0, 3, 200], dtype=np.int16), True),
    ],
    ids=["int and float zeros", "C and F order", "transposed", "2x3 and flat", "view and its values",
         "3 and 4 elements", "last value", "large int64", "bool and uint8", "text", "unicode text",
         "other text", "text and number", "2^53 + 1", "int64 max and 2^63", "uint64 max and 2^64",
         "-1 and uint64 max", "int8 -1 and uint8 255", "uint64 and double 2^63", "float and double 0.1",
         "float and double 0.5", "bool and double", "NaN", "reversed view", "broadcast view",
         "no elements of two shapes", "int32 and uint32", "uint8 and int16"],
)
def test_arrays_compare_by_values_in_row_major_order(a, b, equal):
    assert suite_probe.compare(a, b) == (equal, not equal)


ONE_ZERO = np.zeros(1, dtype=np.int32)


@pytest.mark.parametrize(
    ("array", "type_name", "value", "equal"),
    [
        (np.zeros((3, 3, 3), dtype=np.uint16), "uint16", 0, True),
        (np.zeros(5, dtype=np.bool_), "bool", False, True),
        (np.zeros(5, dtype=np.bool_), "bool", True, False),
        (np.arange(5, dtype=np.int16), "int16", 0, False),
        (np.full(4, 0.5, dtype=np.float32), "float", 0.5, True),
        (np.arange(9, dtype=np.int32).reshape(3, 3)[::2, ::2] * 0 + 3, "int32", 3, True),
        (np.array([2.0, 2.0, np.nan]), "double", 2.0, False),
        (np.array([5, 7, 7], dtype=np.int32), "int32", 7, False),
    ],
    ids=["zeros", "false", "true", "range holding the value", "float", "view", "NaN", "first element off"],
)
def test_an_array_equals_a_scalar_when_every_element_does(array, type_name, value, equal):
    assert suite_probe.compare_with_scalar(array, type_name, value) == (equal, not equal)


@pytest.mark.parametrize(
    ("array", "type_name", "value", "equal"),
    [
        (np.array([2**53 + 1]), "double", 2.0**53, False),
        (np.array([2**63 - 1]), "double", 2.0**63, False),
        (np.array([2**64 - 1], dtype=np.uint64), "int64", -1, False),
        (np.array([255], dtype=np.uint8), "int8", -1, False),
        (np.array([0.1]), "float", 0.1, False),
        (np.array([3.0, 3.0]), "uint8", 3, True),
        (np.array([1, 1], dtype=np.uint8), "bool", True, True),
    ],
    ids=["2^53 + 1", "int64 max and 2^63", "uint64 max and -1", "uint8 255 and -1", "double and float 0.1",
         "doubles and uint8", "uint8 and bool"],
)
def test_an_element_equals_a_scalar_of_another_type_only_as_the_same_number(array, type_name, value, equal):
    assert suite_probe.compare_with_scalar(array, type_name, value) == (equal, not equal)


# The None array, arrays without elements and text arrays, each against what it is not.
UNEQUAL_PAIRS = [
    (None, np.zeros(1)),
    (None, "None"),
    (np.zeros(0), np.zeros(1)),
    (np.zeros((2, 0), dtype=np.int32), np.zeros(2, dtype=np.int32)),
    (np.zeros(0, dtype="S3"), "x"),
    (np.zeros(1, dtype=np.int32), "0"),
    (np.array([b"1", b"2"]), np.array([1, 2])),
    (np.array(["1"]), np.array([1])),
    (np.array([b""]), None),
    ("0", None),
]


@pytest.mark.parametrize(
    ("a", "b"), UNEQUAL_PAIRS,
    ids=["None and a number", "None and a text", "none and one element", "2x0 and 2", "no text and a text",
         "number and text", "texts and numbers", "unicode text and a number", "empty text and None", "text and None"],
)
def test_arrays_of_different_kinds_are_unequal_either_way(a, b):
    assert suite_probe.compare(a, b) == (False, True)
    assert suite_probe.compare(b, a) == (False, True)


@pytest.mark.parametrize(
    ("array", "type_name", "value"),
    [(None, "int32", 0), (np.zeros(0, dtype=np.int32), "int32", 0), (np.zeros((2, 0)), "double", 0.0),
     ("0", "int32", 0), (np.array([b"0", b"0"]), "uint8", 0), (np.zeros(0, dtype="S1"), "bool", False),
     ("", "bool", False)],
    ids=["None", "no elements", "2x0", "text", "two texts", "no text", "empty text"],
)
def test_an_array_without_numbers_equals_no_scalar(array, type_name, value):
    assert suite_probe.compare_with_scalar(array, type_name, value) == (False, True)


@pytest.mark.parametrize(
    ("array", "text"),
    [(None, "None"), (None, ""), (np.zeros(0, dtype="S1"), ""), (np.zeros(1, dtype=np.uint8), "\x00"),
     (np.array([0]), "0")],
    ids=["None", "None and empty text", "no text", "zero byte", "zero"],
)
def test_an_array_without_text_equals_no_text(array, text):
    assert suite_probe.compare_with_text(array, text) == (False, True)


@pytest.mark.parametrize(
    ("array", "text", "equal"),
    [("test", "test", True), (GREEK, GREEK, True), (GREEK, "toto", False), ("test", "tes", False),
     (np.zeros((2, 2), dtype=np.int32), "toto", False)],
)
def test_an_array_equals_a_text_only_when_it_holds_that_text(array, text, equal):
    assert suite_probe.compare_with_text(array, text) == (equal, not equal)


def test_scalar_assignment_writes_the_elements_of_a_view_and_nothing_else():
    whole = np.zeros((3, 3), dtype=np.int32)
    suite_probe.assign_scalar(whole[1:, 1:], "int32", 7)
    assert whole.tolist() == [[0, 0, 0], [0, 7, 7], [0, 7, 7]]


@pytest.mark.parametrize(
    ("array", "type_name", "value", "error_class", "message"),
    [
        (np.zeros(3, dtype=np.int32), "double", 1.0, TypeError, "Wrong requested type double"),
        ("a string", "int32", 1, TypeError, "cannot assign a scalar to an array containing a string"),
        (None, "int32", 1, TypeError, "Wrong requested type int32"),
    ],
    ids=["other type", "text", "None"],
)
def test_scalar_assignment_refusals(array, type_name, value, error_class, message):
    with pytest.raises(error_class) as raised:
        suite_probe.assign_scalar(array, type_name, value)
    assert str(raised.value) == message


def test_scalar_assignment_to_a_read_only_array_is_refused():
    array = np.zeros(3, dtype=np.int32)
    array.flags.writeable = False
    with pytest.raises(ValueError, match="array is not writeable"):
        suite_probe.assign_scalar(array, "int32", 1)


NUMPY_TYPES = {"int8": np.int8, "int16": np.int16, "int32": np.int32, "uint8": np.uint8, "int64": np.int64,
               "uint16": np.uint16, "uint32": np.uint32, "uint64": np.uint64, "float": np.float32, "double": np.float64}


@pytest.mark.parametrize(
    ("values", "operation", "type_name", "scalar", "expected"),
    [
        ([0, 1, 2], "+", "int32", 1, [1, 2, 3]),
        ([1, 2, 3], "-", "uint8", 1, [0, 1, 2]),
        ([0, 1, 2, 3], "*", "int64", 2, [0, 2, 4, 6]),
        ([2, 4, 6], "/", "int32", 2, [1, 2, 3]),
        ([7, 9], "/", "uint16", 2, [3, 4]),
        # Computed in int, these cannot trap: the quotient wraps, as NumPy's does.
        ([-128, 127], "/", "int8", -1, [-128, -127]),
        ([-32768, 6], "/", "int16", -1, [-32768, -6]),
        # The lowest unsigned value divided by the largest is no overflow.
        ([0, 2**32 - 1], "/", "uint32", 2**32 - 1, [0, 1]),
        ([0, 2**64 - 1], "/", "uint64", 2**64 - 1, [0, 1]),
        ([2.0, 4.0, 6.0], "/", "double", 2.0, [1.0, 2.0, 3.0]),
        ([1.0, -1.0], "/", "float", 0.0, [np.inf, -np.inf]),
    ],
)
def test_in_place_arithmetic_with_a_scalar(values, operation, type_name, scalar, expected):
    array = np.array(values, dtype=NUMPY_TYPES[type_name])
    suite_probe.in_place_with_scalar(array, operation, type_name, scalar)
    assert array.tolist() == expected


@pytest.mark.parametrize(
    ("value", "operation", "type_name", "scalar"),
    [
        (np.iinfo(np.int32).max, "+", "int32", 1),
        (np.iinfo(np.int64).min, "-", "int64", 1),
        (65535, "*", "uint16", 65535),
        (0, "-", "uint8", 1),
    ],
)
def test_integers_wrap_around_on_overflow_as_numpy_does(value, operation, type_name, scalar):
    dtype = NUMPY_TYPES[type_name]
    array = np.array([value], dtype=dtype)
    suite_probe.in_place_with_scalar(array, operation, type_name, scalar)
    with np.errstate(over="ignore"):
        expected = {"+": np.add, "-": np.subtract, "*": np.multiply}[operation](
            np.array([value], dtype=dtype), dtype(scalar)
        )
    assert array.tolist() == expected.tolist()


def test_in_place_arithmetic_changes_the_elements_of_a_view_only():
    whole = np.ones((3, 3), dtype=np.int32)
    suite_probe.in_place_with_scalar(whole[::2, ::2], "*", "int32", 5)
    assert whole.tolist() == [[5, 1, 5], [1, 1, 1], [5, 1, 5]]


@pytest.mark.parametrize(
    ("a", "b", "operation", "expected"),
    [
        (MATRIX.copy(), np.asfortranarray(MATRIX), "+", (2 * MATRIX).tolist()),
        (np.arange(6, dtype=np.int32), MATRIX, "*", (MATRIX.ravel() ** 2).tolist()),
        (np.array([2.0, 4.0, 6.0]), np.array([1.0, 2.0, 2.0]), "/", [2.0, 2.0, 3.0]),
        (np.array([2.0, 8.0, 7.0]), np.array([1.0, 2.0, 3.0]), "-", [1.0, 6.0, 4.0]),
    ],
    ids=["C plus F order", "flat times 2x3", "divisor on the right", "positions kept"],
)
def test_in_place_arithmetic_pairs_elements_in_row_major_order(a, b, operation, expected):
    suite_probe.in_place_with_array(a, operation, b)
    assert a.tolist() == expected


def test_an_operand_that_overlaps_the_target_is_read_before_it_is_written():
    values = np.arange(5.0)
    suite_probe.in_place_with_array(values[1:], "+", values[:-1])
    assert values.tolist() == [0.0, 1.0, 3.0, 5.0, 7.0]


# The refused element comes second, after one whose quotient differs from it.
@pytest.mark.parametrize(
    ("values", "divisor", "message"),
    [
        ([6, 4], 0, "integer division by zero"),
        ([6, np.iinfo(np.int32).min], -1, "integer division overflows: -2147483648 / -1"),
    ],
)
def test_an_integer_division_that_would_trap_is_refused_and_changes_nothing(values, divisor, message):
    scalar_target = np.array(values, dtype=np.int32)
    with pytest.raises(ValueError) as raised:
        suite_probe.in_place_with_scalar(scalar_target, "/", "int32", divisor)
    assert str(raised.value) == message
    array_target = np.array(values, dtype=np.int32)
    with pytest.raises(ValueError) as raised:
        suite_probe.in_place_with_array(array_target, "/", np.array([2, divisor], dtype=np.int32))
    assert str(raised.value) == message
    assert scalar_target.tolist() == array_target.tolist() == values


# Elements are taken in row-major order from the first: the overflow at [0, 0] comes before
# the division by zero at [1, 0], which comes first in the target's Fortran-order memory.
def test_of_two_refused_elements_the_first_in_row_major_order_gives_the_message():
    target = np.asfortranarray(np.array([[np.iinfo(np.int32).min, 6], [4, 8]], dtype=np.int32))
    with pytest.raises(ValueError) as raised:
        suite_probe.in_place_with_array(target, "/", np.array([[-1, 2], [0, 2]], dtype=np.int32))
    assert str(raised.value) == "integer division overflows: -2147483648 / -1"


@pytest.mark.parametrize(
    ("a", "b", "error_class", "message"),
    [
        (np.zeros(3), np.zeros(4), ValueError, "in-place arithmetic between arrays of 3 and 4 elements"),
        (None, ONE_ZERO, ValueError, "in-place arithmetic between arrays of 0 and 1 elements"),
        (np.zeros(2, dtype=np.int32), np.zeros(2), TypeError, "in-place arithmetic between arrays of int32 and double elements"),
        (np.zeros(2, dtype=np.bool_), np.zeros(2, dtype=np.bool_), TypeError,
         "in-place arithmetic between arrays of bool and bool elements"),
        ("ab", "cd", TypeError, "in-place arithmetic with an array containing a string"),
        (np.zeros(2), None, ValueError, "in-place arithmetic between arrays of 2 and 0 elements"),
        (np.zeros(1), "ab", TypeError, "in-place arithmetic with an array containing a string"),
        (np.zeros(2, dtype=np.uint8), np.zeros(2, dtype=np.int8), TypeError,
         "in-place arithmetic between arrays of uint8 and int8 elements"),
        (np.zeros(2, dtype=np.float32), np.zeros(2), TypeError,
         "in-place arithmetic between arrays of float and double elements"),
        (np.zeros(2, dtype=">i4"), np.zeros(2, dtype=">i4"), TypeError, "unsupported element type dtype('>i4')"),
    ],
    ids=["sizes", "None", "element types", "bool", "text", "None operand", "text operand", "uint8 and int8",
         "float and double", "foreign byte order"],
)
def test_in_place_arithmetic_with_an_unfit_array_is_refused(a, b, error_class, message):
    with pytest.raises(error_class) as raised:
        suite_probe.in_place_with_array(a, "+", b)
    assert str(raised.value) == message


@pytest.mark.parametrize("operation", ["+", "-", "*", "/"])
@pytest.mark.parametrize(
    ("target", "type_name", "error_class", "message"),
    [
        ("ab", "int32", TypeError, "cannot assign a scalar to an array containing a string"),
        (None, "int32", TypeError, "Wrong requested type int32"),
        (np.ones(2, dtype=np.int8), "uint8", TypeError, "Wrong requested type uint8"),
        (np.ones(2, dtype=np.int32), "double", TypeError, "Wrong requested type double"),
        (np.zeros(2, dtype=np.bool_), "int32", TypeError, "Wrong requested type int32"),
        (read_only(np.ones(2, dtype=np.int32)), "int32", ValueError, "array is not writeable"),
    ],
    ids=["text", "None", "int8 and uint8", "int32 and double", "bool", "read-only"],
)
def test_in_place_arithmetic_with_a_scalar_refuses_with_a_message(operation, target, type_name, error_class, message):
    before = None if isinstance(target, (str, type(None))) else target.copy()
    with pytest.raises(error_class) as raised:
        suite_probe.in_place_with_scalar(target, operation, type_name, 1)
    assert str(raised.value) == message
    if before is not None:
        assert target.tolist() == before.tolist()


def test_in_place_arithmetic_into_a_read_only_array_is_refused_and_changes_nothing():
    target = read_only(np.ones(3))
    with pytest.raises(ValueError, match="^array is not writeable$"):
        suite_probe.in_place_with_array(target, "+", np.ones(3))
    assert target.tolist() == [1.0, 1.0, 1.0]



@pytest.mark.parametrize(
    ("value", "printed"),
    [
        (None, "None"),
        (np.zeros(0, dtype=np.int32), "None"),
        ("test string", "test string"),
        ("x" * 100, "x" * 100),
        (MATRIX, "[ 0 1 2 3 4 5 ]\n"),
        (np.asfortranarray(MATRIX), "[ 0 1 2 3 4 5 ]\n"),
        (np.arange(9).reshape(3, 3)[1:, ::2], "[ 3 5 6 8 ]\n"),
        (np.array([-1, 65], dtype=np.int8), "[ -1 65 ]\n"),
        (np.array([200, 65], dtype=np.uint8), "[ 200 65 ]\n"),
        (np.array([True, False]), "[ True False ]\n"),
    ],
    ids=["None", "no elements", "text", "long text", "2x3", "F order", "strided view", "int8", "uint8", "bool"],
)
def test_print_string(value, printed):
    array = core_bindings.Array() if value is None else core_bindings.Array(value)
    assert array.getPrintString(80) == printed


FULL_RANGE = "[ " + " ".join(str(i) for i in range(100)) + " ]\n"


@pytest.mark.parametrize("max_length", [len(FULL_RANGE), len(FULL_RANGE) + 1])
def test_a_form_no_longer_than_the_limit_is_not_cut(max_length):
    assert core_bindings.Array(np.arange(100)).getPrintString(max_length) == FULL_RANGE


@pytest.mark.parametrize(
    ("max_length", "printed"),
    [
        (len(FULL_RANGE) - 1, FULL_RANGE[:145] + "..." + FULL_RANGE[-145:]),
        (50, FULL_RANGE[:24] + "..." + FULL_RANGE[-23:]),
        (9, "[ 0... ]\n"),
        (4, "[..."),
        (3, "..."),
        (1, "."),
        (0, ""),
    ],
)
def test_a_longer_form_is_cut_to_the_limit_around_an_ellipsis(max_length, printed):
    assert core_bindings.Array(np.arange(100)).getPrintString(max_length) == printed
    assert len(printed) == max_length


# Forms read whole before they are known to be too long.
@pytest.mark.parametrize(("values", "max_length", "printed"), [([7], 3, "..."), ([7], 2, ".."), ([7, 8], 5, "[...\n")])
def test_a_short_form_longer_than_the_limit_is_cut_too(values, max_length, printed):
    assert core_bindings.Array(np.array(values)).getPrintString(max_length) == printed


# Cut forms whose head or tail takes in an element at the far end of the array: the tail read
# back to the first element, or the head out to the last.
@pytest.mark.parametrize(
    ("values", "max_length", "printed"),
    [
        pytest.param([10**18], 9, "[ 1... ]\n", id="one-element"),
        pytest.param(["a" * 30, "b"], 20, "[ aaaaaaa...aaa b ]\n", id="the-tail-reaches-the-first-of-two"),
        pytest.param([-(2**63), 1], 20, "[ -922337...808 1 ]\n", id="the-tail-reaches-the-first-of-two-numbers"),
        pytest.param(["a" * 30, "b", "c"], 20, "[ aaaaaaa...a b c ]\n", id="the-tail-reaches-the-first-of-three"),
        pytest.param(["é" * 30, "b"], 20, "[ ééééééé...ééé b ]\n", id="the-tail-reaches-the-first-in-characters"),
        pytest.param(["a" * 30, "b" * 30], 20, "[ aaaaaaa...bbbbb ]\n", id="a-long-last-element"),
        pytest.param(["a", "b" * 30], 20, "[ a bbbbb...bbbbb ]\n", id="the-head-reaches-the-last"),
    ],
)
def test_a_cut_form_whose_head_or_tail_reaches_the_far_end_of_the_array(values, max_length, printed):
    assert core_bindings.Array(np.array(values)).getPrintString(max_length) == printed
    assert len(printed) == max_length


# The tail is read backwards from the last element: over the starts of rows and planes, and
# through strides of either sign.
MANY_DIMENSIONAL = {
    "C order": np.arange(100).reshape(10, 2, 5),
    "F order": np.arange(100).reshape(10, 2, 5, order="F"),
    "reversed and strided": np.arange(200).reshape(10, 4, 5)[:, ::-2, ::-1],
    "transposed": np.arange(100).reshape(5, 2, 10).transpose(2, 1, 0),
}


@pytest.mark.parametrize("view", MANY_DIMENSIONAL.values(), ids=MANY_DIMENSIONAL.keys())
def test_a_long_array_of_several_dimensions_is_cut_around_its_first_and_last_elements_in_row_major_order(view):
    form = "[ " + "".join(f"{value} " for value in view.ravel().tolist()) + "]\n"
    assert core_bindings.Array(view).getPrintString(80) == form[:39] + "..." + form[-38:]


def test_str_of_an_array_is_its_print_string_without_the_line_feed():
    assert str(core_bindings.Array(MATRIX)) == "[ 0 1 2 3 4 5 ]"


@pytest.mark.parametrize(
    ("value", "max_length", "written"),
    [
        (np.arange(3, dtype=np.int32), 80, "[ 0 1 2 ]\n"),
        (np.array([0.5, -1.25, 1e20, 1 / 3]), 80, "[ 0.5 -1.25 1e+20 0.333333 ]\n"),
        (np.array([0.1, 16777217.0], dtype=np.float32), 80, "[ 0.1 1.67772e+07 ]\n"),
        (np.array([np.nan, np.inf, -np.inf]), 80, "[ nan inf -inf ]\n"),
        (np.array([-1, 65], dtype=np.int8), 80, "[ -1 65 ]\n"),
        (np.array([2**64 - 1], dtype=np.uint64), 80, "[ 18446744073709551615 ]\n"),
        (np.array([True, False]), 80, "[ True False ]\n"),
        (np.arange(9).reshape(3, 3)[::-1, 1:], 80, "[ 7 8 4 5 1 2 ]\n"),
        (np.arange(9).reshape(3, 3)[1:, ::2], 80, "[ 3 5 6 8 ]\n"),
        (np.arange(100), 50, FULL_RANGE[:24] + "..." + FULL_RANGE[-23:]),
        # A cut that drops the line feed gets one from print.
        (np.arange(100), 4, "[...\n"),
        (None, 80, "None\n"),
        ("test string", 80, "test string\n"),
    ],
    ids=["int32", "double", "float", "not finite", "int8", "uint64", "bool", "reversed view", "strided view", "cut", "cut short",
         "None", "text"],
)
def test_print_writes_the_print_string_to_the_standard_output_and_ends_the_line(capfd, value, max_length, written):
    suite_probe.print_array(value, max_length)
    assert capfd.readouterr() == (written, "")


NUMERIC_TYPES = {"float": np.float32, "double": np.float64, "int8": np.int8, "int16": np.int16, "int32": np.int32,
                 "int64": np.int64, "uint8": np.uint8, "uint16": np.uint16, "uint32": np.uint32, "uint64": np.uint64}


# Loading such elements through a T* is undefined (and what the sanitizer run reports).
@pytest.mark.parametrize("type_name", NUMERIC_TYPES)
@in_child_process()
def test_the_elements_of_an_unaligned_view_are_read_and_written_as_they_are(type_name):
    dtype = NUMERIC_TYPES[type_name]
    array = unaligned([1, 2, 3, 4], dtype)
    assert str(core_bindings.Array(array)) == "[ 1 2 3 4 ]"
    assert str(core_bindings.Array(array[::-2])) == "[ 4 2 ]"
    assert suite_probe.compare(array, np.array([1, 2, 3, 4])) == (True, False)
    assert suite_probe.compare(array[1:], unaligned([2, 3, 4], dtype)) == (True, False)
    assert suite_probe.compare_with_scalar(array, type_name, 1) == (False, True)
    suite_probe.in_place_with_scalar(array, "*", type_name, 2)
    assert array.tolist() == [2, 4, 6, 8]
    suite_probe.in_place_with_array(array, "-", unaligned([1, 1, 1, 1], dtype))
    assert array.tolist() == [1, 3, 5, 7]
    suite_probe.assign_scalar(array[::2], type_name, 9)
    assert array.tolist() == [9, 3, 9, 7]
    assert suite_probe.compare_with_scalar(array[::2], type_name, 9) == (True, False)


def _shown_by_str(first_elements, last_elements):
    """str() of a long array: the first 39 and last 38 characters of its form around "...",
    without the line feed."""
    head = "[ " + "".join(f"{element} " for element in first_elements)
    tail = "".join(f"{element} " for element in last_elements) + "]\n"
    return head[:39] + "..." + tail[-38:-1]


# 2^40 elements: a print or a comparison that visited, or copied, them all would not return.
HUGE_BROADCASTS = {
    "rows": (lambda: np.broadcast_to(np.arange(1024), (2**30, 1024)), _shown_by_str(range(20), range(1004, 1024))),
    "one value": (lambda: np.broadcast_to(np.float64(1.5), (2**40,)), _shown_by_str(["1.5"] * 20, ["1.5"] * 20)),
}


@pytest.mark.parametrize(("make", "shown"), HUGE_BROADCASTS.values(), ids=HUGE_BROADCASTS.keys())
@in_child_process(timeout=120)
def test_a_broadcast_view_of_2_to_the_40_elements_prints_and_compares_promptly(make, shown):
    view = make()
    assert view.size == 2**40
    assert str(core_bindings.Array(view)) == shown
    assert len(core_bindings.Array(view).getPrintString(80)) == 80
    # Both differ from their first element on.
    assert suite_probe.compare_with_scalar(view, "int64", 7) == (False, True)
    assert suite_probe.compare(view, np.broadcast_to(np.float64(-1.0), view.shape)) == (False, True)
    assert suite_probe.compare(view, np.arange(3)) == (False, True)
