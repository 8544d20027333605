"""The range tests of array.factory: the lines that the step tests write, and the checks of the
step and count tests run on ranges of other contents."""

import numpy as np
import pytest

import suite_probe
import tests
from expected_surface import TYPE_SUFFIXES

FLOATING_POINT_TYPES = {"float": np.float32, "double": np.float64}
STEP_VALUES = {"positive": [0, 2, 4, 6, 8], "negative": [10, 8, 6, 4, 2]}


def _lines(values, suffix):
    # Elements of the one-byte types are written as characters: one byte of their value.
    if suffix in ("int8", "uint8"):
        return b"".join(bytes([value]) + b"\n" for value in values)
    return b"".join(b"%d\n" % value for value in values)


@pytest.mark.parametrize("direction", STEP_VALUES)
@pytest.mark.parametrize("suffix", TYPE_SUFFIXES["NumericTypes"])
def test_a_step_test_writes_every_element_on_a_line(capfdbinary, direction, suffix):
    getattr(tests.array.factory, f"uniformFromCount_{direction}_step_{suffix}")()
    assert capfdbinary.readouterr().out == _lines(STEP_VALUES[direction], suffix)


def test_the_negative_one_byte_tests_begin_with_two_line_feeds(capfdbinary):
    tests.array.factory.uniformFromCount_negative_step_uint8()
    assert capfdbinary.readouterr().out.startswith(b"\n\n\x08\n")


@pytest.mark.parametrize(
    ("test", "type_name", "values", "written", "message"),
    [
        ("positive", "int32", [0, 2, 5, 6, 8], [0, 2, 5], "incorrect values for positive step"),
        ("positive", "int32", [0, 2, 4, 6, 8, 10], [], "wrong size for positive step"),
        ("negative", "uint16", [10, 8, 6, 4], [], "wrong size for negative step"),
        ("negative", "int64", [9, 8, 6, 4, 2], [9], "incorrect values for negative step"),
    ],
)
def test_a_step_test_writes_the_elements_up_to_the_first_wrong_one(capfdbinary, test, type_name, values, written, message):
    with pytest.raises(ValueError) as raised:
        suite_probe.step_range_check(f"uniformFromCount_{test}_step", type_name, np.array(values, dtype=type_name))
    assert str(raised.value) == "uniformFromStep failed: " + message
    assert capfdbinary.readouterr().out == _lines(written, type_name)


def test_a_float_step_test_accepts_a_difference_below_the_epsilon():
    suite_probe.step_range_check("uniformFromCount_positive_step", "float", np.array([1e-7, 2, 4, 6, 8], np.float32))


@pytest.mark.parametrize(
    "last", [np.nextafter(np.float32(8), np.float32(9)), np.float32(np.nan)], ids=["next float above", "NaN"]
)
def test_a_float_step_test_refuses_a_difference_of_the_epsilon_or_more(last):
    values = np.array([0, 2, 4, 6, last], np.float32)
    with pytest.raises(ValueError, match="^uniformFromStep failed: incorrect values for positive step$"):
        suite_probe.step_range_check("uniformFromCount_positive_step", "float", values)


@pytest.mark.parametrize(
    ("values", "message"),
    [
        ([0, 0.5, 1, 1.5], "wrong size"),
        ([0, 0.5, 1, 1.5, 2, 2.5], "wrong size"),
        ([0, 0.5, 1, 1.6, 2], "incorrect value at index 3"),
        ([np.nan, 0.5, 1, 1.5, 2], "incorrect value at index 0"),
    ],
)
@pytest.mark.parametrize("type_name", FLOATING_POINT_TYPES)
def test_the_floating_point_test_checks_the_count_before_it_reads_five_values(type_name, values, message):
    with pytest.raises(ValueError) as raised:
        suite_probe.half_steps_check(type_name, np.array(values, dtype=FLOATING_POINT_TYPES[type_name]))
    assert str(raised.value) == "uniformFromCount floating point: " + message
