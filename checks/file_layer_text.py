"""How the file layer's messages show a text (a path, a name, a data type): letter for letter
where it is valid UTF-8, each other byte as Python's "backslashreplace" shows it, and control
bytes as escapes."""

NAMED_ESCAPES = {"\0": "\\0", "\t": "\\t", "\n": "\\n", "\r": "\\r"}


def escaped(text):
    """`text`, a str, with its control characters as escapes."""
    return "".join(NAMED_ESCAPES.get(c, f"\\x{ord(c):02x}" if ord(c) < 0x20 or ord(c) == 0x7F else c) for c in text)


def shown(raw):
    """`raw`, bytes, as a message of the file layer shows them."""
    return escaped(raw.decode("utf-8", "backslashreplace"))
