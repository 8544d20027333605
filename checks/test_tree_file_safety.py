"""Tree files that the library must not trust, and writes that must not lose the file they
replace: files crafted with h5py from a valid one, truncated and bit-flipped copies of a
valid file, refused and failing writes over an existing file, paths that are no regular file,
odd names, and a deep tree.

Each case runs in a child process with a time bound, so that a crash or a hang fails the case
and not the run. The child inherits the environment (a sanitizer runtime preloaded by
scripts/run-sanitized too), builds its trees, calls the library and prints one JSON line: what
the case returned, or the class and message of the exception it raised."""

import json
import os
import pathlib
import random
import re
import shutil
import socket
import stat
import textwrap

import h5py
import numpy as np
import pytest

import core_bindings
import tests
from child_process import run_python
from file_layer_text import escaped
from tree_building import varied_tree

CHILD_TIME_LIMIT = 120  # seconds; ample under the sanitizers, short of a hang

CHILD_PRELUDE = """
import json, os, sys
sys.path[:0] = [{build!r}, {checks!r}]
import numpy as np
import core_bindings
from core_bindings import Array, Node
from tree_building import node_with
ARGS = json.loads({args!r})

def outcome_of(call, *args):
    try:
        return {{"returned": call(*args)}}
    except Exception as error:
        return {{"raised": type(error).__name__, "message": str(error)}}

def node_count(tree):
    count, waiting = 0, [tree]
    while waiting:
        count += 1
        waiting.extend(waiting.pop().children())
    return count
"""

CHILD_EPILOGUE = """
print(json.dumps(outcome_of(case)))
"""


def run_in_child(body, cwd=None, **args):
    """The outcome of `case()` defined by `body`, run in a child interpreter (one that has the
    built modules imported already) in `cwd`, by default this process's folder."""
    build = str(pathlib.Path(core_bindings.__file__).parent)
    checks = str(pathlib.Path(__file__).resolve().parent)
    script = CHILD_PRELUDE.format(build=build, checks=checks, args=json.dumps(args)) + textwrap.dedent(body) + CHILD_EPILOGUE
    output, problem = run_python(["-c", script], CHILD_TIME_LIMIT, cwd=cwd, preloaded=build)
    if problem or not output.strip():
        pytest.fail(problem or "the child process printed no outcome")
    return json.loads(output.splitlines()[-1])


def refused(exception_class, message):
    return {"raised": exception_class, "message": message}


def hdf5_cannot(what):
    """The cause that the library gives where HDF5 fails to `what`: its own words, then HDF5's
    account in parentheses, whose words differ by HDF5 version ("unable to open group" in 1.10,
    "unable to synchronously open group" in 1.14). Any account matches, but none at all."""
    return re.compile(re.escape(f"HDF5 cannot {what} (") + r"(?!no further cause given\)).+\)")


def either(text, pattern):
    return re.compile(f"{re.escape(text)}|{pattern.pattern}")


def refused_with(outcome, start, cause):
    """Whether `outcome` is a RuntimeError whose message is `start`, then `cause`: a text, or a
    pattern that the rest matches whole."""
    if isinstance(cause, str):
        return outcome == refused("RuntimeError", start + cause)
    message = outcome.get("message", "")
    return (outcome.get("raised") == "RuntimeError" and message.startswith(start)
            and cause.fullmatch(message[len(start):]) is not None)


READ_TREE = """
def case():
    tree = core_bindings.read_tree(ARGS["path"])
    return node_count(tree)
"""


def read_in_child(path):
    return run_in_child(READ_TREE, path=str(path))


# --- files crafted with h5py from the file that test_write_nodes writes: a{b{d}, c} ----------


def set_attribute(group, name, value, dtype=None):
    def edit(file):
        del file[group].attrs[name]
        file[group].attrs.create(name, value, dtype=dtype)

    return edit


def replace_data(group, data):
    def edit(file):
        del file[group][" data"]
        file[group][" data"] = data

    return edit


def link_child(group, name, target):
    def edit(file):
        file[group][name] = target(file) if callable(target) else target

    return edit


def new_data(group, **dataset):
    def edit(file):
        del file[group][" data"]
        file[group].create_dataset(" data", **dataset)

    return edit


def beside(file, name):
    return pathlib.Path(file.filename).with_name(name)


def make_outside_file(path):
    path.write_bytes(b"the bytes of another file")


def external_data(make_outside):
    """The text of a/c kept in a file beside the tree file, made by `make_outside`."""

    def edit(file):
        outside = beside(file, "outside")
        make_outside(outside)
        new_data("a/c", shape=(4,), dtype="i1", external=[(str(outside), 0, h5py.h5f.UNLIMITED)])(file)

    return edit


def data_in_another_file(file):
    """The data of a/b, float32 as its data type says, in an HDF5 file beside the tree file."""
    outside = beside(file, "outside.h5")
    with h5py.File(outside, "w") as other:
        other["values"] = np.arange(5, dtype=np.float32)
    return h5py.ExternalLink(str(outside), "/values")


