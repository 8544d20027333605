"""The range tests of array.factory: the lines that the step tests write, and the checks of the
step and count tests run on ranges of other contents."""

import functools

import numpy as np
import pytest

import suite_probe
import tests
from child_process import in_child_process
from expected_surface import TYPE_SUFFIXES
from odd_arrays import unaligned

FLOATING_POINT_TYPES = {"float": np.float32, "double": np.float64}
STEP_VALUES = {"positive": [0, 2, 4, 6, 8], "negative": [10, 8, 6, 4, 2]}


def _lines(values, suffix):
    # Elements of the one-byte types are written as characters: one byte of their value.
    if suffix in ("int8", "uint8"):
        return b"".join(bytes([value]) + b"\n" for value in values)
    return b"".join(b"%d\n" % value for value in values)


def passes_or_refuses(check, prefix, message):
    """Runs the check: it passes where `message` is None, else refuses with prefix + message."""
    if message is None:
        check()
        return
    with pytest.raises(ValueError) as raised:
        check()
    assert str(raised.value) == prefix + message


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


BEYOND_MEMORY = "elements of {} read from the data pointer would leave the array's memory"


# The elements are read one at a time from the data pointer, in the requested type, whatever
# the array's own element type and layout, each one written before it is compared.
@pytest.mark.parametrize(
    ("test", "type_name", "make", "written", "message"),
    [
        # The same bytes are the same values.
        ("positive", "int16", lambda: np.arange(0, 10, 2, dtype=np.uint16), [0, 2, 4, 6, 8], None),
        # Every other element of 0, 2, ... 18: the elements from the first hold 0, 2, 4, 6, 8.
        ("positive", "int32", lambda: np.arange(0, 20, 2, dtype=np.int32)[::2], [0, 2, 4, 6, 8], None),
        ("positive", "int32", lambda: np.arange(0, 10, 2, dtype=">i4"), [0, 2 << 24], "incorrect values for positive step"),
        # The first double, of the floats 0 and 2, lies within the 20 bytes; it decides.
        ("positive", "double", lambda: np.arange(0, 10, 2, dtype=np.float32), [2], "incorrect values for positive step"),
    ],
    ids=["uint16 as int16", "strided view", "foreign byte order", "float as double"],
)
def test_a_step_test_reads_its_elements_one_by_one_from_the_data_pointer(capfdbinary, test, type_name, make, written,
                                                                         message):
    check = functools.partial(suite_probe.step_range_check, f"uniformFromCount_{test}_step", type_name, make())
    passes_or_refuses(check, "uniformFromStep failed: ", message)
    assert capfdbinary.readouterr().out == _lines(written, type_name)


# Each element that would be read past the memory or misaligned is refused, after the elements
# before it were written.
@pytest.mark.parametrize(
    ("test", "type_name", "make", "written", "message"),
    [
        ("positive", "uint64", lambda: np.arange(0, 10, 2, dtype=np.uint8), [], BEYOND_MEMORY.format("uint64")),
        # Its first element is the last in memory.
        ("negative", "int64", lambda: np.arange(2, 11, 2, dtype=np.int64)[::-1], [10], BEYOND_MEMORY.format("int64")),
        # The first two of the five int32 lie within the 10 bytes.
        ("positive", "int32", lambda: np.array([0, 0, 2, 0, 4], np.int16), [0, 2], BEYOND_MEMORY.format("int32")),
        ("positive", "double", lambda: unaligned([0, 2, 4, 6, 8], np.float64), [], "elements are not aligned for double"),
    ],
    ids=["uint8 as uint64", "reversed view", "int16 as int32", "unaligned"],
)
@in_child_process()
def test_a_step_test_reads_no_element_that_would_leave_the_memory_or_be_misaligned(capfdbinary, test, type_name, make,
                                                                                 written, message):
    with pytest.raises(ValueError) as raised:
        suite_probe.step_range_check(f"uniformFromCount_{test}_step", type_name, make())
    assert str(raised.value) == "uniformFromStep failed: " + message
    assert capfdbinary.readouterr().out == _lines(written, type_name)


@pytest.mark.parametrize(
    ("type_name", "make", "message"),
    [
        ("double", lambda: (np.arange(10) * 0.5)[::2], None),
        # The first float is the lower half of the double 0, the second its upper half.
        ("float", lambda: np.arange(5) * 0.5, "incorrect value at index 1"),
        ("double", lambda: (np.arange(5) * 0.5)[::-1], BEYOND_MEMORY.format("double")),
        ("float", lambda: unaligned([0, 0.5, 1, 1.5, 2], np.float32), "elements are not aligned for float"),
    ],
    ids=["strided view", "double as float", "reversed view", "unaligned"],
)
@in_child_process()
def test_the_floating_point_test_reads_five_values_from_the_data_pointer(type_name, make, message):
    passes_or_refuses(functools.partial(suite_probe.half_steps_check, type_name, make()),
                      "uniformFromCount floating point: ", message)


