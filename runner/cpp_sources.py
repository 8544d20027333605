"""Where each registered function comes from in C++: the function or the instance of a typed
family that a Python name stands for ("array.factory zeros_c_order_float" is
factory_tests::zeros_c_order<float>), and the file and line of its definition.

Read from the sources, as a reader would: the registration lists in module/ (`X.def("name",
&ns::function)` and `defineTypedTest<List>(X, "base", TEST_FAMILY(ns::function))`, X a
submodule made by def_submodule), the type lists and suffixes of module/element_types.hpp,
and the definitions at the top level of the namespaces in the test folders."""

import collections
import functools
import re
import sys

from suite_paths import ROOT

REGISTRATION_DIR = ROOT / "module"
TEST_FOLDERS = ("tree", "array", "factory", "module")

# The C++ function of a registered name, and where it is defined (path None when no definition
# or more than one was found).
CppFunction = collections.namedtuple("CppFunction", "name path line")

_SUBMODULE = re.compile(r'py::module_ (\w+) = (\w+)\.def_submodule\("(\w+)"')
_PLAIN = re.compile(r'(\w+)\.def\("(\w+)", &([\w:]+)')
_TYPED = re.compile(r'defineTypedTest<(\w+)>\((\w+), "(\w+)", TEST_FAMILY\(([\w:]+)\)\)')
_TYPE_LIST = re.compile(r"using (\w+) = TypeList<([^>]*)>;")
_TYPE_SUFFIX = re.compile(r'dataTypeName<([\w ]+)>\(\) \{ return "(\w+)"; \}')
_NAMESPACE_OPENS = re.compile(r"^namespace (\w*) ?\{")
_NAMESPACE_CLOSES = re.compile(r"^\}  // namespace")
# A definition or declaration at the top level of a namespace: its name before "(".
_FUNCTION_HEAD = re.compile(r"^(?:[\w:<>,*&]+ )+(\w+)\(")


def _code(path):
    """The file's text without comments, white space runs made single spaces."""
    text = re.sub(r"//[^\n]*", "", path.read_text())
    return re.sub(r"\s+", " ", text).replace("( ", "(").replace(" )", ")")


@functools.lru_cache(maxsize=None)
def _registrations():
    """(submodule, Python name) -> C++ name, read from the registration lists."""
    code = " ".join(_code(path) for path in sorted(REGISTRATION_DIR.glob("*.cpp")))
    submodules = {"module": ""}
    for variable, parent, name in _SUBMODULE.findall(code):
        submodules[variable] = f"{submodules[parent]}.{name}".lstrip(".")
    types = _type_lists()
    names = {}
    for variable, python_name, cpp_name in _PLAIN.findall(code):
        names[submodules[variable], python_name] = cpp_name
    for type_list, variable, base, cpp_name in _TYPED.findall(code):
        for cpp_type, suffix in types[type_list]:
            names[submodules[variable], f"{base}_{suffix}"] = f"{cpp_name}<{cpp_type}>"
    return names


def _type_lists():
    """Type list name -> ((C++ type, suffix of the Python name), ...)."""
    code = _code(REGISTRATION_DIR / "element_types.hpp")
    suffixes = dict(_TYPE_SUFFIX.findall(code))
    return {
        name: tuple((cpp_type.strip(), suffixes[cpp_type.strip()]) for cpp_type in members.split(","))
        for name, members in _TYPE_LIST.findall(code)
    }


@functools.lru_cache(maxsize=None)
def _definitions():
    """Qualified C++ name (without template arguments) -> [(path, line), ...]."""
    found = collections.defaultdict(list)
    for folder in TEST_FOLDERS:
        for path in sorted((ROOT / folder).glob("*.[ch]pp")):
            lines = path.read_text().splitlines()
            namespaces = []
            for number, line in enumerate(lines, start=1):
                if opened := _NAMESPACE_OPENS.match(line):
                    namespaces.append(opened[1])
                elif _NAMESPACE_CLOSES.match(line) and namespaces:
                    namespaces.pop()
                elif (head := _FUNCTION_HEAD.match(line)) and _is_definition(lines, number - 1):
                    found["::".join([*namespaces, head[1]])].append((path, number))
    return found


def _is_definition(lines, index):
    """Whether the function head on lines[index] opens a body before any ";"."""
    rest = " ".join(lines[index : index + 20])
    body, end = rest.find("{"), rest.find(";")
    return body != -1 and (end == -1 or body < end)


def cpp_function(submodule, python_name):
    """The C++ function of a registered name, or None when the registration lists hold no
    such name."""
    cpp_name = _registrations().get((submodule, python_name))
    if cpp_name is None:
        return None
    places = _definitions().get(cpp_name.split("<", 1)[0], [])
    path, line = places[0] if len(places) == 1 else (None, None)
    return CppFunction(cpp_name, path, line)


def main(patterns):
    """Prints the C++ function of every registered function that the patterns choose, as
    --select reads them, one a line: the breakpoints of scripts/debug-test."""
    import built_modules  # noqa: F401,PLC0415 - the registered names come from the built module
    import registered  # noqa: PLC0415

    chosen = {}
    for call in registered.calls():
        if any(registered.selects(pattern, call) for pattern in patterns):
            chosen.setdefault(cpp_function(call.submodule, call.name).name)
    if not chosen:
        print(f"no registered function is named {' or '.join(patterns)}", file=sys.stderr)
        return 2
    print("\n".join(chosen))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
