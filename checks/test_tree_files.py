"""Tree files: the file that test_write_nodes leaves, read by h5py as an independent CGNS
reader; the tree that test_read returns; and the library's writing and reading of other
trees and of files that cannot be written or read, through core_bindings."""

import os
import pathlib
import shutil
import subprocess
import sys

import h5py
import numpy as np
import pytest

import core_bindings
import suite_probe
import tests
from cgns_reader import cgns_file
from child_process import in_child_process
from tree_building import node_with

# (name, type, data, children), data as NumPy array, text or None; the tree the io tests write.
WRITTEN_TREE = (
    "a",
    "DataArray_t",
    np.arange(10, dtype=np.int32),
    [
        ("b", "DataArray_t", np.array([-1, -0.5, 0, 0.5, 1], dtype=np.float32), [("d", "DataArray_t", None, [])]),
        ("c", "DataArray_t", "toto", []),
    ],
)
# The CGNS data types the file holds for that tree, by node path.
WRITTEN_DATA_TYPES = {"a": "I4", "a/b": "R4", "a/b/d": "MT", "a/c": "C1"}


@pytest.fixture(autouse=True)
def in_temporary_directory(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)


@pytest.fixture(autouse=True)
def no_file_left_open(tmp_path):
    yield
    assert open_files_below(tmp_path) == []


def open_files_below(directory):
    descriptors = pathlib.Path("/proc/self/fd")
    targets = []
    for descriptor in descriptors.iterdir():
        try:
            targets.append(os.readlink(descriptor))
        except OSError:
            pass
    return [target for target in targets if target.startswith(str(directory))]


def tree_of(node):
    return (node.name(), node.type(), node.data(), [tree_of(child) for child in node.children()])


def assert_same_tree(actual, expected):
    (name, type_, data, children), (expected_name, expected_type, expected_data, expected_children) = actual, expected
    assert (name, type_) == (expected_name, expected_type)
    if isinstance(expected_data, np.ndarray):
        assert isinstance(data, np.ndarray), name
        assert data.dtype == expected_data.dtype, name
        np.testing.assert_array_equal(data, expected_data)
    else:
        assert data == expected_data, name
    assert [child[0] for child in children] == [child[0] for child in expected_children]
    for child, expected_child in zip(children, expected_children):
        assert_same_tree(child, expected_child)


# --- what the io tests leave to their caller ---------------------------------------------


def test_write_nodes_leaves_test_cgns_holding_the_tree_in_the_cgns_layout():
    tests.io.test_write_nodes()
    tree, data_types, version_nodes = cgns_file("test.cgns")
    assert_same_tree(tree, WRITTEN_TREE)
    assert data_types == WRITTEN_DATA_TYPES
    assert version_nodes == [("CGNSLibraryVersion", pytest.approx([3.4]))]


def test_read_returns_the_tree_written_to_test_read_cgns():
    tree = tests.io.test_read()
    assert pathlib.Path("test_read.cgns").is_file()
    assert_same_tree(tree_of(tree), WRITTEN_TREE)
    b, c = tree.children()
    d = b.children()[0]
    assert (b.parent(), c.parent(), d.parent()) == (tree, tree, b)
    assert (tree.parent(), d.path(), d.noData()) == (None, "a/b/d", True)


def test_read_writes_the_file_again_over_an_older_one():
    core_bindings.write_tree("test_read.cgns", node_with("old", np.zeros(3)))
    assert_same_tree(tree_of(tests.io.test_read()), WRITTEN_TREE)


def test_file_functions_take_their_file_name_by_keyword(tmp_path):
    written, read = tmp_path / "written.cgns", tmp_path / "sub" / "read.cgns"
    read.parent.mkdir()
    tests.io.test_write_nodes(filename=str(written))
    assert_same_tree(cgns_file(written)[0], WRITTEN_TREE)
    assert_same_tree(tree_of(tests.io.test_read(tmp_filename=str(read))), WRITTEN_TREE)
    assert read.is_file()


# --- the library's round trip --------------------------------------------------------------

