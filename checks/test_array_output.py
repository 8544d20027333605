"""What the array tests of assertions, arithmetic and printing write to standard output:
the size tests and the library's print write through std::cout, the non-contiguous print
test through Python's sys.stdout, and the division tests write nothing when they pass."""

import pytest

import tests

SIZE_LINE = "Test passed: Caught expected error: Array size (4) was not equal to 3\n"

# name: (everything written to the standard output, the part written through sys.stdout)
OUTPUT = {
    "assertSameSizeAsVector": (SIZE_LINE, ""),
    "assertSameSizeAsArray": (SIZE_LINE, ""),
    "assertSameSizeAsPyArray": (SIZE_LINE, ""),
    "print": ("test string\n", ""),
    "ArrayPrintWithNonContiguousArray": ("[ 1 2 3 4 5 6 7 8 9 ]\n[ 5 6 8 9 ]\n",) * 2,
    "divideScalarToRangeOfIntegers": ("", ""),
    "divideScalarToRangeOfFloats": ("", ""),
}


@pytest.mark.parametrize("name", OUTPUT)
def test_lines_on_the_standard_output(capfd, name):
    assert getattr(tests.array, name)() is None
    assert capfd.readouterr() == (OUTPUT[name][0], "")


@pytest.mark.parametrize("name", OUTPUT)
def test_lines_through_python_sys_stdout(capsys, name):
    getattr(tests.array, name)()
    assert capsys.readouterr().out == OUTPUT[name][1]
