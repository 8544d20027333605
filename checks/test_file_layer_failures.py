"""The file layer's failure paths: each call that writing (a new file, an existing file, a file
with several hard links, a file through a symbolic link) and reading make to the C library,
failed in turn in a child process (imported_call_faults), with what the failure gives: the
exception and its message, what the file then holds, byte for byte, and that nothing is left
beside it. Interrupted and short calls are retried to the same bytes or tree; HDF5 and cgio calls
that fail show the library's own account of why.

Each scenario's table lists its calls in the order they come; the calls recorded without a
failure must be the table's, so that a call that the library adds, drops or moves shows here.
Reference files (the old and the new tree written afresh, HDF5's clock frozen in the child)
give the bytes to compare with."""

import dataclasses
import errno
import json
import os
import pathlib

import pytest

from child_process import CHECKS_PATH, run_python
from file_layer_child import LINK_TARGET

TIME_BOUND_SECONDS = 240
HIDDEN = ".cgns-write-XXXXXX"
# What the library reserves for the new tree before writing it.
RESERVED_BYTES = 149_639
SHORT = "short"


@dataclasses.dataclass(frozen=True)
class Call:
    """A call of the scenario, and what it gives when it fails with `error`: an exception with
    `message` (None: the write or read is done all the same), the target's content left
    (OLD, NEW, ABSENT, or new_then_old(bytes)), and what stays beside it."""

    name: str
    path: str
    error: int = errno.EIO
    message: str | None = None
    left: object = None
    beside: tuple = ()


OLD, NEW, ABSENT = "the old content", "the new content", "no file"


def new_then_old(new_bytes):
    """The new content up to `new_bytes` (None: all of it), then the old content past it."""
    return ("new then old", new_bytes)


def opening_existing(name, path=None):
    path = path or name
    cannot_open = f"cannot open '{name}' for writing: "
    return [
        Call("lstat", path, message=cannot_open + "Input/output error"),
        Call("lstat", path, message=cannot_open + "Input/output error"),
        Call("open", path, errno.EACCES, cannot_open + "Permission denied"),
        Call("fstat", pathlib.Path(path).name, message=cannot_open + "Input/output error"),
    ]


def staging(name, directory, mkdtemp_message):
    """From the hidden directory made beside the target to the new file written and synced."""
    hidden = directory + HIDDEN
    cannot_write = f"cannot write '{name}': "
    return [
        Call("mkdtemp", hidden, errno.EACCES, mkdtemp_message),
        Call("open", f"{hidden}/space", errno.EMFILE, cannot_write + "Too many open files"),
        Call("fallocate", f"{HIDDEN}/space", errno.ENOSPC,
             cannot_write + f"cannot reserve {RESERVED_BYTES} bytes for the new file: No space left on device"),
        Call("unlink", f"{hidden}/space",
             message=cannot_write + "cannot give back the space reserved for the new file: Input/output error"),
        Call("close", f"{HIDDEN}/space (deleted)"),
        Call("open", f"{hidden}/new.cgns", errno.EMFILE, cannot_write + "Too many open files"),
        Call("fsync", f"{HIDDEN}/new.cgns", message=cannot_write + "Input/output error"),
        Call("close", f"{HIDDEN}/new.cgns"),
    ]


def renaming(name, directory, target, exists):
    """The new file renamed over the target, the directory synced, the hidden one removed."""
    hidden = directory + HIDDEN
    cannot_write = f"cannot write '{name}': "
    calls = []
    if exists:
        # Only root may give the file back to its owner; a failure leaves it the writer's.
        calls += [Call("chown", f"{hidden}/new.cgns", errno.EPERM)] if os.geteuid() == 0 else []
        calls += [Call("chmod", f"{hidden}/new.cgns", errno.EPERM, cannot_write + "Operation not permitted")]
    calls += [
        Call("rename", f"{hidden}/new.cgns {target}", message=cannot_write + "Input/output error"),
        # The new file is in place: making that durable is the system's.
        Call("open", directory or ".", errno.EACCES),
        Call("fsync", "."),
        Call("close", "."),
        Call("rmdir", hidden, errno.EBUSY, beside=(HIDDEN,)),
    ]
    if exists:
        calls += [Call("close", f"{pathlib.Path(target).name} (deleted)")]
    return calls