def virtual_data(file):
    """The data of a made of a data set in another HDF5 file."""
    outside = beside(file, "outside.h5")
    with h5py.File(outside, "w") as other:
        other["values"] = np.arange(10, dtype=np.int32)
    layout = h5py.VirtualLayout(shape=(10,), dtype=np.int32)
    layout[:] = h5py.VirtualSource(str(outside), "values", shape=(10,))
    del file["a"][" data"]
    file["a"].create_virtual_dataset(" data", layout)


def virtual_data_of_unlimited_size_in_a_fifo(file):
    """HDF5 finds the size of such a data set by opening the file it names, here a FIFO."""
    outside = beside(file, "outside.fifo")
    os.mkfifo(outside)
    unlimited = h5py.h5s.UNLIMITED
    virtual = h5py.h5s.create_simple((10,), (unlimited,))
    virtual.select_hyperslab((0,), (1,), (1,), (unlimited,))
    source = h5py.h5s.create_simple((10,), (unlimited,))
    source.select_hyperslab((0,), (1,), (1,), (unlimited,))
    properties = h5py.h5p.create(h5py.h5p.DATASET_CREATE)
    properties.set_virtual(virtual, str(outside).encode(), b"values", source)
    virtual.select_all()
    del file["a"][" data"]
    h5py.h5d.create(file["a"].id, b" data", h5py.h5t.STD_I32LE, virtual, dcpl=properties)


def half_written_data(file):
    new_data("a", shape=(1000,), dtype="i4", chunks=(100,), compression="gzip")(file)
    file["a"][" data"][:500] = 1


def damaged_root(file):
    """Returns the edit of the closed file: a byte of the object header of the file's root
    changed, which its checksum then refuses."""
    address = h5py.h5o.get_info(file.id).addr

    def edit_bytes(path):
        content = bytearray(path.read_bytes())
        assert content[address:address + 4] == b"OHDR"
        content[address + 6] ^= 0xFF
        path.write_bytes(bytes(content))

    return edit_bytes


def declared_past_what_is_stored(file):
    """Returns the edit of the closed file: the extent in the data set's dataspace, 777, made
    900 (HDF5 keeps the stored size apart)."""
    replace_data("a", np.arange(777, dtype=np.int32))(file)

    def edit_bytes(path):
        content = path.read_bytes()
        at = content.index((777).to_bytes(8, "little"))
        path.write_bytes(content[:at] + (900).to_bytes(8, "little") + content[at + 8:])

    return edit_bytes


def delete(group, name=None, attribute=None):
    def edit(file):
        if attribute:
            del file[group].attrs[attribute]
        else:
            del file[group][name]

    return edit


def edits(*each):
    def edit(file):
        for one in each:
            one(file)

    return edit


