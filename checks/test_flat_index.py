"""The flat-index probes of the flat index tests, run on 2 x 3 x 4 arrays made in Python: the
flat index counts elements, whatever their width, in the array's own memory order."""

import numpy as np
import pytest

import suite_probe


@pytest.mark.parametrize("dtype", [np.int8, np.int32, np.float64])
@pytest.mark.parametrize("order", ["C", "F"])
def test_flat_indices_follow_the_memory_order_in_elements(dtype, order):
    suite_probe.flat_indices_of_order(np.empty((2, 3, 4), dtype=dtype, order=order), order)


@pytest.mark.parametrize(
    ("layout", "probed", "message"),
    [
        ("C", "F", "Test failed for order F, expected 14  but got 6"),
        ("F", "C", "Test failed for order C, expected 6  but got 14"),
    ],
)
def test_the_third_probe_tells_the_orders_apart(layout, probed, message):
    with pytest.raises(ValueError) as raised:
        suite_probe.flat_indices_of_order(np.empty((2, 3, 4), dtype=np.int8, order=layout), probed)
    assert str(raised.value) == message
