"""Sanitizer reports of the sanitizer build, each in a file named for the test whose process
made it, so that the test's failure and the closing listing of scripts/run-sanitized show it
with that test.

A runtime writes a report to its report path followed by "." and the process id.
AddressSanitizer takes that path from ASAN_OPTIONS' log_path as a process starts;
UndefinedBehaviorSanitizer, a runtime of its own beside it (libubsan), takes none from its
options and writes to standard error unless told otherwise at run time. Each process that the
runner controls therefore sets both runtimes' paths itself, with __sanitizer_set_report_path:
a pytest process before each test item (the plugin sanitizer_items), for the item's process
and the copies that it forks; the call worker before each call of the main job (test_suite),
which it makes ahead of pytest; a child of the fork server, and a process that loads the
build through built_modules, from the log_path of its environment, which the plugin sets for
each item too, as interpreters that a test starts read it. What a process reports outside any
item goes to the path it started with.

SUITE_SANITIZER_REPORTS names the folder of the reports: those of a test are below its
subfolder "test", under the test's node id, escaped and cut into parts short enough for file
names. Without it, reports go where the options say.

    python sanitizer_reports.py FOLDER    lists the reports of FOLDER, each named by its test,
                                          and ends with status 1 if any is more than a refused
                                          allocation"""

import ctypes
import os
import pathlib
import re
import sys
import urllib.parse

import suite_paths

FOLDER_VARIABLE = "SUITE_SANITIZER_REPORTS"
OPTIONS_VARIABLE = "ASAN_OPTIONS"
_TESTS = "test"
# Characters of an escaped node id per path component: a file name holds at most 255 bytes,
# and the runtime appends the process id.
_PART = 200
_RUNTIMES = ("libasan.so", "libubsan.so")
_FRAME = re.compile(r"^\s*#\d+ ")
_PROCESS = re.compile(r"^==\d+==")
_SHADOW_MAP = "Shadow bytes around the buggy address:"
# With allocator_may_return_null, a huge allocation that a test asks for fails with
# MemoryError and leaves this warning, alone, in the report.
_REFUSED_ALLOCATION = re.compile(r"^==\d+==WARNING: AddressSanitizer failed to allocate 0x[0-9a-f]+ bytes$")


# Each loaded runtime's __sanitizer_set_report_path, by the start of its file name; None for
# AddressSanitizer in a process without it.
_setters = {}


def _report_path_setters():
    """The report path setters of the runtimes in this process: none without
    AddressSanitizer; libubsan's once it is loaded, which may come later, with the build."""
    if len(_setters) < len(_RUNTIMES) and _setters.get(_RUNTIMES[0], True):
        with open("/proc/self/maps") as maps:
            loaded = {parts[5].strip() for parts in (line.split(None, 5) for line in maps) if len(parts) == 6}
        for path in loaded:
            runtime = next((name for name in _RUNTIMES if os.path.basename(path).startswith(name)), None)
            if runtime and runtime not in _setters:
                setter = ctypes.CDLL(path).__sanitizer_set_report_path
                setter.argtypes, setter.restype = [ctypes.c_char_p], None
                _setters[runtime] = setter
        _setters.setdefault(_RUNTIMES[0], None)
    return [setter for setter in _setters.values() if setter]


# The runtimes take their options apart at blanks, commas, colons and newlines, but for a
# value in quotes, " or ', which has no way to escape its own quote.
_OPTION = re.compile(r"""([^\s,:=]+)=("[^"]*"|'[^']*'|[^\s,:]*)""")
_SEPARATOR = re.compile(r"[\s,:\"']")


def _options(options):
    """The (name, value as written) of each option of sanitizer options ("a=1:b='x y'")."""
    return _OPTION.findall(options)


def _quoted(path):
    """A report path as an option's value, in quotes where the runtimes would take it apart."""
    if not _SEPARATOR.search(path):
        return path
    quote = next((quote for quote in "\"'" if quote not in path), None)
    if quote is None:
        raise ValueError(f"the sanitizer options cannot hold a report path with both quote characters: {path}")
    return f"{quote}{path}{quote}"


def _options_with(options, path):
    """Sanitizer options ("a=1:b=2") with log_path set to `path`, or removed for None."""
    kept = [f"{name}={value}" for name, value in _options(options) if name != "log_path"]
    return ":".join(kept + ([f"log_path={_quoted(path)}"] if path else []))


def log_path(environment):
    """The report path of ASAN_OPTIONS in `environment`, or None."""
    for name, value in _options(environment.get(OPTIONS_VARIABLE, "")):
        if name == "log_path":
            return value[1:-1] if value[:1] in ("'", '"') else value
    return None


def without_log_path(options):
    return _options_with(options, None)


def report_to(path):
    """Sends this process's reports, and those of the processes that it forks or starts from
    now on, to `path` (followed by the process id), or to standard error for None."""
    if path:
        # A runtime makes the folders of its report path itself, and dies where another process
        # made one between its look and its own mkdir: two workers that start on their first
        # items at once.
        os.makedirs(os.path.dirname(path), exist_ok=True)
    if OPTIONS_VARIABLE in os.environ:
        os.environ[OPTIONS_VARIABLE] = _options_with(os.environ[OPTIONS_VARIABLE], path)
    _set_runtimes(path)


