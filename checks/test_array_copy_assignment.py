"""The inline parts of Array that the tests compile themselves: the copy assignment and
pyArray(), observed through the reference counts and identity of the NumPy arrays."""

import sys

import numpy as np
import pytest


import suite_probe


def test_assigning_an_array_to_itself_keeps_the_reference_count():
    wrapped = np.arange(4)
    before, after = suite_probe.assign_array_to_itself(wrapped)
    assert before == after


@pytest.mark.parametrize(
    ("target", "source"),
    [
        (np.arange(6, dtype=np.int32).reshape(2, 3), np.zeros(4, dtype=np.float32)),
        (np.zeros(3), np.ones((2, 2, 2), dtype=np.uint8, order="F")),
        (np.arange(9.0).reshape(3, 3), np.arange(9.0).reshape(3, 3)[1:, ::2]),
    ],
    ids=["2-D onto 1-D", "1-D onto 3-D Fortran", "view of 3x3"],
)
def test_assignment_takes_the_sources_layout_and_outlives_the_source(target, source):
    target_count, source_count = sys.getrefcount(target), sys.getrefcount(source)
    report = suite_probe.assign_array(target, source)
    assert report["array"] is source
    assert (report["dimensions"], report["size"]) == (source.ndim, source.size)
    assert report["shape"] == list(source.shape)
    assert report["strides"] == list(source.strides)
    del report
    # Both Arrays are gone: the target's former array was released on assignment, the
    # source's reference with the last Array that held it.
    assert (sys.getrefcount(target), sys.getrefcount(source)) == (target_count, source_count)


def test_pyarray_is_the_wrapped_object_and_holds_one_more_reference():
    wrapped = np.arange(3)
    held_by_array, with_handle, same_object = suite_probe.reference_counts_around_pyarray(wrapped)
    assert same_object
    assert with_handle == held_by_array + 1
