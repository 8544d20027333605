"""Text from the library in a failure message: Python receives the valid UTF-8 letter for
letter and every other byte, and every NUL byte, as an escape \\xNN, the escape that Python's
"backslashreplace" writes. A message that is no UTF-8 would otherwise reach Python empty, and
one that holds a NUL byte cut at it. The planted faults show the tests' own messages; here is
the rule itself, byte by byte, and the library's own for the file names in its messages, which
escapes control bytes as well."""

import pytest

import core_bindings
import suite_probe
from file_layer_text import shown

CASES = [
    (b"", ""),
    (b"a/b", "a/b"),
    # Two-, three- and four-byte letters, the last the highest code point there is.
    ("\u03c1\u03c9 \u20ac \U0001d11e \U0010ffff".encode(), "\u03c1\u03c9 \u20ac \U0001d11e \U0010ffff"),
    # A letter cut short, at the end and before the next letter.
    (b"\xcf\x81\xcf", "\u03c1\\xcf"),
    (b"\xe2\x82a", "\\xe2\\x82a"),
    (b"\xf0\x9d\x84", "\\xf0\\x9d\\x84"),
    # Bytes that begin no letter.
    (b"\x80a\xbf", "\\x80a\\xbf"),
    (b"\xc0\xaf \xc1\xbf", "\\xc0\\xaf \\xc1\\xbf"),
    (b"\xf5\x80\x80\x80 \xff", "\\xf5\\x80\\x80\\x80 \\xff"),
    # Overlong forms, a surrogate, and a code point past U+10FFFF.
    (b"\xe0\x80\xaf", "\\xe0\\x80\\xaf"),
    (b"\xf0\x8f\xbf\xbf", "\\xf0\\x8f\\xbf\\xbf"),
    (b"\xed\xa0\x80", "\\xed\\xa0\\x80"),
    (b"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"),
    # NUL bytes, which would end the message, are escaped too; a backslash stays as it is.
    (b"a\x00b\x00", "a\\x00b\\x00"),
    (b"\\x41", "\\x41"),
]


@pytest.mark.parametrize(("text", "shown"), CASES, ids=[repr(text) for text, _ in CASES])
def test_library_text_reaches_python_whole(text, shown):
    with pytest.raises(ValueError) as raised:
        suite_probe.fail_with_text(text)
    assert str(raised.value) == "got " + shown


def as_python_shows(text):
    return text.decode("utf-8", "backslashreplace").replace("\0", "\\x00")


# Every byte first, before every fifth byte; every lead byte of a three- or four-byte form
# before second bytes across the continuation range.
EVERY_BYTE_AND_PAIR = [bytes([first, second]) for first in range(256) for second in range(0, 256, 5)]
EVERY_BYTE_AND_PAIR += [bytes([lead, second, 0x80]) for lead in range(0xE0, 0xF5) for second in range(0x80, 0xC0, 7)]


def test_every_byte_and_every_pair_of_bytes_is_shown_as_python_decodes_it():
    mismatches = []
    for text in EVERY_BYTE_AND_PAIR:
        with pytest.raises(ValueError) as raised:
            suite_probe.fail_with_text(text)
        if str(raised.value) != "got " + as_python_shows(text):
            mismatches.append((text, str(raised.value)))
    assert mismatches == []


def test_the_file_layer_shows_a_file_name_as_python_decodes_it_with_control_bytes_escaped(tmp_path):
    mismatches = []
    for text in [text for text, _ in CASES] + EVERY_BYTE_AND_PAIR:
        path = bytes(tmp_path) + b"/" + text + b".cgns"
        quoted = "'" + shown(path) + "'"
        expected = (f"cannot read {quoted}: the file name holds a NUL byte, which the system would cut it at" if b"\0" in path
                    else f"cannot open {quoted} for reading: No such file or directory")
        with pytest.raises((ValueError, RuntimeError)) as raised:
            core_bindings.read_tree(path)
        if str(raised.value) != expected:
            mismatches.append((text, str(raised.value)))
    assert mismatches == []