def report_test_to(node_id):
    """Under scripts/run-sanitized, sends the reports as report_to does to the file of the
    test `node_id`, and returns True; elsewhere changes nothing."""
    path = path_of_test(node_id)
    if path:
        report_to(path)
    return bool(path)


def apply_environment():
    """Sends this process's reports to the log_path of its environment, where it has one."""
    path = log_path(os.environ)
    if path:
        _set_runtimes(path)


def _set_runtimes(path):
    for setter in _report_path_setters():
        setter(os.fsencode(path) if path else b"stderr")


def path_of_test(node_id):
    """The report path of the test `node_id`, or None outside scripts/run-sanitized."""
    folder = os.environ.get(FOLDER_VARIABLE)
    if not folder:
        return None
    escaped = urllib.parse.quote(node_id, safe="")
    return os.path.join(folder, _TESTS, *(escaped[start : start + _PART] for start in range(0, len(escaped), _PART)))


def made_by(relative):
    """(node id, or None for a report made outside any test; process id) of the report file
    at `relative`, a path below the folder."""
    *folders, name = pathlib.PurePath(relative).parts
    stem, _, process = name.rpartition(".")
    if folders[:1] != [_TESTS]:
        return None, process
    return urllib.parse.unquote("".join([*folders[1:], stem])), process


def reports_of(node_id):
    """The texts of the reports that the test `node_id` made, in the order of their processes."""
    path = path_of_test(node_id)
    if path is None:
        return []
    folder, stem = os.path.split(path)
    try:
        names = os.listdir(folder)
    except FileNotFoundError:
        return []
    processes = [name[len(stem) + 1 :] for name in names if name.startswith(f"{stem}.")]
    processes = sorted(int(process) for process in processes if process.isdigit())
    return [text for text in (_read(f"{path}.{process}") for process in processes) if text.strip()]


def _read(path):
    return pathlib.Path(path).read_bytes().decode(errors="backslashreplace")


def headline(report):
    """What the report is of: "AddressSanitizer: heap-buffer-overflow",
    "UndefinedBehaviorSanitizer: division by zero"."""
    undefined = re.search(r"runtime error: (.*)", report)
    if undefined:
        return f"UndefinedBehaviorSanitizer: {undefined[1].strip()}"
    summary = re.search(r"^SUMMARY: (\w+): (\S+)", report, re.MULTILINE)
    if summary:
        return f"{summary[1]}: {summary[2]}"
    return next((line.strip() for line in readable(report) if line.strip()), "an empty report")


def readable(report, last_frame=None):
    """The report's lines, made short: each stack of frames cut after the frame that names
    `last_frame` ("node_tests::test_detach_2("), or else after its outermost frame in the
    build, saying how many frames are left out; the separators, the process ids and the map
    of shadow memory left out, and the repository's paths relative to it."""
    lines, stack = [], []
    for line in [*report.splitlines(), ""]:
        if _FRAME.match(line):
            stack.append(line)
            continue
        lines += _cut(stack, last_frame)
        stack = []
        if line.startswith(_SHADOW_MAP):
            lines.append("(the map of shadow memory around the address left out)")
            break
        line = _PROCESS.sub("", line)
        if line.strip("= ") and line != "ABORTING":
            lines.append(line)
    root = f"{suite_paths.ROOT}{os.sep}"
    return [line.replace(root, "") for line in lines]


def _cut(frames, last_frame):
    marked = [index for index, frame in enumerate(frames) if last_frame and last_frame in frame]
    in_build = [index for index, frame in enumerate(frames) if f"{suite_paths.BUILD_DIR}{os.sep}" in frame]
    end = marked[0] + 1 if marked else in_build[-1] + 1 if in_build else len(frames)
    left_out = len(frames) - end
    return frames[:end] + ([f"    ({left_out} more frame{'s' if left_out > 1 else ''})"] if left_out else [])


def refused_allocation(report):
    """Whether the report is a lone warning of a huge allocation refused with MemoryError."""
    lines = [line for line in report.splitlines() if line.strip()]
    return bool(lines) and all(_REFUSED_ALLOCATION.match(line) for line in lines)


def listing(folder):
    """(the lines that show the reports of `folder` by test, the number of failing reports)."""
    found = []
    for directory, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(directory, name)
            node_id, process = made_by(os.path.relpath(path, folder))
            found.append((node_id or "", int(process) if process.isdigit() else 0, _read(path)))
    lines, failing = [], []
    for node_id, process, report in sorted(found):
        test = node_id or "(outside any test)"
        if not report.strip():
            continue
        if refused_allocation(report):
            lines.append(f"run-sanitized: {test}: an allocation refused with MemoryError, as asked")
            continue
        failing.append(f"  {headline(report)}  in {test}")
        lines.append(f"=== {headline(report)}, in {test} (process {process}) ===")
        lines += readable(report)
    if failing:
        lines += [f"run-sanitized: {len(failing)} sanitizer report(s), failed:", *failing]
    return lines, len(failing)


def main(arguments):
    (folder,) = arguments
    lines, failing = listing(folder)
    for line in lines:
        print(line, file=sys.stderr)
    return 1 if failing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