IN_PLACE = "cannot write 'old.cgns': the file, which has 2 hard links, "
INCOMPLETE = IN_PLACE + "was being written in place and is left incomplete: "

SCENARIOS = {
    "new file": [
        Call("lstat", "new.cgns", message="cannot open 'new.cgns' for writing: Input/output error"),
        Call("lstat", "new.cgns", message="cannot open 'new.cgns' for writing: Input/output error"),
        *staging("new.cgns", "", "cannot open 'new.cgns' for writing: Permission denied"),
        *renaming("new.cgns", "", "new.cgns", exists=False),
    ],
    "existing file": [
        *opening_existing("old.cgns"),
        *staging("old.cgns", "", "cannot write 'old.cgns': no new file can be made in '.' to replace it: Permission denied"),
        *renaming("old.cgns", "", "old.cgns", exists=True),
    ],
    "several hard links": [
        *opening_existing("old.cgns"),
        *staging("old.cgns", "", "cannot write 'old.cgns': no new file can be made in '.' to replace it: Permission denied"),
        # Copied into the old file, which all its names see; until the first write into it,
        # the old file is as it was.
        Call("open", f"{HIDDEN}/new.cgns", errno.EMFILE, "cannot write 'old.cgns': Too many open files"),
        Call("fstat", f"{HIDDEN}/new.cgns", message="cannot write 'old.cgns': Input/output error"),
        Call("fallocate", "old.cgns", errno.ENOSPC, "cannot write 'old.cgns': No space left on device"),
        Call("read", f"{HIDDEN}/new.cgns", message="cannot write 'old.cgns': Input/output error"),
        Call("pwrite", "old.cgns", message=INCOMPLETE + "Input/output error", left=new_then_old(0)),
        Call("read", f"{HIDDEN}/new.cgns", message=INCOMPLETE + "Input/output error", left=new_then_old(1 << 16)),
        Call("pwrite", "old.cgns", errno.ENOSPC, INCOMPLETE + "No space left on device", left=new_then_old(1 << 16)),
        Call("read", f"{HIDDEN}/new.cgns", message=INCOMPLETE + "Input/output error", left=new_then_old(None)),
        Call("ftruncate", "old.cgns", message=INCOMPLETE + "Input/output error", left=new_then_old(None)),
        Call("fsync", "old.cgns", message=IN_PLACE + "holds the new content, but the system cannot put it on the disk: "
             "Input/output error", left=NEW),
        Call("close", f"{HIDDEN}/new.cgns"),
        Call("unlink", f"{HIDDEN}/new.cgns", beside=(HIDDEN, f"{HIDDEN}/new.cgns")),
        Call("rmdir", HIDDEN, errno.EBUSY, beside=(HIDDEN,)),
        Call("close", "old.cgns"),
    ],
    "symbolic link": [
        Call("lstat", "link.cgns", message="cannot open 'link.cgns' for writing: Input/output error"),
        # The target is longer than the first 256 bytes read of it.
        Call("readlink", "link.cgns", message="cannot open 'link.cgns' for writing: Input/output error"),
        Call("readlink", "link.cgns", message="cannot open 'link.cgns' for writing: Input/output error"),
        *opening_existing("link.cgns", LINK_TARGET),
        *staging("link.cgns", LINK_TARGET[:-len("target.cgns")],
                 f"cannot write 'link.cgns': no new file can be made in '{LINK_TARGET[:-len('target.cgns')]}' to "
                 "replace it: Permission denied"),
        *renaming("link.cgns", LINK_TARGET[:-len("target.cgns")], LINK_TARGET, exists=True),
    ],
    "read": [
        Call("stat", "tree.cgns", message="cannot open 'tree.cgns' for reading: Input/output error"),
        Call("open", "tree.cgns", errno.EACCES, "cannot open 'tree.cgns' for reading: Permission denied"),
        Call("fstat", "tree.cgns", message="cannot open 'tree.cgns' for reading: Input/output error"),
        Call("read", "tree.cgns", message="cannot read 'tree.cgns': Input/output error"),
        Call("close", "tree.cgns"),
    ],
}