CRAFTED = [
    pytest.param(set_attribute("a/b", "name", np.bytes_(b"b" * 40)), "a/b",
                 "its name attribute has 40 bytes, CGNS reads at most 33", id="name of 40 bytes"),
    pytest.param(set_attribute("a/b", "label", np.bytes_(b"t" * 40)), "a/b",
                 "its label attribute has 40 bytes, CGNS reads at most 33", id="label of 40 bytes"),
    pytest.param(set_attribute("a/b", "type", np.bytes_(b"R4R4")), "a/b",
                 "its type attribute has 4 bytes, CGNS reads at most 3", id="data type of 4 bytes"),
    pytest.param(set_attribute("a/b", "name", np.bytes_(b"bb")), "a/b",
                 "its name attribute does not end with a NUL byte within its 2 bytes, as CGNS needs", id="name without NUL"),
    pytest.param(set_attribute("a/b", "label", "DataArray_t", dtype=h5py.string_dtype()), "a/b",
                 "its label attribute is a variable-length string, CGNS reads fixed-length ones", id="variable-length label"),
    pytest.param(set_attribute("a/b", "name", np.int32(5)), "a/b",
                 "its name attribute holds 4-byte signed integers, not a text", id="name of an integer"),
    pytest.param(set_attribute("a/b", "name", np.array([b"b", b"c"], dtype="S33")), "a/b",
                 "its name attribute holds 2 texts, CGNS reads one", id="two names"),
    pytest.param(set_attribute("a/b", "type", b"\xff\xfe", dtype="S3"), "a/b", "CGNS data type '\\xff\\xfe' is not read",
                 id="data type of bytes that are no UTF-8"),
    pytest.param(set_attribute("a/b", "type", "é".encode(), dtype="S3"), "a/b", "CGNS data type 'é' is not read",
                 id="data type of UTF-8 text"),
    pytest.param(set_attribute("a/b", "type", b"LK", dtype="S3"), "a/b",
                 "it is a CGNS link to another node, which is not read", id="CGNS link"),
    pytest.param(replace_data("a", np.arange(10.0)), "a",
                 "its data type is 'I4' but its data set holds 8-byte floating-point numbers", id="I4 on float64"),
    pytest.param(replace_data("a", np.arange(10, dtype=np.int64)), "a",
                 "its data type is 'I4' but its data set holds 8-byte signed integers", id="I4 on int64"),
    pytest.param(replace_data("a", np.arange(10, dtype=np.int8)), "a",
                 "its data type is 'I4' but its data set holds 1-byte signed integers", id="I4 on int8"),
    pytest.param(replace_data("a/b", np.arange(5, dtype=np.uint32)), "a/b",
                 "its data type is 'R4' but its data set holds 4-byte unsigned integers", id="R4 on uint32"),
    pytest.param(replace_data("a/c", np.arange(4, dtype=np.int32)), "a/c",
                 "its data type is 'C1' but its data set holds 4-byte signed integers", id="C1 on int32"),
    # One byte, as a text's are, but of no text.
    pytest.param(replace_data("a/c", np.zeros(4, dtype="V1")), "a/c",
                 "its data type is 'C1' but its data set holds 1-byte values that are not numbers", id="C1 on opaque bytes"),
    # Without elements the data are none, yet of the wrong type all the same.
    pytest.param(new_data("a/b", shape=(0,), dtype="i8"), "a/b",
                 "its data type is 'R4' but its data set holds 8-byte signed integers", id="R4 on int64 without elements"),
    pytest.param(new_data("a/c", shape=(3, 0), dtype="f8"), "a/c",
                 "its data type is 'C1' but its data set holds 8-byte floating-point numbers", id="C1 on float64 without elements"),
    pytest.param(replace_data("a", np.zeros(3, dtype=[("x", "i4")])), "a",
                 "its data type is 'I4' but its data set holds compound values", id="compound data"),
    pytest.param(replace_data("a/c", np.array(["toto"], dtype=h5py.string_dtype())), "a/c",
                 "its data type is 'C1' but its data set holds variable-length strings", id="variable-length text"),
    pytest.param(replace_data("a", np.zeros((1,) * 13, dtype=np.int32)), "a",
                 "its data has 13 dimensions, CGNS reads at most 12", id="13 dimensions"),
    pytest.param(replace_data("a", np.zeros((1,) * 32, dtype=np.int32)), "a",
                 "its data has 32 dimensions, CGNS reads at most 12", id="32 dimensions"),
    pytest.param(replace_data("a", np.int32(5)), "a",
                 "its data set has no dimensions, CGNS data have at least one", id="scalar data"),
    pytest.param(new_data("a", shape=(10,), dtype="i4"), "a", "its data set was never written", id="data never written"),
    pytest.param(new_data("a", shape=(2**28,), dtype="i4", chunks=(2**20,), compression="gzip"), "a",
                 "its data set was never written", id="compressed data never written"),
    pytest.param(new_data("a/c", shape=(2**31 - 1,), dtype="i1", chunks=(2**20,), compression="gzip"), "a/c",
                 "its data set was never written", id="text of 2 GiB never written"),
    pytest.param(half_written_data, "a", "its data set was written only in part: 5 of its 10 chunks", id="data half written"),
    # HDF5 1.14 refuses the data set at open: its extent is then past the largest it allows.
    pytest.param(declared_past_what_is_stored, "a",
                 either("its data set stores 3108 of the 3600 bytes that it declares", hdf5_cannot("open its data set")),
                 id="data declared past what is stored"),
    pytest.param(new_data("a", shape=(3, 2**30, 2**30), dtype="i4", chunks=(1, 1024, 1024), compression="gzip"), "a",
                 "its data of 3 x 1073741824 x 1073741824 elements of 4 bytes are more than memory can hold",
                 id="2^62 elements"),
    pytest.param(new_data("a", shape=(0, 2**31 - 1, 2**31 - 1, 2**31 - 1), dtype="i4"), "a",
                 "its data of 0 x 2147483647 x 2147483647 x 2147483647 elements of 4 bytes are more than memory can hold",
                 id="no elements but strides past 2^63"),
    pytest.param(external_data(make_outside_file), "a/c", "its data set keeps its values in another file, which is not read",
                 id="data in another file"),
    pytest.param(external_data(os.mkfifo), "a/c", "its data set keeps its values in another file, which is not read",
                 id="data in a FIFO"),
    pytest.param(virtual_data, "a", "its data set is an HDF5 virtual data set, made of data sets in other files, which are not read",
                 id="virtual data set"),
    pytest.param(virtual_data_of_unlimited_size_in_a_fifo, "a",
                 "its data set is an HDF5 virtual data set, made of data sets in other files, which are not read",
                 id="virtual data set of unlimited size in a FIFO"),
    pytest.param(new_data("a", data=np.zeros(1000, dtype=np.int32), compression="lzf"), "a",
                 "its data set is filtered by HDF5 filter 32000, which this HDF5 does not have built in",
                 id="filter from a plugin"),
    pytest.param(link_child("a/b/d", "up", lambda file: file["a"]), "a/b/d",
                 "its child 'up' is a link back to a node above it, which would make the tree endless", id="link to an ancestor"),
    pytest.param(link_child("a/b/d", "d", lambda file: file["a/b/d"]), "a/b/d",
                 "its child 'd' is a link back to a node above it, which would make the tree endless", id="link to itself"),
    pytest.param(link_child("a/b/d", "again", lambda file: file["a/c"]), "a/b/d",
                 "its child 'again' is a node that the file also holds in another place", id="node in two places"),
    pytest.param(link_child("a/b/d", "soft", h5py.SoftLink("/a")), "a/b/d",
                 "its child 'soft' is an HDF5 soft link, which is not read", id="soft link"),
    pytest.param(link_child("a/b/d", "outside", h5py.ExternalLink("other.cgns", "/a")), "a/b/d",
                 "its child 'outside' is an HDF5 external link, which is not read", id="external link"),
    # Data of the right type and shape, but not in the node's own data set.
    pytest.param(edits(delete("a/b", " data"), link_child("a/b", " data", h5py.SoftLink("/CGNSLibraryVersion/ data"))),
                 "a/b", "its data is an HDF5 soft link, which is not read", id="data through a soft link"),
    pytest.param(edits(delete("a/b", " data"), link_child("a/b", " data", data_in_another_file)), "a/b",
                 "its data is an HDF5 external link, which is not read", id="data through an external link"),
    pytest.param(link_child("a/b/d", "values", np.arange(3)), "a/b/d",
                 "its child 'values' is an HDF5 data set, not a CGNS node", id="data set as child"),
    pytest.param(delete("a/b", " data"), "a/b", "its data type is 'R4' but it has no data set", id="data set removed"),
    pytest.param(delete("a/b", attribute="name"), "a/b", "it has no name attribute", id="name removed"),
    pytest.param(delete("a/b", attribute="label"), "a/b", "it has no label attribute", id="label removed"),
    pytest.param(delete("a/b", attribute="type"), "a/b", "it has no type attribute", id="data type removed"),
    pytest.param(delete("/", attribute="label"), "/", "it has no label attribute", id="label of the file's root removed"),
    pytest.param(delete("/", attribute="name"), "/", "it has no name attribute", id="name of the file's root removed"),
    pytest.param(delete("CGNSLibraryVersion", attribute="type"), "CGNSLibraryVersion", "it has no type attribute",
                 id="data type of the version node removed"),
    pytest.param(set_attribute("/", "type", np.bytes_(b"M" * 300)), "/", "its type attribute has 300 bytes, CGNS reads at most 3",
                 id="data type of the file's root of 300 bytes"),
    pytest.param(damaged_root, "/", hdf5_cannot("open it"), id="root that does not open"),
    pytest.param(link_child("/", "soft", h5py.SoftLink("/a")), "/", "its child 'soft' is an HDF5 soft link, which is not read",
                 id="soft link below the file's root"),
]


