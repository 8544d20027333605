"""The library's typed accessors of an array's elements (getItemAtIndex, getPointerOfDataSafely
and the two unchecked accessors), applied to NumPy arrays made here: a writable reference or
pointer is handed out only into writable memory, and no typed access is given to elements
that are not aligned for their type."""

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


@pytest.mark.parametrize(
    ("array", "index", "error_class", "cause"),
    [
        (np.arange(6, dtype=np.int32).reshape((2, 3), order="F"), 6, IndexError,
         "index 6 is out of range for an array of 6 elements"),
        (np.arange(6, dtype=np.int32)[::2], 0, ValueError, "the elements of a non-contiguous array have no memory position"),
    ],
    ids=["past the end", "non-contiguous"],
)
@pytest.mark.parametrize("access", ["operator[]", "getItemAtIndex"])
def test_an_element_without_a_memory_position_is_refused(access, array, index, error_class, cause):
    with pytest.raises(error_class) as raised:
        if access == "operator[]":
            suite_probe.element_view(array, index)
        else:
            suite_probe.element_through(access, "int32", array, index=index)
    assert str(raised.value) == f"{access}: {cause}"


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