# Calls that a signal may interrupt (EINTR) or that may transfer fewer bytes than asked: each
# retried, to what the call gives without them.
RETRIED = {
    "new file": [("open", 1, errno.EINTR), ("fallocate", 1, errno.EINTR), ("open", 2, errno.EINTR)],
    "existing file": [("open", 1, errno.EINTR), ("open", 2, errno.EINTR), ("fallocate", 1, errno.EINTR),
                      ("open", 3, errno.EINTR)],
    "several hard links": [
        ("open", 4, errno.EINTR), ("fallocate", 2, errno.EINTR), ("ftruncate", 1, errno.EINTR),
        *[(call, nth, failure) for call in ("read", "pwrite") for nth in (1, 2) for failure in (errno.EINTR, SHORT)],
        ("read", 3, errno.EINTR),
    ],
    "symbolic link": [("open", 1, errno.EINTR)],
    "read": [("open", 1, errno.EINTR), ("read", 1, errno.EINTR), ("read", 1, SHORT)],
}

# Opens that come while the library holds the existing file open (as descriptor 0 in the other
# cases), made with descriptor 0 closed just before, as another thread closing standard input
# would: the new descriptor is then 0, which serves as any other.
DESCRIPTOR_0_FREED = {
    "existing file": [("open", 2), ("open", 3)],
    "several hard links": [("open", 2), ("open", 3), ("open", 4)],
}


def reading_fails(call, nth, node, cannot, messages=1):
    """The `nth` call of HDF5's `call` failing with so many messages while reading `node`."""
    cause = f"{call} failed as planned" if messages else "no further cause given"
    return call, nth, messages, f"cannot read node '{node}' of 'tree.cgns': HDF5 cannot {cannot} ({cause})"


def cgio_reading_fails(call, nth, node):
    """The `nth` call of cgio's `call` failing while reading `node`."""
    return call, nth, f"cannot read node '{node}' of 'tree.cgns': {call} failed as planned"


# HDF5 calls of the library failed with an error stack of so many messages: the library's
# message ends with the one on top, or says that HDF5 gave none.
HDF5_FAILURES = {
    "new file": [
        ("H5Oget_info2", 2, 1, "cannot write node 'new' to 'new.cgns': HDF5 cannot tell where the node is stored "
                               "(H5Oget_info2 failed as planned)"),
        ("H5Aget_type", 1, 1, "cannot write 'new.cgns': HDF5 cannot open the name attribute that cgio wrote "
                              "(H5Aget_type failed as planned)"),
    ],
    "existing file": [
        ("H5Oopen_by_addr", 1, 2, "cannot write 'old.cgns': HDF5 cannot open the node again (H5Oopen_by_addr failed as planned)"),
        ("H5Awrite", 2, 2, "cannot write node 'new' to 'old.cgns': HDF5 cannot write the name attribute "
                           "(H5Awrite failed as planned)"),
    ],
    "several hard links": [
        ("H5Aopen", 3, 0, "cannot write node 'new/text' to 'old.cgns': HDF5 cannot open the name attribute that cgio wrote "
                          "(no further cause given)"),
    ],
    # Each check of the reader that asks HDF5, in the order they come: the file's root, its
    # attributes and children, then those of the tree's nodes and their data sets ('new' is
    # chunked and compressed, 'new/text' is not).
    "read": [
        reading_fails("H5Gopen2", 1, "/", "open it"),
        reading_fails("H5Aexists", 1, "/", "tell whether it has a name attribute"),
        reading_fails("H5Aopen", 2, "/", "open its label attribute"),
        reading_fails("H5Aget_type", 3, "/", "tell the type of its type attribute"),
        reading_fails("H5Aget_space", 1, "/", "tell the type of its name attribute"),
        reading_fails("H5Aread", 1, "/", "read its name attribute"),
        reading_fails("H5Literate", 1, "/", "list the links of the node"),
        reading_fails("H5Oget_info_by_name2", 2, "/", "tell what its child 'new' is"),
        reading_fails("H5Oget_info2", 1, "/", "tell where the node is stored"),
        reading_fails("H5Oopen_by_addr", 1, "CGNSLibraryVersion", "open the node again"),
        reading_fails("H5Literate", 3, "new/text", "list the links of the node"),
        reading_fails("H5Lexists", 1, "new", "tell whether the node has data"),
        reading_fails("H5Lget_info", 1, "new", "tell what its data is"),
        reading_fails("H5Oget_info_by_name2", 3, "new", "tell what its data is"),
        reading_fails("H5Dopen2", 1, "new", "open its data set", messages=2),
        reading_fails("H5Dopen2", 2, "new/text", "open its data set"),
        reading_fails("H5Dopen2", 1, "new", "open its data set", messages=0),
        reading_fails("H5Dget_create_plist", 1, "new", "tell how its data set is stored"),
        reading_fails("H5Pget_layout", 1, "new", "tell how its data set is stored"),
        reading_fails("H5Pget_external_count", 1, "new", "tell how its data set is stored"),
        reading_fails("H5Pget_nfilters", 2, "new/text", "tell how its data set is stored"),
        reading_fails("H5Pget_filter2", 1, "new", "tell how its data set is filtered"),
        reading_fails("H5Dget_space", 1, "new", "tell the shape and type of its data set"),
        reading_fails("H5Dget_type", 2, "new/text", "tell the shape and type of its data set"),
        reading_fails("H5Sget_simple_extent_dims", 1, "new", "tell the shape of its data set"),
        reading_fails("H5Pget_chunk", 1, "new", "tell which chunks of its data set were written"),
        reading_fails("H5Dget_num_chunks", 1, "new", "tell which chunks of its data set were written"),
        reading_fails("H5Dget_space_status", 1, "new/text", "tell whether its data set was written"),
    ],
}