@pytest.fixture
def valid_file(tmp_path):
    path = tmp_path / "crafted.cgns"
    tests.io.test_write_nodes(str(path))
    return path


@pytest.mark.parametrize(("edit", "node", "cause"), CRAFTED)
def test_a_crafted_file_is_refused_naming_the_file_the_node_and_the_cause(valid_file, edit, node, cause):
    with h5py.File(valid_file, "r+") as file:
        edit_bytes = edit(file)
    if edit_bytes:
        edit_bytes(valid_file)
    outcome = read_in_child(valid_file)
    assert refused_with(outcome, f"cannot read node '{node}' of '{valid_file}': ", cause), outcome


def test_files_whose_root_does_not_open_leave_the_library_able_to_read(valid_file, tmp_path):
    # cgio takes such a file and cannot close it again: its table of open files filled up
    # after some hundred of them, and no file could be read any more.
    damaged = tmp_path / "damaged.cgns"
    shutil.copyfile(valid_file, damaged)
    with h5py.File(damaged, "r") as file:
        edit_bytes = damaged_root(file)
    edit_bytes(damaged)
    body = """
    def case():
        messages = set()
        for _ in range(500):
            messages.add(outcome_of(core_bindings.read_tree, ARGS["damaged"])["message"])
        return sorted(messages) + [node_count(core_bindings.read_tree(ARGS["valid"]))]
    """
    outcome = run_in_child(body, damaged=str(damaged), valid=str(valid_file))
    *messages, count = outcome.get("returned", [None])
    assert len(messages) == 1 and count == 4, outcome
    assert refused_with(refused("RuntimeError", messages[0]), f"cannot read node '/' of '{damaged}': ", hdf5_cannot("open it"))


