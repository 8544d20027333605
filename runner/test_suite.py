"""The suite itself: every function that `tests` registers is a test case of its own, named by
its submodule and Python name. A conversion function that takes the copy flag runs once with
True and once with False. A call passes when it returns what its signature promises, or when
it raises exactly the error that suite_expectations names for it."""

import pytest

import core_bindings
import registered
from suite_expectations import EXPECTED_ERRORS


def _cases():
    for submodule_name in registered.SUBMODULES:
        for name, function in registered.functions_of(submodule_name):
            parameters, result = registered.signature_of(function)
            if parameters == "arg0: bool":
                for flag in (True, False):
                    yield pytest.param(function, (flag,), result, id=f"{submodule_name} {name} copy={flag}")
            elif parameters == "arg0: core_bindings.Node":
                yield pytest.param(function, "node", result, id=f"{submodule_name} {name}")
            else:
                # Functions without arguments, and the file functions with their defaults.
                yield pytest.param(function, (), result, id=f"{submodule_name} {name}")


CASES = list(_cases())


@pytest.mark.parametrize(("function", "arguments", "result"), CASES)
def test_registered_function(request, function, arguments, result, tmp_path, monkeypatch):
    # The file functions write under their default names, relative to the working directory.
    monkeypatch.chdir(tmp_path)
    if arguments == "node":
        arguments = (core_bindings.Node("a"),)
    expected_error = EXPECTED_ERRORS.get(request.node.callspec.id)
    if expected_error:
        error_class, message = expected_error
        with pytest.raises(error_class) as raised:
            function(*arguments)
        assert str(raised.value) == message
        return
    returned = function(*arguments)
    if result == "None":
        assert returned is None
    else:
        assert type(returned).__module__ + "." + type(returned).__name__ == result