# cgio calls of the library failed with an error code: the library's message ends with what
# cgio_error_message then tells.
CGIO_ERROR = -1
CGIO_FAILURES = {
    "new file": [
        ("cgio_open_file", 1, "cannot write 'new.cgns': cgio_open_file failed as planned"),
        ("cgio_get_root_id", 1, "cannot write 'new.cgns': cgio_get_root_id failed as planned"),
        # The library's own node, then the tree's.
        ("cgio_new_node", 1, "cannot write 'new.cgns': cgio_new_node failed as planned"),
        ("cgio_new_node", 3, "cannot write node 'new/text' to 'new.cgns': cgio_new_node failed as planned"),
        ("cgio_close_file", 1, "cannot write 'new.cgns': cgio_close_file failed as planned"),
    ],
    "read": [
        ("cgio_open_file", 1, "cannot read 'tree.cgns': not a readable HDF5 file (cgio_open_file failed as planned)"),
        ("cgio_get_root_id", 1, "cannot read 'tree.cgns': cgio_get_root_id failed as planned"),
        # Below the file's root, the library's own node is told from the tree's by name and label.
        cgio_reading_fails("cgio_number_children", 1, "/"),
        cgio_reading_fails("cgio_children_ids", 1, "/"),
        cgio_reading_fails("cgio_get_name", 1, "CGNSLibraryVersion"),
        cgio_reading_fails("cgio_get_label", 1, "CGNSLibraryVersion"),
        cgio_reading_fails("cgio_get_name", 3, "new"),
        cgio_reading_fails("cgio_get_label", 2, "new"),
        cgio_reading_fails("cgio_get_data_type", 1, "new"),
        cgio_reading_fails("cgio_get_dimensions", 1, "new"),
        cgio_reading_fails("cgio_read_all_data_type", 1, "new"),
        cgio_reading_fails("cgio_number_children", 2, "new"),
        cgio_reading_fails("cgio_children_ids", 2, "new"),
        cgio_reading_fails("cgio_read_all_data", 1, "new/text"),
        cgio_reading_fails("cgio_number_children", 3, "new/text"),
        ("cgio_close_file", 1, "cannot read 'tree.cgns': cgio_close_file failed as planned"),
    ],
}

