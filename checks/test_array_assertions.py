"""The checks of Array::Assertions that the module compiles, and the patterns of the tests
that provoke a failure on purpose: a provoked call that does not fail must fail the test."""

import numpy as np
import pytest

import suite_probe
from expected_surface import TYPE_SUFFIXES

DTYPES = dict(zip(TYPE_SUFFIXES["AllTypes"], (
    np.bool_, np.float32, np.float64, np.int8, np.int16, np.int32, np.int64,
    np.uint8, np.uint16, np.uint32, np.uint64,
)))


@pytest.mark.parametrize("type_name", DTYPES)
def test_type_check_accepts_its_own_type_and_names_the_requested_one(type_name):
    suite_probe.have_data_of_type(type_name, np.zeros(3, dtype=DTYPES[type_name]))
    other = np.float64 if type_name == "float" else np.float32
    with pytest.raises(TypeError) as raised:
        suite_probe.have_data_of_type(type_name, np.zeros(3, dtype=other))
    assert str(raised.value) == f"Wrong requested type {type_name}"


@pytest.mark.parametrize(("dtype", "type_name"), [(np.bool_, "uint8"), (np.uint8, "int8"), (np.int8, "bool")])
def test_type_check_tells_the_one_byte_types_apart(dtype, type_name):
    with pytest.raises(TypeError, match=f"^Wrong requested type {type_name}$"):
        suite_probe.have_data_of_type(type_name, np.zeros(2, dtype=dtype))


FOUR = np.arange(1, 5, dtype=np.int32)


@pytest.mark.parametrize(
    ("check", "array", "other", "message"),
    [
        (suite_probe.have_same_size_as_vector, FOUR, [1.0, 2.0, 3.0, 4.0], None),
        (suite_probe.have_same_size_as_vector, FOUR, [1.0, 2.0, 3.0], "Array size (4) was not equal to 3"),
        (suite_probe.have_same_size_as_vector, np.zeros(1), [], "Array size (1) was not equal to 0"),
        (suite_probe.have_same_size_as_array, FOUR, np.zeros((2, 2), dtype=np.float32, order="F"), None),
        (suite_probe.have_same_size_as_array, FOUR, np.zeros(3, dtype=np.int8), "Array size (4) was not equal to 3"),
        (suite_probe.have_same_size_as_pyarray, FOUR, np.arange(4), None),
        (suite_probe.have_same_size_as_pyarray, FOUR, np.arange(3), "Array size (4) was not equal to 3"),
        (suite_probe.have_same_size_as_pyarray, np.zeros(1), np.array(7), None),
        (suite_probe.have_same_size_as_pyarray, FOUR, np.zeros((0, 4)), "Array size (4) was not equal to 0"),
    ],
    ids=["vector 4", "vector 3", "empty vector", "2x2 array", "array 3", "pyarray 4", "pyarray 3", "0-d pyarray",
         "empty pyarray"],
)
def test_size_check_compares_element_counts_only(check, array, other, message):
    if message is None:
        check(array, other)
    else:
        with pytest.raises(ValueError) as raised:
            check(array, other)
        assert str(raised.value) == message


@pytest.mark.parametrize(
    ("shape", "expected", "message"),
    [
        ((2,), 1, None),
        ((2, 2), 2, None),
        ((2, 2, 2), 3, None),
        ((2,), 2, "Expected dimensions: 2, but got: 1"),
        ((), 1, "Expected dimensions: 1, but got: 0"),
        ((2, 2, 2), 2, "Expected dimensions: 2, but got: 3"),
        # The None array has no dimensions at all.
        (None, 0, None),
        (None, 1, "Expected dimensions: 1, but got: 0"),
    ],
)
def test_dimension_check(shape, expected, message):
    array = None if shape is None else np.zeros(shape, dtype=np.bool_)
    if message is None:
        suite_probe.have_data_of_dimensions(array, expected)
    else:
        with pytest.raises(TypeError) as raised:
            suite_probe.have_data_of_dimensions(array, expected)
        assert str(raised.value) == message


@pytest.mark.parametrize(
    ("raised", "message", "expected", "whole"),
    [
        ("type_error", "Wrong requested type float", "Wrong requested type", False),
        ("type_error", "Wrong requested type", "Wrong requested type", False),
        ("type_error", "Expected dimensions: 2, but got: 1", "Expected dimensions", False),
        ("type_error", "cannot assign a scalar to an array containing a string",
         "cannot assign a scalar to an array containing a string", True),
    ],
)
def test_an_expected_type_error_that_fits_passes(raised, message, expected, whole):
    assert suite_probe.expect_type_error(raised, message, expected, whole) is None


@pytest.mark.parametrize(
    ("raised", "message", "expected", "whole", "error_class"),
    [
        ("type_error", "Wrong type requested", "Wrong requested type", False, TypeError),
        ("type_error", "cannot assign a scalar to an array containing a string.",
         "cannot assign a scalar to an array containing a string", True, TypeError),
        ("type_error", "cannot assign a scalar", "cannot assign a scalar to an array containing a string", True,
         TypeError),
        ("value_error", "Wrong requested type float", "Wrong requested type", False, ValueError),
    ],
    ids=["other beginning", "one character more", "cut short", "other class"],
)
def test_an_unexpected_error_reaches_python_unchanged(raised, message, expected, whole, error_class):
    with pytest.raises(error_class) as caught:
        suite_probe.expect_type_error(raised, message, expected, whole)
    assert type(caught.value) is error_class
    assert str(caught.value) == message


@pytest.mark.parametrize("whole", [False, True])
def test_a_provoked_call_that_does_not_fail_fails_the_test(whole):
    with pytest.raises(RuntimeError) as raised:
        suite_probe.expect_type_error("", "", "Wrong requested type", whole)
    assert str(raised.value) == "should have raised an error"


def test_size_pattern_prints_the_refusal(capfd):
    suite_probe.expect_size_check_to_accept_then_refuse(FOUR, [1.0, 2.0, 3.0, 4.0], [1.0, 2.0, 3.0])
    assert capfd.readouterr().out == "Test passed: Caught expected error: Array size (4) was not equal to 3\n"


def test_size_pattern_fails_when_the_refusal_does_not_come(capfd):
    with pytest.raises(RuntimeError) as raised:
        suite_probe.expect_size_check_to_accept_then_refuse(FOUR, [1.0, 2.0, 3.0, 4.0], [5.0, 6.0, 7.0, 8.0])
    assert str(raised.value) == "should have raised an error"
    assert capfd.readouterr().out == ""


def test_size_pattern_lets_a_failing_first_check_through(capfd):
    with pytest.raises(ValueError) as raised:
        suite_probe.expect_size_check_to_accept_then_refuse(FOUR, [1.0, 2.0, 3.0], [1.0, 2.0, 3.0])
    assert str(raised.value) == "Array size (4) was not equal to 3"
    assert capfd.readouterr().out == ""