ROUND_TRIP_DATA = [
    pytest.param(np.array([-2**31, 0, 2**31 - 1], dtype=np.int32), "I4", id="int32"),
    pytest.param(np.array([-2**63, 0, 2**63 - 1], dtype=np.int64), "I8", id="int64"),
    pytest.param(np.array([0, 2**32 - 1], dtype=np.uint32), "U4", id="uint32"),
    pytest.param(np.array([0, 2**64 - 1], dtype=np.uint64), "U8", id="uint64"),
    pytest.param(np.array([-1.5, np.float32(1e-30), np.inf], dtype=np.float32), "R4", id="float32"),
    pytest.param(np.array([np.pi, -1e300, np.nan]), "R8", id="float64 with nan"),
    pytest.param(np.arange(6, dtype=np.int32).reshape(2, 3), "I4", id="2-D C order"),
    pytest.param(np.asfortranarray(np.arange(24.0).reshape(2, 3, 4)), "R8", id="3-D Fortran order"),
    pytest.param(np.arange(16.0).reshape(4, 4)[1:3, ::2], "R8", id="strided view"),
    pytest.param("toto", "C1", id="text"),
    pytest.param("ρω and more", "C1", id="UTF-8 text"),
    pytest.param("", "C1", id="empty text"),
]


@pytest.mark.parametrize(("data", "data_type"), ROUND_TRIP_DATA)
def test_data_keeps_values_element_type_and_shape(data, data_type):
    core_bindings.write_tree("data.cgns", node_with("a", data))
    read = core_bindings.read_tree("data.cgns").data()
    tree, data_types, _ = cgns_file("data.cgns")
    assert data_types == {"a": data_type}
    for found in (read, tree[2]):
        if isinstance(data, str):
            assert found == data
        else:
            assert (found.dtype, found.shape) == (data.dtype, data.shape)
            np.testing.assert_array_equal(found, data)


# Unicode text is written as the UTF-8 bytes of its characters, and read back as byte text
# of them, whatever the width of its NumPy type.
@pytest.mark.parametrize(
    "text",
    [np.array(["ρω"], dtype="U5"), np.array("ρω and more"), np.array([["\U0001f600"]]), np.array(["ρ"])],
    ids=["padded", "zero-dimensional", "beyond the BMP in 2-D", "one character"],
)
def test_unicode_text_is_written_as_utf8_and_read_back_as_byte_text_of_it(text):
    characters = str(text.reshape(-1)[0])
    core_bindings.write_tree("unicode.cgns", node_with("a", text))
    with h5py.File("unicode.cgns", "r") as file:
        assert file["a"][" data"][()].tobytes() == characters.encode()
    read = core_bindings.read_tree("unicode.cgns")
    assert read.data() == characters
    held = suite_probe.data_array_of(read)
    assert (held.dtype, held.shape, held.tobytes()) == (np.dtype(f"S{len(characters.encode())}"), (1,), characters.encode())


def test_a_zero_dimensional_array_comes_back_with_one_dimension():
    core_bindings.write_tree("scalar.cgns", node_with("a", np.array(7, dtype=np.int64)))
    np.testing.assert_array_equal(core_bindings.read_tree("scalar.cgns").data(), np.array([7], dtype=np.int64))


def test_names_types_and_order_of_children_are_kept():
    names = ["z", "y", "x", "Ab", "a b", "a.b", "ρ", "n" * 32]
    root = node_with("root", type_="t" * 32, children=[node_with(name, type_=f"{name[:8]}_t") for name in names])
    root.children()[0].addChild(node_with("deeper", np.ones(2)))
    core_bindings.write_tree("names.cgns", root)
    expected = (
        "root",
        "t" * 32,
        None,
        [(name, f"{name[:8]}_t", None, [("deeper", "DataArray_t", np.ones(2), [])] if name == "z" else []) for name in names],
    )
    assert_same_tree(tree_of(core_bindings.read_tree("names.cgns")), expected)
    assert_same_tree(cgns_file("names.cgns")[0], expected)


# One node per element type, each holding one element of a value no other node holds: a
# library that hands back a buffer it freed, which still holds what was written last, fails.
ONE_ELEMENT_DATA = [
    ("int32", np.array([-7], dtype=np.int32)),
    ("int64", np.array([2**40 + 3], dtype=np.int64)),
    ("uint32", np.array([4_000_000_001], dtype=np.uint32)),
    ("uint64", np.array([2**63 + 5], dtype=np.uint64)),
    ("float32", np.array([1.25], dtype=np.float32)),
    ("float64", np.array([-2.5e100])),
    ("text x", "x"),
    ("text y", "y"),
]


def assert_one_element_data(tree):
    assert [child.name() for child in tree.children()] == [name for name, _ in ONE_ELEMENT_DATA]
    for child, (_, data) in zip(tree.children(), ONE_ELEMENT_DATA):
        assert_same_tree(tree_of(child), (child.name(), "DataArray_t", data, []))