# The names that each scenario's directory holds, and the one that holds the content.
NAMES = {
    "new file": (["new.cgns"], "new.cgns"),
    "existing file": (["old.cgns"], "old.cgns"),
    "several hard links": (["old.cgns", "other.cgns"], "old.cgns"),
    "symbolic link": (["link.cgns", "target.cgns"], "target.cgns"),
    "read": (["tree.cgns"], "tree.cgns"),
}


def cases_of(scenario):
    """(case for the child, what it expects) for the scenario: first without a failure, then
    each call failing, each retried call, each open with descriptor 0 freed, each failing HDF5
    call."""
    calls = SCENARIOS[scenario]
    cases = [({"scenario": scenario}, None)]
    for index, call in enumerate(calls):
        nth = sum(1 for before in calls[: index + 1] if before.name == call.name)
        cases.append(({"scenario": scenario, "call": call.name, "nth": nth, "error": call.error}, call))
    for name, nth, failure in RETRIED[scenario]:
        case = {"scenario": scenario, "call": name, "nth": nth, "error": 0 if failure == SHORT else failure,
                "shorten": failure == SHORT}
        cases.append((case, "retried"))
    for name, nth in DESCRIPTOR_0_FREED.get(scenario, []):
        cases.append(({"scenario": scenario, "call": name, "nth": nth, "free descriptor 0": True}, "retried"))
    library_failures = HDF5_FAILURES.get(scenario, []) + [(name, nth, CGIO_ERROR, message)
                                                           for name, nth, message in CGIO_FAILURES.get(scenario, [])]
    for name, nth, error, message in library_failures:
        cases.append(({"scenario": scenario, "call": name, "nth": nth, "error": error},
                      Call(name, "", message=message, left=ABSENT if scenario == "new file" else OLD)))
    return cases


def run_child(directory, cases):
    (directory / "cases.json").write_text(json.dumps(cases))
    environment = dict(os.environ, PYTHONPATH=CHECKS_PATH)
    _, problem = run_python(["-m", "file_layer_child", "cases.json", "results.jsonl"], TIME_BOUND_SECONDS,
                            cwd=directory, env=environment)
    lines = [json.loads(line) for line in (directory / "results.jsonl").read_text().splitlines()] \
        if (directory / "results.jsonl").exists() else []
    if problem:
        started = [line["started"] for line in lines if "started" in line]
        pytest.fail(f"{problem} (in case {cases[started[-1]] if started else None})", pytrace=False)
    new_tree = lines[0]["new tree"]
    return new_tree, {line["case"]: line for line in lines if "case" in line}


def listing(directory):
    """Every name below `directory`, the hidden directory's random part as XXXXXX."""
    from imported_call_faults import relative

    names = []
    for path in sorted(directory.rglob("*")):
        names.append(relative(str(path), directory))
    return sorted(names)


def content_expected(left, old, new):
    if left == OLD:
        return old
    if left == NEW:
        return new
    if left == ABSENT:
        return None
    _, new_bytes = left
    new_bytes = len(new) if new_bytes is None else new_bytes
    return new[:new_bytes] + old[new_bytes:]


def mismatches(scenario, directory):
    cases = cases_of(scenario)
    new_tree, results = run_child(directory, [case for case, _ in cases])
    old = (directory / "reference" / "old.cgns").read_bytes()
    new = (directory / "reference" / "new.cgns").read_bytes()
    read = (directory / "reference" / "read.cgns").read_bytes()
    assert len(old) > len(new) > 1 << 16, "the old content must be the longer, the new more than one copied block"
    names, holder = NAMES[scenario]
    reading = scenario == "read"
    done = {"returned": new_tree if reading else None}
    problems = []
    for index, (case, expected) in enumerate(cases):
        result = results[index]
        what = f"{scenario}: {case.get('call', 'no failure')} #{case.get('nth', 0)} ({case.get('error')})"
        if index == 0:
            expected_record = [(call.name, call.path) for call in SCENARIOS[scenario]]
            if [tuple(call) for call in result["record"]] != expected_record:
                problems.append(f"{what}: the calls made are\n  {result['record']}\nnot the table's\n  {expected_record}")
            expected = Call("", "")
        elif not result["fired"]:
            problems.append(f"{what}: the planned call never came")
        if expected == "retried":
            expected = Call("", "")
        outcome = done if expected.message is None else {"raised": "RuntimeError", "message": expected.message}
        if result["outcome"] != outcome:
            problems.append(f"{what}: gave {result['outcome']}, not {outcome}")
        left = expected.left or (NEW if expected.message is None else ABSENT if scenario == "new file" else OLD)
        if reading:
            left = NEW
        case_directory = directory / f"case-{index}"
        present = [name for name in names if not (name == holder and left == ABSENT)]
        if listing(case_directory) != sorted(present + list(expected.beside)):
            problems.append(f"{what}: left {listing(case_directory)}")
        held = case_directory / holder
        content = held.read_bytes() if held.exists() else None
        if content != (read if reading else content_expected(left, old, new)):
            problems.append(f"{what}: {holder} does not hold {left} ({None if content is None else len(content)} bytes)")
        if scenario == "several hard links" and os.stat(held).st_ino != os.stat(case_directory / "other.cgns").st_ino:
            problems.append(f"{what}: the two names no longer name one file")
        if scenario == "symbolic link" and os.readlink(case_directory / "link.cgns") != LINK_TARGET:
            problems.append(f"{what}: the symbolic link changed")
    return problems


