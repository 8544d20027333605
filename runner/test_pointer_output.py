"""What the data pointer tests write to the process's standard output: the read-only family
prints its two zeros through std::cout, one a line; the writing families print nothing."""

import pytest

import tests
from expected_surface import TYPE_SUFFIXES

# One-byte integers go to the stream as characters: the zero byte itself, not the digit.
CHARACTER_TYPES = {"int8", "uint8"}


@pytest.mark.parametrize("suffix", TYPE_SUFFIXES["AllTypes"])
def test_read_only_pointer_prints_both_elements_one_a_line(suffix, capfd):
    getattr(tests.array, f"getPointerOfReadOnlyDataFast_{suffix}")()
    zero = "\0" if suffix in CHARACTER_TYPES else "0"
    assert capfd.readouterr().out == f"{zero}\n{zero}\n"


@pytest.mark.parametrize("family", ["getPointerOfDataSafely", "getPointerOfModifiableDataFast"])
@pytest.mark.parametrize("suffix", TYPE_SUFFIXES["AllTypes"])
def test_writing_pointer_tests_print_nothing(family, suffix, capfd):
    getattr(tests.array, f"{family}_{suffix}")()
    assert capfd.readouterr() == ("", "")
