"""Text arrays of the core library, made and read back through the binding module."""

import numpy as np
import pytest

from core_bindings import Array


@pytest.mark.parametrize(
    "text",
    ["test string", "rho omega", "ρω", "a\x00b", ""],
    ids=["ascii", "blank inside", "utf-8", "NUL inside", "empty"],
)
def test_text_is_extracted_byte_for_byte(text):
    array = Array(text)
    assert array.hasString() and array.size() == 1 and not array.isScalar()
    assert array.extractString() == text


def test_a_numeric_array_has_no_text_to_extract():
    with pytest.raises(TypeError, match="extractString: the array holds no text"):
        Array(np.arange(3)).extractString()
