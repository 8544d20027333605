"""What the binding module gives Python of the library's arrays and node data: byte strides
signed as NumPy shows them, and a node's data as None, one text, or the NumPy array itself."""

import numpy as np
import pytest

from core_bindings import Array, Node

GRID = np.arange(12, dtype=np.int32).reshape(3, 4)


@pytest.mark.parametrize(
    "array",
    [
        GRID,
        GRID.T,
        GRID[::-1],
        GRID[::-2, ::-3],
        np.arange(5.0)[::-1],
        np.broadcast_to(np.int16(7), (2, 3)),
        np.zeros((2, 0, 3)),
    ],
    ids=["C order", "F order", "rows reversed", "both reversed and strided", "reversed vector", "broadcast", "empty"],
)
def test_strides_are_the_signed_byte_strides_that_numpy_shows(array):
    assert Array(array).strides() == list(array.strides)


def node_holding(array):
    node = Node("a")
    node.setData(Array(array))
    return node


TEXTS = [
    np.array([b"ab", b"cde"]),
    np.array([["\u03c1", "\u03c9"], ["a", "bc"]]),
    np.array(["only"] * 3)[::2],
]


@pytest.mark.parametrize("texts", TEXTS, ids=["bytes", "unicode 2 x 2", "strided"])
def test_the_data_of_several_texts_is_the_numpy_array_that_holds_them(texts):
    assert node_holding(texts).data() is texts


@pytest.mark.parametrize(
    ("array", "data"),
    [
        (np.array([b"toto"]), "toto"),
        (np.array("\u03c1\u03c9"), "\u03c1\u03c9"),
        (np.array([[b"ab"]]), "ab"),
        # Without elements a text array holds no text.
        (np.array([], dtype="S3"), None),
    ],
    ids=["bytes", "unicode scalar", "one of two dimensions", "empty"],
)
def test_the_data_of_one_text_is_the_text(array, data):
    assert node_holding(array).data() == data


def test_the_data_of_numbers_is_the_numpy_array_and_of_a_new_node_none():
    numbers = np.arange(3.0)
    assert node_holding(numbers).data() is numbers
    assert Node("a").data() is None