def test_one_element_arrays_of_distinct_values_come_back_each_with_its_own():
    core_bindings.write_tree("one.cgns", node_with("root", children=[node_with(name, data) for name, data in ONE_ELEMENT_DATA]))
    assert_one_element_data(core_bindings.read_tree("one.cgns"))
    assert_same_tree(cgns_file("one.cgns")[0], ("root", "DataArray_t", None,
                                                [(name, "DataArray_t", data, []) for name, data in ONE_ELEMENT_DATA]))


def test_one_element_arrays_read_back_in_a_process_that_wrote_nothing():
    core_bindings.write_tree("one.cgns", node_with("root", children=[node_with(name, data) for name, data in ONE_ELEMENT_DATA]))
    build = pathlib.Path(core_bindings.__file__).parent
    script = (
        f"import sys; sys.path[:0] = [{str(build)!r}]\n"
        "import core_bindings\n"
        "tree = core_bindings.read_tree('one.cgns')\n"
        "print(repr([(child.name(), child.data().tolist() if hasattr(child.data(), 'tolist') else child.data(),"
        " str(getattr(child.data(), 'dtype', 'text'))) for child in tree.children()]))\n"
    )
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    expected = [(name, data.tolist() if isinstance(data, np.ndarray) else data,
                 str(data.dtype) if isinstance(data, np.ndarray) else "text") for name, data in ONE_ELEMENT_DATA]
    assert done.stdout.strip() == repr(expected)


def test_twelve_dimensions_come_back_where_thirteen_are_refused():
    # Distinct values and extents, so that a mix-up of axes or of C and Fortran order shows.
    data = np.arange(2 * 3 * 2 * 5, dtype=np.float64).reshape((2, 1, 3, 1, 1, 2, 1, 1, 1, 5, 1, 1))
    core_bindings.write_tree("twelve.cgns", node_with("a", data))
    read = core_bindings.read_tree("twelve.cgns").data()
    assert (read.dtype, read.shape) == (data.dtype, data.shape)
    np.testing.assert_array_equal(read, data)
    np.testing.assert_array_equal(cgns_file("twelve.cgns")[0][2], data)
    with pytest.raises(ValueError, match="it has 13 dimensions, CGNS allows at most 12$"):
        core_bindings.write_tree("thirteen.cgns", node_with("a", data[..., np.newaxis]))


def test_a_subtree_is_written_from_its_own_root():
    root = node_with("a", children=[node_with("b", "text", children=[node_with("c")])])
    core_bindings.write_tree("subtree.cgns", root.children()[0])
    assert_same_tree(tree_of(core_bindings.read_tree("subtree.cgns")), ("b", "DataArray_t", "text", [("c", "DataArray_t", None, [])]))


# --- trees CGNS cannot hold: refused before the file is touched -------------------------

WHITE_SPACE = "its name begins or ends with white space, which CGNS drops"


@pytest.mark.parametrize(
    ("tree", "path", "cause"),
    [
        pytest.param(lambda: node_with("n" * 33), "n" * 33, f"its name '{'n' * 33}' has 33 bytes, CGNS allows at most 32",
                     id="long name"),
        pytest.param(lambda: node_with("ρ" * 17), "ρ" * 17, f"its name '{'ρ' * 17}' has 34 bytes, CGNS allows at most 32",
                     id="long UTF-8 name"),
        pytest.param(lambda: node_with("a", type_="t" * 33), "a", f"its type '{'t' * 33}' has 33 bytes, CGNS allows at most 32",
                     id="long type"),
        pytest.param(lambda: node_with("a "), "a ", WHITE_SPACE, id="trailing blank"),
        pytest.param(lambda: node_with(" a"), " a", WHITE_SPACE, id="leading blank"),
        pytest.param(lambda: node_with("a", children=[node_with("x"), node_with("y"), node_with("x")]), "a/x",
                     "its parent has another child of that name before it", id="siblings of one name"),
        pytest.param(lambda: node_with("a/c"), "a/c", "its name is '.' or holds a '/', which CGNS refuses", id="slash in a name"),
        pytest.param(lambda: node_with("."), ".", "its name is '.' or holds a '/', which CGNS refuses", id="dot"),
        pytest.param(lambda: node_with(""), "", "its name is empty, which CGNS refuses", id="empty name"),
        pytest.param(lambda: node_with("a", np.array([["x", "y"]])), "a", "it holds 2 texts, a CGNS node holds one", id="two texts"),
        pytest.param(lambda: node_with("a", np.zeros((1,) * 13)), "a", "it has 13 dimensions, CGNS allows at most 12",
                     id="13 dimensions"),
    ]
    + [
        pytest.param(lambda dtype=dtype: node_with("a", np.zeros(2, dtype=dtype)), "a",
                     f"CGNS has no data type for elements of type {dtype}", id=dtype)
        for dtype in ("bool", "int8", "int16", "uint8", "uint16", "complex128", ">i4")
    ],
)
def test_a_node_cgns_cannot_hold_is_refused_and_no_file_is_made(tree, path, cause):
    root = node_with("root", children=[node_with("b", children=[tree()])])
    with pytest.raises(ValueError) as raised:
        core_bindings.write_tree("refused.cgns", root)
    assert str(raised.value) == f"cannot write node 'root/b/{path}' to 'refused.cgns': {cause}"
    assert sorted(os.listdir()) == []


