"""The conversion tests of array.factory: what they print (the converted array, and the
pointer line of the three-dimensional std::array tests), and the std::vector conversions
run on sources of other shapes."""

import functools

import numpy as np
import pytest

import core_bindings
import suite_probe
import tests
from expected_surface import TYPE_SUFFIXES
from suite_expectations import EXPECTED_ERRORS

NUMPY_TYPES = dict(
    zip(
        TYPE_SUFFIXES["AllTypes"],
        (np.bool_, np.float32, np.float64, np.int8, np.int16, np.int32, np.int64, np.uint8, np.uint16, np.uint32, np.uint64),
    )
)

# The sources' values, before the test writes 1 into the first element.
SOURCE_VALUES = {
    1: [0, 1],
    2: [[0, 1, 0], [1, 0, 1]],
    3: [[[0, 1, 1, 1], [1, 1, 1, 1], [0, 0, 0, 1]], [[1, 0, 0, 1], [0, 1, 0, 1], [1, 0, 1, 0]]],
}
PRINTING_FAMILIES = {
    # family: dimensions of its source
    "from_carray_toArray2D": 2,
    "from_carray_toArray3D": 3,
    "from_stdarray_toArray1D": 1,
    "from_stdarray_toArray2D": 2,
    "from_stdarray_toArray3D": 3,
    "from_vector_toArray1D": 1,
    "from_vector_toArray2D": 2,
    "from_vector_toArray3D": 3,
}


def _conversion(family, suffix, copy):
    return getattr(tests.array.factory, f"{family}_{suffix}"), copy


def _is_refused(family, suffix, copy):
    return f"array.factory {family}_{suffix} copy={copy}" in EXPECTED_ERRORS


PRINTING_CASES = [
    pytest.param(family, suffix, copy, id=f"{family}_{suffix} copy={copy}")
    for family in PRINTING_FAMILIES
    for suffix in TYPE_SUFFIXES["AllTypes"]
    for copy in (True, False)
    if not _is_refused(family, suffix, copy)
]


@pytest.mark.parametrize(("family", "suffix", "copy"), PRINTING_CASES)
def test_the_array_is_printed_once_showing_the_write_into_the_source_only_when_shared(capfd, family, suffix, copy):
    dimensions = PRINTING_FAMILIES[family]
    function, flag = _conversion(family, suffix, copy)
    function(flag)
    # A std::vector<bool> is copied into unsigned bytes.
    element_type = np.uint8 if (family, suffix) == ("from_vector_toArray1D", "bool") else NUMPY_TYPES[suffix]
    expected = np.array(SOURCE_VALUES[dimensions], dtype=element_type)
    if not copy:
        expected.flat[0] = 1
    # The printed form is the binding module's, for an Array of the expected values.
    lines = str(core_bindings.Array(expected)) + "\n"
    if family == "from_stdarray_toArray3D":
        lines += f"ptr[0]: {int(expected.flat[0])}\n"
    assert capfd.readouterr().out == lines


@pytest.mark.parametrize("copy", [True, False])
@pytest.mark.parametrize("suffix", TYPE_SUFFIXES["AllTypes"])
def test_the_one_dimensional_c_array_tests_print_nothing(capfd, suffix, copy):
    getattr(tests.array.factory, f"from_carray_toArray1D_{suffix}")(copy)
    assert capfd.readouterr().out == ""


REFUSALS = [key.split(" ")[1] for key in EXPECTED_ERRORS if key.startswith("array.factory ")]


@pytest.mark.parametrize("name", REFUSALS)
def test_a_refused_sharing_prints_nothing(capfd, name):
    with pytest.raises(AttributeError):
        getattr(tests.array.factory, name)(False)
    assert capfd.readouterr().out == ""


@pytest.mark.parametrize(
    ("dimensions", "type_name", "values", "dtype_num"),
    [
        (1, "bool", [0, 1], 2),
        (2, "bool", [[False, True, False], [True, False, True]], 0),
        (3, "bool", [[[True, False]], [[False, True]]], 0),
        (2, "int32", [[0, 1, 0], [1, 0, 1]], 5),
        (3, "double", SOURCE_VALUES[3], 12),
        # The smallest shapes keep every axis, of extent 1.
        (1, "int32", [7], 5),
        (1, "bool", [1], 2),
        (2, "int32", [[0, 1, 0]], 5),
        (2, "int32", [[0], [1]], 5),
        (2, "int32", [[7]], 5),
        (3, "int32", [[[0, 1], [1, 0]]], 5),
        (3, "int32", [[[0], [1]], [[1], [0]]], 5),
        (3, "int32", [[[7]]], 5),
    ],
    ids=["bool 1-D as bytes", "bool 2-D", "bool 3-D", "int32 2-D", "double 3-D", "one element", "bool one element as a byte",
         "one row", "one column", "one element in 2-D", "one plane", "one column in 3-D", "one element in 3-D"],
)
def test_a_vector_copy_holds_the_values_in_row_major_order_with_the_element_type(dimensions, type_name, values, dtype_num):
    convert = getattr(suite_probe, f"vector{dimensions}d_to_array")
    report = convert(type_name, values, copy=True)
    assert report["dtype_num"] == dtype_num
    assert report["values"] == values
    assert report["shape"] == list(np.shape(values))


