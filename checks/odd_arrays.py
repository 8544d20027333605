"""NumPy arrays that the library must handle with care: elements misaligned for their type,
and arrays that may not be written."""

import numpy as np


def unaligned(values, dtype):
    """The values in an array that begins one byte into a buffer of its own."""
    dtype = np.dtype(dtype)
    view = np.zeros(len(values) * dtype.itemsize + 1, np.uint8)[1:].view(dtype)
    view[:] = values
    return view


def read_only(array):
    array.flags.writeable = False
    return array