@pytest.mark.parametrize(
    "filters",
    [
        pytest.param({"compression": "gzip"}, id="gzip"),
        pytest.param({"compression": "gzip", "shuffle": True, "fletcher32": True}, id="shuffled gzip with checksums"),
        pytest.param({"scaleoffset": 0}, id="scale-offset"),
    ],
)
def test_filtered_data_whose_chunks_are_all_written_are_read(valid_file, filters):
    # 1001 elements in chunks of 100: the last chunk holds one.
    values = np.arange(-500, 501, dtype=np.int32)
    with h5py.File(valid_file, "r+") as file:
        new_data("a", data=values, chunks=(100,), **filters)(file)
    body = """
    def case():
        return core_bindings.read_tree(ARGS["path"]).data().tolist()
    """
    assert run_in_child(body, path=str(valid_file)) == {"returned": values.tolist()}


def data_in_layout(group, values, layout):
    """An edit that stores `values` as the group's data set in an HDF5 layout of storage."""

    def edit(file):
        del file[group][" data"]
        properties = h5py.h5p.create(h5py.h5p.DATASET_CREATE)
        if layout == h5py.h5d.CHUNKED:
            properties.set_chunk((4,))
        else:
            properties.set_layout(layout)
        space = h5py.h5s.create_simple(values.shape)
        stored = h5py.h5d.create(file[group].id, b" data", h5py.h5t.py_create(values.dtype), space, properties)
        stored.write(h5py.h5s.ALL, h5py.h5s.ALL, values)

    return edit


# HDF5 keeps a small data set's values in its header (compact), a large one's in one block
# or in chunks: each is read alike.
@pytest.mark.parametrize(
    "layout", [h5py.h5d.COMPACT, h5py.h5d.CONTIGUOUS, h5py.h5d.CHUNKED], ids=["compact", "contiguous", "chunked"]
)
def test_data_kept_in_each_hdf5_layout_is_read(valid_file, layout):
    values = np.arange(10, 20, dtype=np.int32)
    with h5py.File(valid_file, "r+") as file:
        data_in_layout("a", values, layout)(file)
        assert file["a/ data"].id.get_create_plist().get_layout() == layout
    np.testing.assert_array_equal(core_bindings.read_tree(str(valid_file)).data(), values)


def test_data_stored_in_the_other_byte_order_is_read_as_its_values(valid_file):
    with h5py.File(valid_file, "r+") as file:
        replace_data("a", np.arange(10, 20, dtype=">i4"))(file)
    data = core_bindings.read_tree(str(valid_file)).data()
    assert data.dtype == np.int32
    np.testing.assert_array_equal(data, np.arange(10, 20))


# Data sets without elements, as other tools write them (the library writes none: an array
# without elements is no data), of each data type, an extent of 0 in any axis or in several.
NO_ELEMENTS = [
    pytest.param(b"I4", {"shape": (0,), "dtype": "<i4"}, id="I4 (0,)"),
    pytest.param(b"I8", {"shape": (2, 0), "dtype": "<i8"}, id="I8 (2, 0)"),
    pytest.param(b"U4", {"shape": (0, 3), "dtype": ">u4"}, id="U4 (0, 3) in the other byte order"),
    pytest.param(b"U8", {"shape": (0, 0), "dtype": "<u8"}, id="U8 (0, 0)"),
    pytest.param(b"R4", {"shape": (2, 0, 3), "dtype": "<f4", "chunks": (1, 1, 3), "maxshape": (None,) * 3,
                         "compression": "gzip"}, id="R4 (2, 0, 3) compressed"),
    pytest.param(b"R8", {"shape": (1,) * 11 + (0,), "dtype": "<f8"}, id="R8 of 12 dimensions, the last 0"),
    pytest.param(b"C1", {"shape": (0,), "dtype": "i1"}, id="C1 (0,)"),
    # Text of two dimensions is refused, but not without elements, in either axis.
    pytest.param(b"C1", {"shape": (3, 0), "dtype": "u1"}, id="C1 (3, 0)"),
    pytest.param(b"C1", {"shape": (0, 3), "dtype": "i1"}, id="C1 (0, 3)"),
]


@pytest.mark.parametrize(("data_type", "data_set"), NO_ELEMENTS)
def test_a_data_set_without_elements_reads_as_no_data(valid_file, data_type, data_set):
    with h5py.File(valid_file, "r+") as file:
        set_attribute("a", "type", data_type, dtype="S3")(file)
        new_data("a", **data_set)(file)
    body = """
    def case():
        tree = core_bindings.read_tree(ARGS["path"])
        return [tree.noData(), tree.data(), node_count(tree)]
    """
    assert run_in_child(body, path=str(valid_file)) == {"returned": [True, None, 4]}


# --- truncated and bit-flipped copies of a valid file, from a fixed seed ----------------------

FUZZ_SEED = 91_2026
FUZZ_TRUNCATIONS = 16
FUZZ_FLIPS = 40


