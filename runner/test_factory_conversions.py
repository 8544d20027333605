"""The conversion tests of array.factory: what they print (the converted array, and the
pointer line of the three-dimensional std::array tests), and the std::vector conversions
run on sources of other shapes."""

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
    ],
    ids=["bool 1-D as bytes", "bool 2-D", "bool 3-D", "int32 2-D", "double 3-D"],
)
def test_a_vector_copy_holds_the_values_in_row_major_order_with_the_element_type(dimensions, type_name, values, dtype_num):
    convert = getattr(suite_probe, f"vector{dimensions}d_to_array")
    report = convert(type_name, values, copy=True)
    assert report["dtype_num"] == dtype_num
    assert report["values"] == values
    assert report["shape"] == list(np.shape(values))


@pytest.mark.parametrize(
    ("dimensions", "values", "shape"),
    [(2, [], [0, 0]), (2, [[]], [1, 0]), (3, [], [0, 0, 0]), (3, [[]], [1, 0, 0]), (3, [[[]]], [1, 1, 0])],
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