@pytest.mark.parametrize(
    ("dimensions", "values", "shape"),
    [(1, [], [0]), (2, [], [0, 0]), (2, [[]], [1, 0]), (3, [], [0, 0, 0]), (3, [[]], [1, 0, 0]), (3, [[[]]], [1, 1, 0])],
)
def test_a_vector_without_elements_is_copied_into_an_empty_array(dimensions, values, shape):
    convert = getattr(suite_probe, f"vector{dimensions}d_to_array")
    assert convert("int32", values, copy=True)["shape"] == shape


@pytest.mark.parametrize(
    ("dimensions", "values", "message"),
    [
        (2, [[0, 1, 0], [1, 0]], "std::vector<std::vector>: row 1 holds 2 elements, the first row 3"),
        (2, [[0, 1], [1, 0, 1]], "std::vector<std::vector>: row 1 holds 3 elements, the first row 2"),
        (2, [[], [1]], "std::vector<std::vector>: row 1 holds 1 elements, the first row 0"),
        (3, [[[0, 1]], [[0, 1], [1, 0]]], "std::vector<std::vector<std::vector>>: plane 1 holds 2 rows, the first plane 1"),
        (3, [[[0, 1], [1, 0]], [[0]]], "std::vector<std::vector<std::vector>>: plane 1 holds 1 rows, the first plane 2"),
        (3, [[[0, 1], [1]], [[0, 1], [1, 0]]], "std::vector<std::vector<std::vector>>: row 1 of plane 0 holds 1 elements, the first row 2"),
        (3, [[[0, 1]], [[0, 1, 1]]], "std::vector<std::vector<std::vector>>: row 0 of plane 1 holds 3 elements, the first row 2"),
    ],
)
def test_a_ragged_vector_is_refused_before_anything_is_copied(dimensions, values, message):
    convert = getattr(suite_probe, f"vector{dimensions}d_to_array")
    with pytest.raises(ValueError) as raised:
        convert("int32", values, copy=True)
    assert str(raised.value) == "cannot copy a ragged " + message


SHARED = "expected shared data, hence modification of both carray and array"
COPY_SEES_WRITE = "did not expected modification of array"


def _written_after(convert, source, marker):
    """The array that `convert` makes of `source`, once `marker` is written into the source's
    first element, as the conversion tests write 1 after converting."""
    converted = convert(source)
    source.flat[0] = marker
    return converted


def _shared(source):
    return source


def _copied(source):
    return source.copy()


# The marker, 9, is nowhere in the sources but where the write puts it, so that only the
# first element of an array over the source can show it.
SHARING_CASES = [
    ("int32", [3, 4, 5], _shared, False, None),
    ("int32", [3, 4, 5], _copied, True, None),
    ("int32", [3, 4, 5], _copied, False, SHARED),
    ("int32", [3, 4, 5], _shared, True, COPY_SEES_WRITE),
    ("uint64", [[3, 4], [5, 6]], _copied, False, SHARED),
    ("double", [[[3.5, 4]], [[5, 6]]], _shared, True, COPY_SEES_WRITE),
    ("bool", [False, False], _copied, False, SHARED),
    ("bool", [False, False], _shared, False, None),
]


@pytest.mark.parametrize(
    ("type_name", "values", "convert", "copy", "message"),
    SHARING_CASES,
    ids=[f"{t} {c.__name__[1:]} copy={f}" for t, _, c, f, _ in SHARING_CASES],
)
def test_the_sharing_check_reads_the_write_from_the_first_element(type_name, values, convert, copy, message):
    source = np.array(values, NUMPY_TYPES[type_name])
    array = _written_after(convert, source, True if type_name == "bool" else 9)
    check = functools.partial(suite_probe.sharing_check, type_name, array, source.size, source.flat[0].item(), copy)
    if message is None:
        check()
    else:
        with pytest.raises(ValueError) as raised:
            check()
        assert str(raised.value) == message


def test_a_copy_within_the_epsilon_of_the_written_value_counts_as_seeing_it():
    copied = np.array([0.5 + 2**-24, 1], np.float32)
    with pytest.raises(ValueError, match=f"^{COPY_SEES_WRITE}$"):
        suite_probe.sharing_check("float", copied, 2, 0.5, True)


@pytest.mark.parametrize(
    ("type_name", "array", "message"),
    [
        ("int32", np.zeros(0, np.int32), "wrong array size"),
        ("int32", np.zeros(3, np.int32), "wrong array size"),
        # Four-byte elements are not read from two bytes.
        ("int32", np.zeros(2, np.int8), "elements of int32 read from the data pointer would leave the array's memory"),
        # A byte of 2 is no bool.
        ("bool", np.array([2, 1], np.uint8), "elements hold bytes that are no bool values"),
    ],
    ids=["empty", "longer", "narrower elements", "no bool"],
)
def test_the_sharing_check_reads_nothing_of_an_array_of_another_count_or_unreadable(type_name, array, message):
    with pytest.raises(ValueError) as raised:
        suite_probe.sharing_check(type_name, array, 2, 1, False)
    assert str(raised.value) == message


# The first element is read in the requested type, whatever the array's own.
@pytest.mark.parametrize(
    ("type_name", "array"),
    [("int32", np.array([1, 0], np.uint32)), ("bool", np.array([1, 0], np.uint8)), ("int8", np.array([1, 0], np.bool_))],
    ids=["uint32 as int32", "uint8 as bool", "bool as int8"],
)
def test_the_sharing_check_reads_a_first_element_of_another_type_of_its_size(type_name, array):
    suite_probe.sharing_check(type_name, array, 2, 1, False)