def fuzz_cases():
    """(kind, fraction of the file, bit) for each copy: the cut or the flipped bit."""
    generator = random.Random(FUZZ_SEED)
    cases = [("truncated", generator.random(), 0) for _ in range(FUZZ_TRUNCATIONS)]
    cases += [("flipped", generator.random(), generator.randrange(8)) for _ in range(FUZZ_FLIPS)]
    return [pytest.param(*case, id=f"{case[0]} at {case[1]:.4f} bit {case[2]}") for case in cases]


def write_fuzz_source(path):
    core_bindings.write_tree(str(path), varied_tree())


@pytest.mark.parametrize(("kind", "fraction", "bit"), fuzz_cases())
def test_a_damaged_copy_of_a_valid_file_gives_a_tree_or_an_exception_naming_the_file(tmp_path, kind, fraction, bit):
    source = tmp_path / "source.cgns"
    write_fuzz_source(source)
    content = bytearray(source.read_bytes())
    position = int(fraction * len(content))
    if kind == "truncated":
        content = content[:position]
    else:
        content[position] ^= 1 << bit
    damaged = tmp_path / "damaged.cgns"
    damaged.write_bytes(bytes(content))
    outcome = read_in_child(damaged)
    if "raised" in outcome:
        assert outcome["raised"] == "RuntimeError", outcome
        assert outcome["message"].startswith("cannot "), outcome
        assert f"'{damaged}'" in outcome["message"], outcome
    else:
        assert isinstance(outcome["returned"], int) and outcome["returned"] >= 1


def test_the_fuzz_source_itself_reads_back_whole(tmp_path):
    write_fuzz_source(tmp_path / "source.cgns")
    assert read_in_child(tmp_path / "source.cgns") == {"returned": 10}


# --- writes over an existing file that are refused or fail on the way ------------------------

WRITE_OVER_OLD = """
import signal, resource
from resource_limits import lower_limit

def case():
    old = ARGS["old"]
    before = open(old, "rb").read()
    if ARGS["file_size_limit"]:
        # A full disk for this process: writes past the limit fail with EFBIG.
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        lower_limit(resource.RLIMIT_FSIZE, ARGS["file_size_limit"])
    outcome = outcome_of(core_bindings.write_tree, ARGS["target"], eval(ARGS["tree"]))
    return {
        "outcome": outcome,
        "old file unchanged": open(old, "rb").read() == before,
        "old tree": core_bindings.read_tree(old).name(),
        "files": sorted(os.listdir(os.path.dirname(old))),
    }
"""


@pytest.fixture
def old_file(tmp_path):
    path = tmp_path / "old.cgns"
    core_bindings.write_tree(str(path), core_bindings.Node("old"))
    return path


def white_space_case(name):
    return pytest.param(f"node_with({name!r})", escaped(name), "its name begins or ends with white space, which CGNS drops",
                        id=f"name {name!r}")


@pytest.mark.parametrize(
    ("tree", "node", "cause"),
    [
        pytest.param("node_with('a', children=[node_with('b'), node_with('b')])", "a/b",
                     "its parent has another child of that name before it", id="siblings of one name"),
        pytest.param("node_with('a', children=[node_with('b/c')])", "a/b/c", "its name is '.' or holds a '/', which CGNS refuses",
                     id="slash in a name"),
        pytest.param("node_with('a', children=[node_with('.')])", "a/.", "its name is '.' or holds a '/', which CGNS refuses",
                     id="name '.'"),
        pytest.param("node_with('')", "", "its name is empty, which CGNS refuses", id="empty name"),
        white_space_case(" "),
        white_space_case("\t"),
        white_space_case("a\n"),
        white_space_case("\ra"),
        white_space_case("a\f"),
        pytest.param("node_with('CGNSLibraryVersion')", "CGNSLibraryVersion",
                     "the root cannot be named like the CGNSLibraryVersion node written beside it", id="library version name"),
        pytest.param("node_with('a', children=[node_with('b\\0c')])", "a/b\\0c",
                     "its name 'b\\0c' holds a NUL byte, which CGNS would cut it at", id="NUL in a name"),
        pytest.param("node_with('a', type_='Data\\0Array_t')", "a",
                     "its type 'Data\\0Array_t' holds a NUL byte, which CGNS would cut it at", id="NUL in a type"),
        pytest.param("node_with('a', children=[node_with('n' * 33)])", "a/" + "n" * 33,
                     f"its name '{'n' * 33}' has 33 bytes, CGNS allows at most 32", id="long name"),
        pytest.param("node_with('a', np.zeros((1,) * 13))", "a", "it has 13 dimensions, CGNS allows at most 12", id="13 dimensions"),
        pytest.param("node_with('a', np.zeros(2, dtype=bool))", "a", "CGNS has no data type for elements of type bool", id="bool data"),
    ],
)
def test_a_refused_tree_leaves_the_old_file_as_it_was(old_file, tree, node, cause):
    outcome = run_in_child(WRITE_OVER_OLD, old=str(old_file), target=str(old_file), tree=tree, file_size_limit=0)
    assert outcome["returned"] == {
        "outcome": refused("ValueError", f"cannot write node '{node}' to '{old_file}': {cause}"),
        "old file unchanged": True,
        "old tree": "old",
        "files": ["old.cgns"],
    }


