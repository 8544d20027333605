"""The suite itself: every function that `tests` registers is a test case of its own, named by
its submodule and Python name. A conversion function that takes the copy flag runs once with
True and once with False. A call passes when it returns what its signature promises, or when
it raises exactly the error that suite_expectations names for it."""

import pytest

import registered
from suite_expectations import EXPECTED_ERRORS

# The file functions write under their default names, relative to the working directory; the
# other calls touch no file and need no directory of their own.
CALLS = [pytest.param(call, id=call.case_id) for call in registered.calls()]
FILE_CALLS = [param for param in CALLS if param.id.startswith("io ")]
OTHER_CALLS = [param for param in CALLS if not param.id.startswith("io ")]


def check(call):
    expected_error = EXPECTED_ERRORS.get(call.case_id)
    if expected_error:
        error_class, message = expected_error
        with pytest.raises(error_class) as raised:
            registered.make_call(call)
        assert str(raised.value) == message
        return
    assert registered.result_type_of(registered.make_call(call)) == call.result


@pytest.mark.parametrize("call", FILE_CALLS)
def test_registered_file_function(call, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    check(call)


@pytest.mark.parametrize("call", OTHER_CALLS)
def test_registered_function(call):
    check(call)