@pytest.mark.parametrize(
    ("values", "message"),
    [
        ([0, 0.5, 1, 1.5], BEYOND_MEMORY),
        ([0, 0.5, 1, 1.5, 2, 2.5], None),
        ([0, 0.5, 1, 1.6, 2], "incorrect value at index 3"),
        ([np.nan, 0.5, 1, 1.5, 2], "incorrect value at index 0"),
    ],
)
@pytest.mark.parametrize("type_name", FLOATING_POINT_TYPES)
def test_the_floating_point_test_reads_its_five_values_whatever_the_count(type_name, values, message):
    check = functools.partial(
        suite_probe.half_steps_check, type_name, np.array(values, dtype=FLOATING_POINT_TYPES[type_name])
    )
    passes_or_refuses(check, "uniformFromCount floating point: ", message and message.format(type_name))


INTEGER_TYPES = {"int8": np.int8, "int16": np.int16, "int32": np.int32, "int64": np.int64, "uint8": np.uint8,
                 "uint16": np.uint16, "uint32": np.uint32, "uint64": np.uint64}


@pytest.mark.parametrize(
    ("type_name", "start", "stop", "step", "values"),
    [
        ("double", 0.3, 0.9, 0.2, [0.3, 0.5, 0.7]),
        ("double", 0.1, 0.4, 0.1, [0.1, 0.2, 0.30000000000000004]),
        ("double", 0.9, 0.3, -0.2, [0.9, 0.7, 0.5]),
        ("double", 1.0, 1.0, 0.5, []),
        ("double", 0.0, 1e-300, 1e300, [0.0]),
        # The double before 1 is a float 1.
        ("float", 1 - 2**-30, 1.0, 1.0, []),
        # Conversion to an integer truncates towards zero, here up to the stop.
        ("int32", -3.5, -3.0, 1.0, []),
        ("int32", 0.5, 3.0, 1.0, [0, 1, 2]),
        ("uint8", 10.0, 0.0, -2.0, [10, 8, 6, 4, 2]),
        ("int64", 2.0**63 - 4096, 2.0**63, 2048.0, [2**63 - 4096, 2**63 - 2048]),
        ("int64", -(2.0**63), -(2.0**63) + 4096, 2048.0, [-(2**63), -(2**63) + 2048]),
        ("uint64", 2.0**64 - 4096, 2.0**64, 2048.0, [2**64 - 4096, 2**64 - 2048]),
    ],
)
def test_a_range_by_step_stops_before_its_stop(type_name, start, stop, step, values):
    assert suite_probe.uniform_from_step(type_name, start, stop, step).tolist() == values


@pytest.mark.parametrize("type_name", ["int8", "int16", "int32", "uint8", "uint16", "uint32"])
def test_a_range_ends_exactly_at_the_largest_value_of_its_type(type_name):
    largest = int(np.iinfo(INTEGER_TYPES[type_name]).max)
    expected = [largest - 2, largest - 1, largest]
    assert suite_probe.uniform_from_step(type_name, largest - 2, largest + 1, 1).tolist() == expected
    assert suite_probe.uniform_from_count(type_name, largest - 2, largest, 3, True).tolist() == expected


@pytest.mark.parametrize("type_name", FLOATING_POINT_TYPES)
def test_a_range_by_count_ends_exactly_at_the_largest_floating_point_value(type_name):
    largest = float(np.finfo(FLOATING_POINT_TYPES[type_name]).max)
    assert suite_probe.uniform_from_count(type_name, 0.0, largest, 2, True).tolist() == [0.0, largest]


@pytest.mark.parametrize(
    ("start", "stop", "count", "endpoint", "values"),
    [
        (0.0, 1.0, 4, False, [0.0, 0.25, 0.5, 0.75]),
        (0.5, 2.0, 1, False, [0.5]),
        (0.5, 2.0, 1, True, [0.5]),
        (0.5, 2.0, 0, True, []),
        # One value has no step, so a stop that start cannot reach by one is no matter.
        (-1e308, 1e308, 1, True, [-1e308]),
        # The last value is the stop itself: 1 + (1e-17 - 1) would be 0.
        (1.0, 1e-17, 2, True, [1.0, 1e-17]),
    ],
)
def test_a_range_by_count_begins_at_its_start_and_with_its_endpoint_ends_at_its_stop(start, stop, count, endpoint, values):
    assert suite_probe.uniform_from_count("double", start, stop, count, endpoint).tolist() == values


def _held(type_name, value):
    return float(np.float32(value)) if type_name == "float" else value