# A copy of a node made in C++ shares its children: put below one of them, it makes a loop
# that writing must refuse rather than follow; put beside the original, its children are in
# two places of the tree, and are written in both.
@in_child_process(timeout=60)
def test_a_node_below_itself_is_refused_and_a_node_in_two_places_is_written_in_both(tmp_path):
    loop = tmp_path / "loop.cgns"
    with pytest.raises(ValueError) as raised:
        suite_probe.write_tree_with_copied_node(str(loop), below_its_child=True)
    assert str(raised.value) == (f"cannot write node 'a/b/d/e/d' to '{loop}': it is one of its own descendants, "
                                 "which would make the tree endless")
    assert not loop.exists()
    twice = tmp_path / "twice.cgns"
    suite_probe.write_tree_with_copied_node(str(twice), below_its_child=False)
    tree = core_bindings.read_tree(str(twice))
    assert [(child.name(), [grandchild.name() for grandchild in child.children()]) for child in tree.children()] == [
        ("b", ["d"]), ("e", ["d"])]


def test_an_existing_file_is_left_as_it_was_when_the_tree_is_refused():
    core_bindings.write_tree("kept.cgns", node_with("kept", np.arange(3)))
    before = pathlib.Path("kept.cgns").read_bytes()
    for refused in (node_with("n" * 40), node_with("a", children=[node_with("b"), node_with("b")])):
        with pytest.raises(ValueError):
            core_bindings.write_tree("kept.cgns", refused)
    assert pathlib.Path("kept.cgns").read_bytes() == before
    assert core_bindings.read_tree("kept.cgns").name() == "kept"
    assert sorted(os.listdir()) == ["kept.cgns"]


def test_writing_no_tree_is_refused():
    with pytest.raises(ValueError, match=r"^cannot write 'none.cgns': no tree given$"):
        core_bindings.write_tree("none.cgns", None)


# --- files that cannot be written or read -------------------------------------------------


@pytest.fixture
def unwritable_file(tmp_path):
    path = tmp_path / "locked.cgns"
    core_bindings.write_tree(str(path), node_with("locked"))
    if os.geteuid() != 0:
        path.chmod(0o444)
        yield path
        return
    # Permissions do not stop root; the immutable attribute does.
    if not shutil.which("chattr") or subprocess.run(["chattr", "+i", path], capture_output=True).returncode != 0:
        pytest.skip("cannot make a file unwritable for root here")
    yield path
    subprocess.run(["chattr", "-i", path], check=True)


def below_a_file(tmp_path):
    (tmp_path / "file").write_text("")
    return tmp_path / "file" / "x.cgns"


@pytest.mark.parametrize(
    ("make_target", "cause"),
    [
        pytest.param(lambda tmp_path: tmp_path / "missing" / "x.cgns", "No such file or directory", id="missing directory"),
        pytest.param(lambda tmp_path: tmp_path, "Is a directory", id="directory"),
        # Only a directory can be named so, whether one is there or not.
        pytest.param(lambda tmp_path: f"{tmp_path}/absent/", "Is a directory", id="name ending in a slash"),
        pytest.param(lambda tmp_path: below_a_file(tmp_path), "Not a directory", id="below a file"),
        pytest.param("unwritable_file", "Operation not permitted" if os.geteuid() == 0 else "Permission denied",
                     id="unwritable file"),
    ],
)
def test_writing_to_a_file_that_cannot_be_opened_names_the_file_and_the_cause(request, tmp_path, make_target, cause):
    target = request.getfixturevalue(make_target) if isinstance(make_target, str) else make_target(tmp_path)
    with pytest.raises(RuntimeError) as raised:
        tests.io.test_write_nodes(str(target))
    assert str(raised.value) == f"cannot open '{target}' for writing: {cause}"