@pytest.mark.parametrize("hard_links", [1, 2], ids=["one link", "two hard links"])
def test_a_write_that_finds_no_room_is_refused_before_it_begins_and_leaves_the_old_file(old_file, hard_links):
    if hard_links == 2:
        os.link(old_file, old_file.with_name("other.cgns"))
    outcome = run_in_child(WRITE_OVER_OLD, old=str(old_file), target=str(old_file),
                           tree="node_with('big', np.arange(1 << 19, dtype=np.float64))", file_size_limit=1 << 20)
    write = outcome["returned"].pop("outcome")
    assert write["raised"] == "RuntimeError"
    assert re.fullmatch(rf"cannot write '{re.escape(str(old_file))}': cannot reserve \d+ bytes for the new file: File too large",
                        write["message"]), write["message"]
    # The child's own reading after it, and its clean exit, show that the library goes on working.
    assert outcome["returned"] == {"old file unchanged": True, "old tree": "old", "files": ["old.cgns", "other.cgns"][:hard_links]}


def test_a_write_that_succeeds_replaces_the_old_file_and_leaves_nothing_else(old_file):
    outcome = run_in_child(WRITE_OVER_OLD, old=str(old_file), target=str(old_file), tree="node_with('new')", file_size_limit=0)
    assert outcome["returned"] == {"outcome": {"returned": None}, "old file unchanged": False, "old tree": "new", "files": ["old.cgns"]}


# --- paths that name no regular file, links, names with a NUL (made in a temporary directory) ---

WRITE_OR_READ = """
def case():
    if ARGS["write"]:
        return core_bindings.write_tree(ARGS["path"], node_with("new"))
    return core_bindings.read_tree(ARGS["path"]).name()
"""


def make_fifo(path):
    os.mkfifo(path)


def make_socket(path):
    # Bound by its name in its directory: socket paths may not be longer than 107 bytes.
    listening = socket.socket(socket.AF_UNIX)
    here = os.getcwd()
    os.chdir(path.parent)
    try:
        listening.bind(path.name)
    finally:
        os.chdir(here)
    return listening


def make_device(major, minor):
    def make(path):
        try:
            os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(major, minor))
        except PermissionError:
            pytest.skip("this machine does not let the tests make device nodes")

    return make


NOT_REGULAR = [
    pytest.param(make_fifo, "a FIFO", stat.S_ISFIFO, id="FIFO"),
    pytest.param(make_socket, "a socket", stat.S_ISSOCK, id="socket"),
    pytest.param(make_device(1, 3), "a character device", stat.S_ISCHR, id="device like /dev/null"),
    pytest.param(make_device(1, 5), "a character device", stat.S_ISCHR, id="device like /dev/zero"),
]


@pytest.mark.parametrize("write", [True, False], ids=["write", "read"])
@pytest.mark.parametrize(("make", "kind", "is_kind"), NOT_REGULAR)
def test_a_path_that_is_no_regular_file_is_refused_without_blocking_or_replacing_it(tmp_path, write, make, kind, is_kind):
    path = tmp_path / "special.cgns"
    keep = make(path)
    outcome = run_in_child(WRITE_OR_READ, path=str(path), write=write)
    purpose = "writing" if write else "reading"
    assert outcome == refused("RuntimeError", f"cannot open '{path}' for {purpose}: {kind}, not a regular file")
    assert is_kind(os.lstat(path).st_mode)
    del keep


def test_writing_through_a_symbolic_link_writes_its_target_and_keeps_the_link(tmp_path):
    target = tmp_path / "target.cgns"
    core_bindings.write_tree(str(target), core_bindings.Node("old"))
    (tmp_path / "link.cgns").symlink_to("target.cgns")
    (tmp_path / "link2.cgns").symlink_to(tmp_path / "link.cgns")
    assert run_in_child(WRITE_OR_READ, path=str(tmp_path / "link2.cgns"), write=True) == {"returned": None}
    assert os.readlink(tmp_path / "link.cgns") == "target.cgns"
    assert (tmp_path / "link2.cgns").is_symlink()
    assert core_bindings.read_tree(str(target)).name() == "new"
    assert sorted(os.listdir(tmp_path)) == ["link.cgns", "link2.cgns", "target.cgns"]


def test_writing_through_a_dangling_symbolic_link_makes_its_target(tmp_path):
    (tmp_path / "link.cgns").symlink_to("sub/target.cgns")
    (tmp_path / "sub").mkdir()
    assert run_in_child(WRITE_OR_READ, path=str(tmp_path / "link.cgns"), write=True) == {"returned": None}
    assert (tmp_path / "link.cgns").is_symlink()
    assert core_bindings.read_tree(str(tmp_path / "sub" / "target.cgns")).name() == "new"


