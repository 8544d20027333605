"""The library's access to an array's elements (flat indices, element views, getItemAtIndex,
getPointerOfDataSafely and the two unchecked accessors), applied to NumPy arrays made here:
every index bound holds at its edge, a writable reference or pointer is handed out only into
writable memory, and no typed access is given to elements that are not aligned for their
type."""

import functools

import numpy as np
import pytest

import suite_probe
from child_process import in_child_process
from odd_arrays import read_only, unaligned

WRITABLE_ACCESSORS = ["getItemAtIndex", "getPointerOfDataSafely", "getAccessorOfModifiableData"]
ACCESSORS = WRITABLE_ACCESSORS + ["getAccessorOfReadOnlyData"]


READ_ONLY_ARRAYS = {
    "flag cleared": lambda: read_only(np.arange(3, dtype=np.int32)),
    "read-only view of a writable array": lambda: read_only(np.arange(3, dtype=np.int32)[:]),
    # Python's bytes are immutable, and may be shared by other objects.
    "frombuffer over bytes": lambda: np.frombuffer(bytes(np.arange(3, dtype=np.int32)), dtype=np.int32),
}


# One child process an accessor, which goes through every read-only array, to write and to read.
@pytest.mark.parametrize("accessor", WRITABLE_ACCESSORS)
@in_child_process()
def test_a_writable_accessor_of_a_read_only_array_is_refused(accessor):
    for name, make in READ_ONLY_ARRAYS.items():
        for value in (7, None):
            array = make()
            with pytest.raises(ValueError) as raised:
                suite_probe.element_through(accessor, "int32", array, value)
            assert str(raised.value) == "array is not writeable", (name, value)
            assert array.tolist() == [0, 1, 2], (name, value)


@pytest.mark.parametrize("make", READ_ONLY_ARRAYS.values(), ids=READ_ONLY_ARRAYS.keys())
def test_the_read_only_accessor_reads_a_read_only_array(make):
    assert suite_probe.element_through("getAccessorOfReadOnlyData", "int32", make()) == 0


@pytest.mark.parametrize("index", [0, 2])
@pytest.mark.parametrize("accessor", WRITABLE_ACCESSORS)
def test_a_write_through_a_writable_accessor_reaches_the_numpy_array(accessor, index):
    array = np.arange(3, dtype=np.int16)
    assert suite_probe.element_through(accessor, "int16", array, -5, index) == -5
    assert array.tolist() == [-5 if at == index else at for at in range(3)]


# In this Fortran-order block the element at memory position i holds i, where row-major order
# reads 0 3 1 4 2 5: references and views go by memory position.
@pytest.mark.parametrize("index", range(6))
def test_an_element_reference_and_an_element_view_are_at_their_memory_position(index):
    array = np.arange(6, dtype=np.int32).reshape((2, 3), order="F")
    assert suite_probe.element_through("getItemAtIndex", "int32", array, index=index) == index
    view = suite_probe.element_view(array, index)
    assert view.tolist() == [index]
    view[0] = -1
    assert array.ravel(order="F").tolist() == [-1 if at == index else at for at in range(6)]


def _flat_index(array, index):
    return suite_probe.flat_index(array, list(index))


def _element_view(array, index):
    return suite_probe.element_view(array, index).item()


def _item_at_index(array, index):
    return suite_probe.element_through("getItemAtIndex", "int32", array, index=index)


INDEXED_ACCESS = {"getFlatIndex": _flat_index, "operator[]": _element_view, "getItemAtIndex": _item_at_index}

# int32 elements, so that byte strides differ from element counts; in the 2 x 3 block the
# element at memory position i holds i.
BOUNDED_ARRAYS = {
    "2x3x4 F": lambda: np.empty((2, 3, 4), dtype=np.int32, order="F"),
    "2x3 F": lambda: np.arange(6, dtype=np.int32).reshape((2, 3), order="F"),
    "2x0": lambda: np.empty((2, 0), dtype=np.int32),
    "0-d": lambda: np.array(7, dtype=np.int32),
    "no elements": lambda: np.empty(0, dtype=np.int32),
    "None": lambda: None,
}

