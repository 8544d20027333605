"""The core library's equality, scalar assignment, in-place arithmetic and printed form,
applied to NumPy arrays made here: values are taken in row-major order whatever the memory
layout, and a refused operation leaves the array as it was."""

import numpy as np
import pytest

import core_bindings
import suite_probe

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
    ],
    ids=["int and float zeros", "C and F order", "transposed", "2x3 and flat", "view and its values",
         "3 and 4 elements", "last value", "large int64", "bool and uint8", "text", "unicode text",
         "other text", "text and number"],
)
def test_arrays_compare_by_values_in_row_major_order(a, b, equal):
    assert suite_probe.compare(a, b) == (equal, not equal)


EMPTY = np.zeros(0, dtype=np.int32)
ONE_ZERO = np.zeros(1, dtype=np.int32)


# Arrays without elements, and text, are no number: they equal no numeric array and no scalar.
@pytest.mark.parametrize(
    ("compare", "arguments"),
    [
        (suite_probe.compare, (None, ONE_ZERO)),
        (suite_probe.compare, (ONE_ZERO, None)),
        (suite_probe.compare, (EMPTY, ONE_ZERO)),
        (suite_probe.compare, ("0", None)),
        (suite_probe.compare, (EMPTY, "0")),
        (suite_probe.compare_with_scalar, (None, "int32", 0)),
        (suite_probe.compare_with_scalar, (EMPTY, "int32", 0)),
        (suite_probe.compare_with_scalar, (np.zeros((0, 3)), "double", 0.0)),
        (suite_probe.compare_with_scalar, ("0", "int32", 0)),
        (suite_probe.compare_with_scalar, ("", "bool", False)),
        (suite_probe.compare_with_text, (None, "")),
        (suite_probe.compare_with_text, (None, "None")),
        (suite_probe.compare_with_text, (EMPTY, "")),
        (suite_probe.compare_with_text, (ONE_ZERO, "0")),
    ],
    ids=["None and a number", "a number and None", "empty and a number", "text and None", "empty and text",
         "None and 0", "empty and 0", "empty 2-D and 0.0", "text and 0", "empty text and false",
         "None and empty text", "None and its printed form", "empty and empty text", "a number and its text"],
)
def test_unequal_pairs_answer_unequal_without_error(compare, arguments):
    assert compare(*arguments) == (False, True)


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
    ],
    ids=["zeros", "false", "true", "range holding the value", "float", "view", "NaN"],
)
def test_an_array_equals_a_scalar_when_every_element_does(array, type_name, value, equal):
    assert suite_probe.compare_with_scalar(array, type_name, value) == (equal, not equal)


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


NUMPY_TYPES = {"int32": np.int32, "uint8": np.uint8, "int64": np.int64, "uint16": np.uint16, "float": np.float32,
               "double": np.float64}


@pytest.mark.parametrize(
    ("values", "operation", "type_name", "scalar", "expected"),
    [
        ([0, 1, 2], "+", "int32", 1, [1, 2, 3]),
        ([1, 2, 3], "-", "uint8", 1, [0, 1, 2]),
        ([0, 1, 2, 3], "*", "int64", 2, [0, 2, 4, 6]),
        ([2, 4, 6], "/", "int32", 2, [1, 2, 3]),
        ([7, 9], "/", "uint16", 2, [3, 4]),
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


@pytest.mark.parametrize(
    ("a", "b", "error_class", "message"),
    [
        (np.zeros(3), np.zeros(4), ValueError, "in-place arithmetic between arrays of 3 and 4 elements"),
        (None, ONE_ZERO, ValueError, "in-place arithmetic between arrays of 0 and 1 elements"),
        (np.zeros(2, dtype=np.int32), np.zeros(2), TypeError, "in-place arithmetic between arrays of int32 and double elements"),
        (np.zeros(2, dtype=np.bool_), np.zeros(2, dtype=np.bool_), TypeError,
         "in-place arithmetic between arrays of bool and bool elements"),
        ("ab", "cd", TypeError, "in-place arithmetic with an array containing a string"),
    ],
    ids=["sizes", "None", "element types", "bool", "text"],
)
def test_in_place_arithmetic_with_an_unfit_array_is_refused(a, b, error_class, message):
    with pytest.raises(error_class) as raised:
        suite_probe.in_place_with_array(a, "+", b)
    assert str(raised.value) == message


@pytest.mark.parametrize(
    ("array", "type_name", "value", "message"),
    [
        (np.zeros(2, dtype=np.int32), "double", 1.0, "Wrong requested type double"),
        (np.zeros(2, dtype=np.bool_), "int32", 1, "Wrong requested type int32"),
        (None, "int32", 1, "Wrong requested type int32"),
        ("ab", "double", 2.0, "cannot assign a scalar to an array containing a string"),
    ],
    ids=["other type", "bool", "None", "text"],
)
def test_in_place_arithmetic_with_a_scalar_the_array_cannot_hold_is_refused(array, type_name, value, message):
    with pytest.raises(TypeError) as raised:
        suite_probe.in_place_with_scalar(array, "+", type_name, value)
    assert str(raised.value) == message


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


# print writes the print string to the process's standard output, and ends the line where the
# print string does not.
@pytest.mark.parametrize(
    ("value", "max_length", "printed"),
    [
        (MATRIX, 80, "[ 0 1 2 3 4 5 ]\n"),
        (np.arange(9).reshape(3, 3)[1:, ::2], 80, "[ 3 5 6 8 ]\n"),
        (np.arange(100), 50, FULL_RANGE[:24] + "..." + FULL_RANGE[-23:]),
        (np.array([-1, 65], dtype=np.int8), 80, "[ -1 65 ]\n"),
        ("test string", 80, "test string\n"),
        (None, 80, "None\n"),
    ],
    ids=["2x3", "strided view", "cut range", "int8", "text", "None"],
)
def test_print_writes_the_print_string_to_the_standard_output(capfd, value, max_length, printed):
    suite_probe.print_array(value, max_length)
    assert capfd.readouterr() == (printed, "")


def test_str_of_an_array_is_its_print_string_without_the_line_feed():
    assert str(core_bindings.Array(MATRIX)) == "[ 0 1 2 3 4 5 ]"