# Every tenth from -2 to 2 as start and stop, steps of one to fifteen tenths towards the stop.
@pytest.mark.parametrize("type_name", FLOATING_POINT_TYPES)
def test_every_value_of_a_range_of_tenths_lies_strictly_before_its_stop(type_name):
    tenths = [i / 10 for i in range(-20, 21)]
    for start in tenths:
        for stop in tenths:
            for step in (i / 10 if stop >= start else -i / 10 for i in range(1, 16)):
                before = (lambda x: x < stop) if step > 0 else (lambda x: x > stop)  # noqa: E731
                candidates = (start + i * step for i in range(int(np.ceil((stop - start) / step))))
                expected = [_held(type_name, x) for x in candidates if before(x) and before(_held(type_name, x))]
                values = suite_probe.uniform_from_step(type_name, start, stop, step).astype(np.float64).tolist()
                assert values == expected, (start, stop, step)
                assert all(before(value) for value in values), (start, stop, step)


RANGE_REFUSALS = [
    ("double", 0.0, 1e20, 1.0, "range from 0 to 1e+20 by 1 has more values than an array of double can hold"),
    ("double", 0.0, 2.0**62, 1.0, "range from 0 to 4611686018427387904 by 1 has more values than an array of double can hold"),
    ("double", 0.0, 1e300, 1e-300, "range from 0 to 1e+300 by 1e-300 has more values than an array of double can hold"),
    # stop - start overflows.
    ("int8", -1e308, 1e308, 1.0, "range from -1e+308 to 1e+308 by 1 has more values than an array of int8 can hold"),
    ("double", 0.0, 1.0, float("inf"), "range step must be finite"),
    ("double", float("nan"), 1.0, 1.0, "range start must be finite"),
    ("double", 0.0, 1.0, 0.0, "range step must not be zero"),
    # (stop - start) * step underflows to zero.
    ("double", 0.0, 1e-200, -1e-200, "range step -1e-200 leads away from stop 1e-200 when starting at 0"),
    ("uint64", 2.0**64, 2.0**65, 2.0**64, "range value 18446744073709551616 is out of range for uint64"),
    ("int64", 2.0**63, 2.0**64, 2.0**63, "range value 9223372036854775808 is out of range for int64"),
    ("int64", -(2.0**63) - 2048, 0.0, 2.0**62, "range value -9223372036854777856 is out of range for int64"),
    ("int32", 2.0**31 - 1, 2.0**31 + 1, 1.0, "range value 2147483648 is out of range for int32"),
    ("uint8", -1.0, 2.0, 1.0, "range value -1 is out of range for uint8"),
    ("uint8", 250.0, 257.0, 1.0, "range value 256 is out of range for uint8"),
    ("float", 0.0, 1e300, 1e299, "range value 1e+299 is out of range for float"),
]


@pytest.mark.parametrize(("type_name", "start", "stop", "step", "message"), RANGE_REFUSALS)
def test_a_range_by_step_that_no_array_can_hold_is_refused(type_name, start, stop, step, message):
    with pytest.raises(ValueError) as raised:
        suite_probe.uniform_from_step(type_name, start, stop, step)
    assert str(raised.value) == message


def test_a_range_by_step_of_as_many_values_as_the_bound_is_made_if_memory_allows():
    # 2^60 - 64 values below 2^60 (as doubles), within the bound of 2^60 - 1 doubles: NumPy is
    # asked for them, and refuses 8 EiB.
    with pytest.raises(MemoryError):
        suite_probe.uniform_from_step("double", 0.0, 2.0**60, 1.0)


@pytest.mark.parametrize(
    ("type_name", "start", "stop", "count", "message"),
    [
        ("int64", 0.0, 2.0**63, 2, "range value 9223372036854775808 is out of range for int64"),
        ("uint64", 0.0, 2.0**64, 3, "range value 18446744073709551616 is out of range for uint64"),
        ("double", -1e308, 1e308, 3, "range step between start and stop must be finite"),
        ("double", -1e308, 1e308, 2, "range step between start and stop must be finite"),
        # One value needs no stop, but a stop that is no number is refused all the same.
        ("double", 0.0, float("inf"), 1, "range stop must be finite"),
        ("double", float("nan"), 1.0, 1, "range start must be finite"),
        ("int8", 0.0, 1.0, 2**63, "a range of 9223372036854775808 values is too large for an array of int8"),
        ("double", 0.0, 1.0, 2**64 - 1, "a range of 18446744073709551615 values is too large for an array of double"),
        # 2^65 bytes: a signed size counts the bytes, not the values.
        ("double", 0.0, 1.0, 2**62, "a range of 4611686018427387904 values is too large for an array of double"),
    ],
)
def test_a_range_by_count_that_no_array_can_hold_is_refused(type_name, start, stop, count, message):
    with pytest.raises(ValueError) as raised:
        suite_probe.uniform_from_count(type_name, start, stop, count, True)
    assert str(raised.value) == message
