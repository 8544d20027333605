"""The functions that the module `tests` registers, read from the module itself."""

import collections
import fnmatch
import re
import types

import core_bindings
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


# One call of a registered function. `case_id` is the runner's own key for it ("array.factory
# zeros_c_order_float", "array.factory from_carray_toArray1D_int32 copy=True"), which the tables
# of expectations and planted faults use; `submodule`, `name` and `parameter` ("copy=True", or
# None) are its parts, from which item_name makes the pytest item's name. `arguments` is a
# tuple, or "node" for the functions that take a node; `result` is the result type of the
# signature.
Call = collections.namedtuple("Call", "case_id function arguments result submodule name parameter")


def calls_of(submodule_name):
    """Every call the suite makes of the submodule's functions, in order of binding: a
    conversion function that takes the copy flag is called once with True and once with False."""
    for name, function in functions_of(submodule_name):
        parameters, result = signature_of(function)
        if parameters == "arg0: bool":
            for flag in (True, False):
                yield _call(submodule_name, name, function, (flag,), result, f"copy={flag}")
        elif parameters == "arg0: core_bindings.Node":
            yield _call(submodule_name, name, function, "node", result)
        else:
            # Functions without arguments, and the file functions with their defaults.
            yield _call(submodule_name, name, function, (), result)


def calls():
    """Every call the suite makes, in order of binding."""
    for submodule_name in SUBMODULES:
        yield from calls_of(submodule_name)


def item_count():
    """How many items the suite makes: one for each call."""
    return sum(1 for _ in calls())


def _call(submodule_name, name, function, arguments, result, parameter=None):
    case_id = " ".join(part for part in (submodule_name, name, parameter) if part)
    return Call(case_id, function, arguments, result, submodule_name, name, parameter)


def item_name(call):
    """The pytest item's name below its submodule: "zeros_c_order_float",
    "from_carray_toArray1D_int32[copy=True]"."""
    return f"{call.name}[{call.parameter}]" if call.parameter else call.name


def selects(pattern, call):
    """Whether a selection pattern chooses the call: a submodule's name chooses its own
    functions ("array" is not "array.factory"); a pattern with a dot is matched against
    submodule and name ("node.test_detach_2", "array.factory.zeros_c_order_*"), one without
    against the name alone ("zeros_c_order_*"), with the shell's wildcards."""
    if pattern in SUBMODULES:
        return call.submodule == pattern
    subject = f"{call.submodule}.{call.name}" if "." in pattern else call.name
    return fnmatch.fnmatchcase(subject, pattern)


def make_call(call):
    """Calls the function; a function that takes a node gets a new node "a"."""
    arguments = (core_bindings.Node("a"),) if call.arguments == "node" else call.arguments
    return call.function(*arguments)


def result_type_of(returned):
    """The type of a returned value as a signature names it ("None", "core_bindings.Node")."""
    if returned is None:
        return "None"
    return type(returned).__module__ + "." + type(returned).__name__
