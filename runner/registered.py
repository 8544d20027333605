"""The functions that the module `tests` registers, read from the module itself."""

import re
import types

import tests

SUBMODULES = ("io", "array", "array.factory", "node", "data", "navigation", "learn_pybind11")

_SIGNATURE = re.compile(r"^(?P<name>\w+)\((?P<parameters>.*)\) -> (?P<result>[\w.]+)$")


def submodule(name):
    module = tests
    for part in name.split("."):
        module = getattr(module, part)
    return module


def functions_of(submodule_name):
    """(Python name, function) of every function of the submodule, in order of binding."""
    return [
        (name, value)
        for name, value in vars(submodule(submodule_name)).items()
        if isinstance(value, types.BuiltinFunctionType)
    ]


def signature_of(function):
    """(parameters, result) as the binding layer writes them in the first docstring line,
    for example ("arg0: bool", "None")."""
    match = _SIGNATURE.match(function.__doc__.splitlines()[0])
    assert match, f"no signature in the docstring of {function.__name__}: {function.__doc__!r}"
    return match["parameters"], match["result"]


def docstring_of(function):
    """The docstring given at binding, without the signature lines the binding layer adds."""
    lines = function.__doc__.splitlines()[1:]
    return "\n".join(lines).strip() or None
