"""The copy checks of the NumPy indexing experiment (learn_pybind11 slicingReferences), run on
arrays made in Python: writing into the array made from element 0, and assigning to a named
item accessor of element 0, must leave element 0 as it is; an array whose item lookup breaks
either promise fails with that check's message, in the order of the checks."""

import numpy as np
import pytest

import suite_probe


class SharedItems(np.ndarray):
    """Element lookups give 0-d views of the array's own memory: an item that is an array
    already is taken as it is, without a copy."""

    def __getitem__(self, key):
        if isinstance(key, tuple) and len(key) == 1 and isinstance(key[0], int):
            return self.view(np.ndarray)[key[0] : key[0] + 1].reshape(())
        return super().__getitem__(key)


class LookupWritesSeven(np.ndarray):
    """Every item lookup first writes 7 into element 0, as a named accessor's lookup then does."""

    def __getitem__(self, key):
        self.view(np.ndarray)[0] = 7
        return super().__getitem__(key)


class ByteItems(np.ndarray):
    """Element lookups give int8 values, narrower than the int the check writes."""

    def __getitem__(self, key):
        return np.int8(super().__getitem__(key))


def one_two_three(kind=np.ndarray):
    return np.array([1, 2, 3], dtype=np.int32).view(kind)


def test_plain_indexing_copies_and_leaves_the_array_as_it_was():
    array = one_two_three()
    suite_probe.indexing_copies_element_zero(array)
    assert array.tolist() == [1, 2, 3]


@pytest.mark.parametrize(
    ("kind", "message"),
    [
        (SharedItems, "unexpectedly did not make copy using py::array"),
        (LookupWritesSeven, "unexpectedly did not make copy using accessor"),
        (ByteItems, "element 0 should have come back as an int32 value"),
    ],
    ids=["shared items", "lookup writes 7", "int8 items"],
)
def test_an_item_lookup_that_does_not_copy_fails_with_its_check(kind, message):
    with pytest.raises(ValueError) as raised:
        suite_probe.indexing_copies_element_zero(one_two_three(kind))
    assert str(raised.value) == message


@pytest.mark.parametrize(
    ("array", "error"),
    [
        (np.array([1.0, 2.0, 3.0]), TypeError),
        (np.ones((2, 2), dtype=np.int32), ValueError),
        (np.array([], dtype=np.int32), ValueError),
        (np.frombuffer(np.array([1, 2, 3], dtype=np.int32).tobytes(), dtype=np.int32), ValueError),
    ],
    ids=["float64", "two dimensions", "empty", "read-only"],
)
def test_arrays_the_checks_cannot_write_into_are_refused(array, error):
    with pytest.raises(error):
        suite_probe.indexing_copies_element_zero(array)