def write_plain_hdf5(path):
    with h5py.File(path, "w") as file:
        file["values"] = [1, 2, 3]


def write_cgns_without_tree(path):
    core_bindings.write_tree(str(path), node_with("a"))
    with h5py.File(path, "r+") as file:
        del file["a"]


@pytest.mark.parametrize(
    ("prepare", "message"),
    [
        pytest.param(lambda path: None, "cannot open '{}' for reading: No such file or directory", id="missing file"),
        pytest.param(lambda path: path.mkdir(), "cannot open '{}' for reading: Is a directory", id="directory"),
        pytest.param(lambda path: path.write_bytes(b""), "cannot read '{}': the file is empty", id="empty file"),
        pytest.param(lambda path: path.write_text("a{b, c}\n"), "cannot read '{}': not an HDF5 file", id="text file"),
        pytest.param(lambda path: path.write_bytes(b"\x89HDF\r\n\x1a\n" + bytes(100)), "cannot read '{}': not a readable HDF5 file (File-open error)",
                     id="broken HDF5 file"),
        pytest.param(write_plain_hdf5, "cannot read node '/' of '{}': it has no name attribute", id="HDF5, not CGNS"),
        pytest.param(write_cgns_without_tree, "cannot read '{}': expected one tree below the file's root, found 0",
                     id="CGNS without tree"),
    ],
)
def test_reading_a_file_that_holds_no_tree_names_the_file_and_the_cause(tmp_path, prepare, message):
    path = tmp_path / "input.cgns"
    prepare(path)
    with pytest.raises(RuntimeError) as raised:
        core_bindings.read_tree(str(path))
    assert str(raised.value) == message.format(path)


def test_reading_and_writing_again_and_again_leave_no_file_open():
    tree = node_with("root", np.arange(3), children=[node_with("a", children=[node_with("b", "text")]), node_with("c")])
    core_bindings.write_tree("again.cgns", tree)
    core_bindings.read_tree("again.cgns")
    # Refused once cgio has opened it.
    write_cgns_without_tree(pathlib.Path("refused.cgns"))
    before = sorted(os.listdir("/proc/self/fd"))
    for _ in range(10):
        core_bindings.write_tree("again.cgns", tree)
        core_bindings.read_tree("again.cgns")
        with pytest.raises(RuntimeError, match="expected one tree below the file's root, found 0$"):
            core_bindings.read_tree("refused.cgns")
    assert sorted(os.listdir("/proc/self/fd")) == before


# cgio closes a file's objects with the file: a node id not released once its node is done
# would stay open until then, one for each node of the tree.
@in_child_process(timeout=60)
def test_writing_and_reading_hold_no_more_hdf5_objects_open_for_a_large_tree_than_for_a_small_one(tmp_path):
    from imported_call_faults import ImportedCallFaults

    faults = ImportedCallFaults()
    faults.install()
    counts = {}
    for width in (1, 100):
        tree = node_with("root", children=[node_with(f"n{i}", children=[node_with("leaf", "text")]) for i in range(width)])
        path = str(tmp_path / f"{width}.cgns")
        core_bindings.write_tree(path, tree)
        written = faults.objects_open_at_close()
        core_bindings.read_tree(path)
        counts[width] = (written, faults.objects_open_at_close())
    assert counts[100] == counts[1], f"HDF5 objects open when the file was closed, (writing, reading) by width: {counts}"


# A process started with its standard input closed gets descriptor 0 from its first open: the
# library must take it as a file like any other, and close it again.
@in_child_process(timeout=60)
def test_with_standard_input_closed_descriptor_0_serves_writing_and_reading(tmp_path):
    os.closerange(0, 1)
    tree = node_with("root", np.arange(3), children=[node_with("a", "text")])
    path = tmp_path / "closed.cgns"
    core_bindings.write_tree(str(path), tree)
    # Over an existing file, then over one with two hard links, which is written in place.
    core_bindings.write_tree(str(path), tree)
    os.link(path, tmp_path / "other.cgns")
    core_bindings.write_tree(str(path), tree)
    assert_same_tree(tree_of(core_bindings.read_tree(str(path))), tree_of(tree))
    assert open_files_below(tmp_path) == []