def test_a_loop_of_symbolic_links_is_refused(tmp_path):
    (tmp_path / "a.cgns").symlink_to("b.cgns")
    (tmp_path / "b.cgns").symlink_to("a.cgns")
    path = tmp_path / "a.cgns"
    for write, purpose in ((True, "writing"), (False, "reading")):
        assert run_in_child(WRITE_OR_READ, path=str(path), write=write) == refused(
            "RuntimeError", f"cannot open '{path}' for {purpose}: Too many levels of symbolic links")


def test_writing_a_file_with_two_hard_links_changes_it_for_both(tmp_path):
    first, second = tmp_path / "first.cgns", tmp_path / "second.cgns"
    core_bindings.write_tree(str(first), core_bindings.Node("old"))
    os.link(first, second)
    inode = first.stat().st_ino
    assert run_in_child(WRITE_OR_READ, path=str(second), write=True) == {"returned": None}
    assert (first.stat().st_ino, second.stat().st_ino, first.stat().st_nlink) == (inode, inode, 2)
    assert core_bindings.read_tree(str(first)).name() == "new"
    assert sorted(os.listdir(tmp_path)) == ["first.cgns", "second.cgns"]


def test_a_replaced_file_keeps_its_permissions(tmp_path):
    path = tmp_path / "kept.cgns"
    core_bindings.write_tree(str(path), core_bindings.Node("old"))
    path.chmod(0o640)
    assert run_in_child(WRITE_OR_READ, path=str(path), write=True) == {"returned": None}
    assert stat.S_IMODE(path.stat().st_mode) == 0o640


# Names relative to the child's folder, which holds "a": the NUL would cut the name to it.
@pytest.mark.parametrize("write", [True, False], ids=["write", "read"])
@pytest.mark.parametrize(
    ("name", "message"),
    [
        pytest.param("a\0b.cgns", "'a\\0b.cgns': the file name holds a NUL byte, which the system would cut it at", id="NUL"),
        pytest.param("", "'': the file name is empty", id="empty"),
    ],
)
def test_a_file_name_that_names_no_file_is_refused_and_nothing_is_made(tmp_path, write, name, message):
    core_bindings.write_tree(str(tmp_path / "a"), core_bindings.Node("a"))
    verb = "write" if write else "read"
    assert run_in_child(WRITE_OR_READ, cwd=tmp_path, path=name, write=write) == refused("ValueError", f"cannot {verb} {message}")
    assert sorted(os.listdir(tmp_path)) == ["a"]
    assert core_bindings.read_tree(str(tmp_path / "a")).name() == "a"


@pytest.mark.parametrize(
    ("path", "write", "message"),
    [
        pytest.param("/proc/self/mem", False, "cannot read '/proc/self/mem': Input/output error", id="read /proc/self/mem"),
        pytest.param("/proc/self/status", False, "cannot read '/proc/self/status': not an HDF5 file", id="read /proc/self/status"),
        pytest.param("/proc/self/status", True, "cannot write '/proc/self/status': no new file can be made in '/proc/self/' "
                     "to replace it: No such file or directory" if os.geteuid() == 0 else
                     "cannot open '/proc/self/status' for writing: Permission denied", id="write /proc/self/status"),
    ],
)
def test_files_of_proc_are_refused_with_what_stands_in_the_way(path, write, message):
    assert run_in_child(WRITE_OR_READ, path=path, write=write) == refused("RuntimeError", message)


def test_names_with_white_space_or_control_bytes_inside_come_back_whole(tmp_path):
    names = ["a\tb", "a\nb", "a b", "a\x01b", "..", "CGNSLibraryVersion"]
    body = """
    def case():
        root = node_with("root", type_=" spaced type\\t", children=[node_with(name) for name in ARGS["names"]])
        core_bindings.write_tree(ARGS["path"], root)
        tree = core_bindings.read_tree(ARGS["path"])
        return [tree.type()] + [child.name() for child in tree.children()]
    """
    assert run_in_child(body, path=str(tmp_path / "names.cgns"), names=names) == {"returned": [" spaced type\t"] + names}


# --- a deep tree ----------------------------------------------------------------------------------


def test_a_tree_20000_levels_deep_is_written_and_read_back_whole(tmp_path):
    body = """
    def case():
        depth = ARGS["depth"]
        leaf = node_with("level0", np.array([depth], dtype=np.int32))
        for level in range(1, depth):
            leaf = node_with(f"level{level}", children=[leaf])
        core_bindings.write_tree(ARGS["path"], leaf)
        del leaf
        node = core_bindings.read_tree(ARGS["path"])
        levels = 1
        while node.children():
            node = node.children()[0]
            levels += 1
        return [levels, node.name(), node.data().tolist()]
    """
    assert run_in_child(body, path=str(tmp_path / "deep.cgns"), depth=20000) == {"returned": [20000, "level0", [20000]]}