@pytest.mark.parametrize("scenario", list(SCENARIOS))
def test_each_call_of_the_file_layer_failing_gives_its_message_and_leaves_the_file_as_said(tmp_path, scenario):
    problems = mismatches(scenario, tmp_path)
    assert not problems, "\n".join(problems)


@pytest.mark.parametrize(
    ("argument", "shown"),
    [
        pytest.param("{case}/.cgns-write-a1B2c3/new.cgns {case}/old.cgns", ".cgns-write-XXXXXX/new.cgns old.cgns",
                     id="two-paths"),
        pytest.param("{case}/a b.cgns {case}", "a b.cgns .", id="a-blank-in-the-name-and-the-folder-itself"),
        pytest.param("{case}", ".", id="the-folder-alone"),
        pytest.param("{case}-2/old.cgns", "{case}-2/old.cgns", id="another-folder-that-begins-the-same"),
    ],
)
def test_the_calls_recorded_show_paths_relative_to_the_case_whatever_its_folder_holds(awkward_folder, argument, shown):
    from imported_call_faults import relative

    case = awkward_folder / "case-0"
    assert relative(argument.format(case=case), case) == shown.format(case=case)


HDF5_SIGNATURE = b"\x89HDF\r\n\x1a\n"


@pytest.mark.parametrize(
    ("content", "cause"),
    [
        pytest.param(HDF5_SIGNATURE[:7], "not an HDF5 file", id="its first 7 bytes"),
        pytest.param(HDF5_SIGNATURE[:7] + bytes(101), "not an HDF5 file", id="the 8th byte wrong"),
        # Past the signature check: HDF5 refuses it.
        pytest.param(HDF5_SIGNATURE, "not a readable HDF5 file (File-open error)", id="the signature alone"),
    ],
)
def test_reading_checks_the_eight_bytes_of_the_signature_and_no_more(tmp_path, content, cause):
    import core_bindings

    path = tmp_path / "signed.cgns"
    path.write_bytes(content)
    with pytest.raises(RuntimeError) as raised:
        core_bindings.read_tree(str(path))
    assert str(raised.value) == f"cannot read '{path}': {cause}"


def test_a_file_with_two_hard_links_overwritten_by_shorter_content_has_its_size(tmp_path):
    import core_bindings
    import numpy as np

    from tree_building import node_with

    first, second, fresh = tmp_path / "first.cgns", tmp_path / "second.cgns", tmp_path / "fresh.cgns"
    core_bindings.write_tree(str(first), node_with("old", np.arange(50_000.0)))
    os.link(first, second)
    core_bindings.write_tree(str(second), node_with("new", np.arange(3.0)))
    core_bindings.write_tree(str(fresh), node_with("new", np.arange(3.0)))
    assert first.stat().st_size == second.stat().st_size == fresh.stat().st_size
    assert first.stat().st_nlink == 2
    assert core_bindings.read_tree(str(first)).data().tolist() == [0.0, 1.0, 2.0]
