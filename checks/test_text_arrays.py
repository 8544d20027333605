"""Text arrays of the core library, made and read back through the binding module: arrays
of one text, of several texts (compared and printed element by element in row-major order),
and text arrays without elements, which hold no text and are never read."""

import numpy as np
import pytest

import suite_probe
from child_process import in_child_process
from core_bindings import Array

GREEK = "\u03c1\u03c9"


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


# NumPy pads text with NULs up to the width of its type; only that padding is dropped.
@pytest.mark.parametrize(
    ("array", "text"),
    [
        (np.array(["ab"], dtype="U8"), "ab"),
        (np.array([""], dtype="U4"), ""),
        (np.array([GREEK], dtype="U5"), GREEK),
        (np.array(GREEK), GREEK),
        (np.array([["a\x00b"]], dtype="U6"), "a\x00b"),
        (np.array(["\U0001f600x"]), "\U0001f600x"),
        # The first and last code points of each UTF-8 length, and those around the surrogates.
        (np.array(["\x7f\x80\u07ff\u0800\ud7ff\ue000\uffff\U00010000\U0010ffff"]),
         "\x7f\x80\u07ff\u0800\ud7ff\ue000\uffff\U00010000\U0010ffff"),
        (np.array([b"ab"], dtype="S8"), "ab"),
        (np.array([b""], dtype="S4"), ""),
    ],
    ids=["padded", "empty", "greek padded", "zero-dimensional", "NUL inside", "beyond the BMP", "edges of the forms",
         "bytes padded", "bytes empty"],
)
def test_text_is_extracted_from_numpy_text_arrays_without_the_padding(array, text):
    assert Array(array).extractString() == text
    assert Array(array).getPrintString() == text


@pytest.mark.parametrize(
    ("array", "error_class", "message"),
    [
        (np.array(["ab"], dtype=">U2"), TypeError, "^Unicode text in foreign byte order$"),
        (np.array([0x110000], dtype=np.uint32).view("U1"), ValueError,
         "^Unicode text holds U\\+110000, which is no character UTF-8 can encode$"),
        (np.array(["\ud800"]), ValueError, "^Unicode text holds U\\+D800, which is no character UTF-8 can encode$"),
        (np.array(["a\udfff"]), ValueError, "^Unicode text holds U\\+DFFF, which is no character UTF-8 can encode$"),
        (np.array([b"ab", b"cd"]), TypeError, "^extractString: the array holds 2 texts, not one$"),
    ],
    ids=["foreign byte order", "beyond U+10FFFF", "first surrogate", "last surrogate", "two texts"],
)
def test_text_that_cannot_be_extracted_is_refused(array, error_class, message):
    with pytest.raises(error_class, match=message):
        Array(array).extractString()


EMPTY_TEXT_ARRAYS = {
    "S64": lambda: np.zeros(0, "S64"),
    "U8": lambda: np.zeros(0, "U8"),
    "empty slice": lambda: np.array([b"hello", b"world"])[:0],
    "2x0": lambda: np.zeros((2, 0), "S3"),
    # Elements wider than the whole heap block behind an empty array.
    "S100000000": lambda: np.zeros(0, "S100000000"),
}


@pytest.mark.parametrize("make", EMPTY_TEXT_ARRAYS.values(), ids=EMPTY_TEXT_ARRAYS.keys())
@in_child_process()
def test_a_text_array_without_elements_holds_no_text_and_is_not_read(make):
    array = Array(make())
    assert (array.hasString(), array.isNone(), array.isScalar()) == (False, True, False)
    assert str(array) == "None"
    with pytest.raises(TypeError, match="^extractString: the array holds no text$"):
        array.extractString()
    for text in ("hello", ""):
        assert suite_probe.compare_with_text(make(), text) == (False, True)
        assert suite_probe.compare(make(), text) == (False, True)
    assert suite_probe.compare(make(), np.array([b"hello", b"world"])) == (False, True)
    # Two arrays without elements are both the None array.
    assert suite_probe.compare(make(), np.zeros(0, "S1")) == (True, False)


AB_CD = np.array([b"ab", b"cd"])


@pytest.mark.parametrize(
    ("a", "b", "equal"),
    [
        (AB_CD, np.array([b"ab", b"cd"]), True),
        (AB_CD, np.array([b"ab", b"zz"]), False),
        (AB_CD, np.array([b"cd", b"ab"]), False),
        (AB_CD, np.array([b"ab"]), False),
        (AB_CD, "ab", False),
        (np.array([b"ab"]), "ab", True),
        (np.array(["ab", "cd"]), AB_CD, True),
        (np.array([[b"ab"], [b"cd"]]), AB_CD, True),
        (np.array([b"ab", b"xx", b"cd"])[::2], AB_CD, True),
        (np.array([b"cd", b"ab"])[::-1], AB_CD, True),
        (np.array([[b"a", b"b"], [b"c", b"d"]]).T, np.array([b"a", b"c", b"b", b"d"]), True),
        (np.array([b"a\x00b", b"c"]), np.array([b"a", b"c"]), False),
        (np.array([GREEK, "x"]), np.array([GREEK, "x"]), True),
        (np.array([GREEK, "x"]), np.array([GREEK, "y"]), False),
    ],
    ids=["same texts", "later element differs", "other order", "fewer texts", "first text alone", "one text",
         "unicode and bytes", "column and row", "strided view", "reversed view", "transposed", "NUL inside",
         "greek", "greek later element differs"],
)
def test_text_arrays_compare_element_by_element_in_row_major_order(a, b, equal):
    assert suite_probe.compare(a, b) == (equal, not equal)
    assert suite_probe.compare(b, a) == (equal, not equal)


# A text equals what an array made from it equals: one element holding that text.
@pytest.mark.parametrize(
    ("array", "text", "equal"),
    [
        (AB_CD, "ab", False),
        (np.array([b"ab", b"ab"]), "ab", False),
        (np.array([b"ab"]), "ab", True),
        (np.array(b"ab"), "ab", True),
        (np.array([["ab"]], dtype="U8"), "ab", True),
        (np.array([b"ab"]), "abc", False),
    ],
    ids=["first of two", "both the text", "one", "zero-dimensional", "1x1 padded", "longer text"],
)
def test_a_text_array_equals_a_text_only_as_a_single_element(array, text, equal):
    assert suite_probe.compare_with_text(array, text) == (equal, not equal)


def _cut(form, max_length):
    # Python slices count characters, as the library's cut does.
    tail = (max_length - 3) // 2
    return form[: max_length - 3 - tail] + "..." + form[len(form) - tail:]


GREEK_FORM = "[ " + (GREEK + " ") * 50 + "]\n"


@pytest.mark.parametrize(
    ("array", "printed"),
    [
        (AB_CD, "[ ab cd ]\n"),
        (np.array([[b"ab"], [b"cd"]])[::-1], "[ cd ab ]\n"),
        (np.array([GREEK, ""]), f"[ {GREEK}  ]\n"),
        (np.array([b"x" * 10] * 100), _cut("[ " + "x" * 10 + " " + ("x" * 10 + " ") * 99 + "]\n", 80)),
        (np.array([GREEK] * 50), _cut(GREEK_FORM, 80)),
    ],
    ids=["two texts", "reversed column", "greek and empty", "long", "greek long"],
)
def test_several_texts_print_in_brackets_cut_by_characters(array, printed):
    result = Array(array).getPrintString(80)
    assert result == printed
    assert len(result) <= 80