# (array, index, flat index or refusal) of getFlatIndex: per axis its last index and the next,
# one entry fewer and one more than the dimensions.
FLAT_INDEX_BOUNDS = [
    ("2x3x4 F", (1, 0, 0), 1),
    ("2x3x4 F", (2, 0, 0), IndexError("getFlatIndex: index 2 is out of range for axis 0 of extent 2")),
    ("2x3x4 F", (0, 2, 0), 4),
    ("2x3x4 F", (0, 3, 0), IndexError("getFlatIndex: index 3 is out of range for axis 1 of extent 3")),
    ("2x3x4 F", (0, 0, 3), 18),
    ("2x3x4 F", (0, 0, 4), IndexError("getFlatIndex: index 4 is out of range for axis 2 of extent 4")),
    ("2x3x4 F", (1, 2, 3), 23),
    ("2x3x4 F", (1, 2), ValueError("getFlatIndex: an index of 2 entries for an array of 3 dimensions")),
    ("2x3x4 F", (1, 2, 3, 0), ValueError("getFlatIndex: an index of 4 entries for an array of 3 dimensions")),
    ("2x0", (1, 0), IndexError("getFlatIndex: index 0 is out of range for axis 1 of extent 0")),
    ("0-d", (), 0),
    ("0-d", (0,), ValueError("getFlatIndex: an index of 1 entries for an array of 0 dimensions")),
    ("None", (), ValueError("getFlatIndex: the array is None")),
]

# (array, memory position, element or cause of the IndexError) of operator[] and getItemAtIndex,
# whose messages begin with their names.
ELEMENT_BOUNDS = [
    ("2x3 F", 5, 5),
    ("2x3 F", 6, "index 6 is out of range for an array of 6 elements"),
    ("2x3 F", 2**64 - 1, "index 18446744073709551615 is out of range for an array of 6 elements"),
    ("0-d", 0, 7),
    ("0-d", 1, "index 1 is out of range for an array of 1 elements"),
    ("no elements", 0, "index 0 is out of range for an array of 0 elements"),
]


def _bound_case(access, array, index, expected):
    refused = isinstance(expected, Exception)
    return pytest.param(access, array, index, expected,
                        id=f"{access} {array} {index} {'refused' if refused else 'taken'}")


INDEX_BOUNDS = [_bound_case("getFlatIndex", *row) for row in FLAT_INDEX_BOUNDS] + [
    _bound_case(access, array, index, IndexError(f"{access}: {expected}") if isinstance(expected, str) else expected)
    for access in ("operator[]", "getItemAtIndex")
    for array, index, expected in ELEMENT_BOUNDS
]


# An index taken past its bound would read outside the array: one child process a case.
@pytest.mark.parametrize(("access", "array", "index", "expected"), INDEX_BOUNDS)
@in_child_process()
def test_each_index_bound_takes_its_last_index_and_refuses_the_next(access, array, index, expected):
    call = functools.partial(INDEXED_ACCESS[access], BOUNDED_ARRAYS[array](), index)
    if not isinstance(expected, Exception):
        assert call() == expected
        return
    with pytest.raises(Exception) as raised:
        call()
    assert (type(raised.value), str(raised.value)) == (type(expected), str(expected))


@pytest.mark.parametrize("access", ["operator[]", "getItemAtIndex"])
def test_an_element_of_a_non_contiguous_array_has_no_memory_position(access):
    array = np.arange(6, dtype=np.int32)[::2]
    with pytest.raises(ValueError) as raised:
        INDEXED_ACCESS[access](array, 0)
    assert str(raised.value) == f"{access}: the elements of a non-contiguous array have no memory position"


NUMERIC_TYPES = {"float": np.float32, "double": np.float64, "int8": np.int8, "int16": np.int16, "int32": np.int32,
                 "int64": np.int64, "uint8": np.uint8, "uint16": np.uint16, "uint32": np.uint32, "uint64": np.uint64}


# A reference or pointer of T to such an element is undefined to use; one-byte types are
# aligned at every byte. One child process an accessor, which goes through every type.
@pytest.mark.parametrize("accessor", ACCESSORS)
@in_child_process()
def test_typed_access_to_unaligned_elements_is_refused(accessor):
    for type_name, dtype in NUMERIC_TYPES.items():
        array = unaligned([3, 4], dtype)
        if array.dtype.itemsize == 1:
            assert suite_probe.element_through(accessor, type_name, array) == 3
            continue
        with pytest.raises(ValueError) as raised:
            suite_probe.element_through(accessor, type_name, array)
        assert str(raised.value) == f"{accessor}: the elements are not aligned for {type_name}"


# Aligned data, but a stride that is not a multiple of the alignment.
@pytest.mark.parametrize("accessor", ["getAccessorOfReadOnlyData", "getAccessorOfModifiableData"])
@in_child_process()
def test_typed_access_through_an_unaligned_stride_is_refused(accessor):
    array = np.lib.stride_tricks.as_strided(np.zeros(4, np.int32), (2,), (6,))
    with pytest.raises(ValueError) as raised:
        suite_probe.element_through(accessor, "int32", array)
    assert str(raised.value) == f"{accessor}: the elements are not aligned for int32"
