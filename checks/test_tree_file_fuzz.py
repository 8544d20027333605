"""A seeded, structure-aware fuzz of reading tree files: copies of a valid file changed with
h5py by a few edits drawn from a table (of attributes, data sets, nodes and links), some of
them then bit-flipped or truncated. Each file must read back as the tree that the independent
reader (cgns_reader.stored_tree) finds in it, or be refused with a RuntimeError naming the
file; never a crash, a hang, a sanitizer report or more memory than a bound.

The files of a batch are read by one child process (tree_file_fuzz.py), which says which file
it is at, so that a crash or a hang fails the batch naming the file and the edits that made
it; the child is then started again for the files after it."""

import json
import os
import pathlib
import random
import resource
import shutil
import subprocess
import sys

import h5py
import numpy as np
import pytest

import core_bindings
from cgns_reader import kept_outside_the_file
from child_process import run_python
from resource_limits import lower_limit
from suite_paths import sanitizer_build
from tree_building import varied_tree
from tree_file_fuzz import MEMORY_LIMIT

SEED = 15_2026
BATCHES = 16
FILES_PER_BATCH = 125
CHILD_TIME_LIMIT = 120  # seconds for a batch; ample under the sanitizers, short of a hang
SANITIZER_RSS_LIMIT_MB = 4096
CHILD = pathlib.Path(__file__).with_name("tree_file_fuzz.py")

TEXT_ATTRIBUTES = ("name", "label", "type")
DATA_TYPES = (b"MT", b"I4", b"I8", b"U4", b"U8", b"R4", b"R8", b"C1", b"LK", b"X9", b"")
ELEMENT_TYPES = ("i1", "u1", "i2", "u2", "i4", "u4", "i8", "u8", "f2", "f4", "f8", "?")
PADDINGS = (h5py.h5t.STR_NULLTERM, h5py.h5t.STR_NULLPAD, h5py.h5t.STR_SPACEPAD)
CHARACTER_SETS = (h5py.h5t.CSET_ASCII, h5py.h5t.CSET_UTF8)


# --- where the edits act --------------------------------------------------------------------


def cgns_nodes(file):
    """The file's root and every group below it, the CGNS nodes of a valid file."""
    # Visiting with the objects' info opens the groups alone: opening every data set too took a
    # third of the time that making a case takes.
    names = []
    h5py.h5o.visit(file.id, lambda name, info: names.append(name) if info.type == h5py.h5o.TYPE_GROUP else None,
                   info=True)
    return [file] + [file[file._d(name)] for name in names if name != b"."]


def nodes_with_data(file):
    """The nodes whose data h5py reads from the file itself: reading the others would block on a
    FIFO that an edit made."""
    nodes = [node for node in cgns_nodes(file)
             if isinstance(node.get(" data"), h5py.Dataset) and not kept_outside_the_file(node[" data"])]
    if not nodes:
        raise KeyError("no node with a data set is left")
    return nodes


def beside(file, rng):
    """A new path beside the file, for what an edit keeps outside it."""
    return pathlib.Path(file.filename).with_name(f"outside-{rng.randrange(1 << 30)}")


def stored_bytes(node, attribute):
    value = node.attrs.get(attribute, b"")
    return bytes(value) if isinstance(value, bytes) else b""


# --- attributes -----------------------------------------------------------------------------


def write_text_attribute(node, attribute, content, size, padding=h5py.h5t.STR_NULLTERM,
                         character_set=h5py.h5t.CSET_ASCII, shape=()):
    """A fixed-length text attribute of `size` bytes holding `content`, cut or padded with
    NULs (blanks for SPACEPAD); `shape` None for a dataspace without elements."""
    if attribute in node.attrs:
        del node.attrs[attribute]
    text_type = h5py.h5t.C_S1.copy()
    text_type.set_size(size)
    text_type.set_strpad(padding)
    text_type.set_cset(character_set)
    if shape is None:
        space = h5py.h5s.create(h5py.h5s.NULL)
    elif shape == ():
        space = h5py.h5s.create(h5py.h5s.SCALAR)
    else:
        space = h5py.h5s.create_simple(shape)
    stored = h5py.h5a.create(node.id, attribute.encode(), text_type, space)
    if shape is not None:
        pad = b" " if padding == h5py.h5t.STR_SPACEPAD else b"\0"
        raw = (content + pad * size)[:size]
        stored.write(np.full(shape, raw, dtype=f"S{size}"), mtype=text_type)


def new_text(node, attribute, rng):
    """What a crafted file may put in a name, label or data type."""
    current = stored_bytes(node, attribute)
    siblings = [bytes(sibling.attrs["name"]) for sibling in (node.parent.values() if node.name != "/" else [])
                if isinstance(sibling, h5py.Group) and isinstance(sibling.attrs.get("name"), bytes)]
    choices = [current, current + b"  ", b"", "ρω".encode(), b"\xff\xfe", b"a\0b", b"x" * 32, b"x" * 33]
    if attribute == "type":
        choices += list(DATA_TYPES)
    if siblings:
        choices.append(rng.choice(siblings))  # a name or label that a sibling has too
    return rng.choice(choices)


def edit_attribute_text(file, rng):
    node, attribute = rng.choice(cgns_nodes(file)), rng.choice(TEXT_ATTRIBUTES)
    content = new_text(node, attribute, rng)
    size = rng.choice([len(content) + 1, max(len(content), 1), rng.randint(1, 40)])
    padding, character_set = rng.choice(PADDINGS), rng.choice(CHARACTER_SETS)
    shape = rng.choice([(), (), (1,), (2,), None])
    write_text_attribute(node, attribute, content, size, padding, character_set, shape)
    return f"{attribute} of {node.name} = {content!r} in {size} bytes, padding {padding}, set {character_set}, shape {shape}"


def edit_attribute_type(file, rng):
    node, attribute = rng.choice(cgns_nodes(file)), rng.choice(TEXT_ATTRIBUTES)
    value = rng.choice([np.int32(5), np.float64(1.5), np.array([b"ab", b"cd"]), np.array([73, 52, 0], dtype=np.int8),
                        "variable"])
    del node.attrs[attribute]
    node.attrs[attribute] = value  # a str is stored as a variable-length string
    return f"{attribute} of {node.name} = {value!r}"


def edit_attribute_presence(file, rng):
    node = rng.choice(cgns_nodes(file))
    attribute = rng.choice(TEXT_ATTRIBUTES + ("flags",))
    if rng.random() < 0.5 and attribute in node.attrs:
        del node.attrs[attribute]
        return f"{attribute} of {node.name} removed"
    # An attribute beside it of a like name, which must change nothing.
    like = rng.choice([attribute.capitalize(), attribute + " ", " " + attribute])
    node.attrs[like] = np.bytes_(b"decoy")
    return f"attribute {like!r} added to {node.name}"


def edit_data_type_code(file, rng):
    node = rng.choice(cgns_nodes(file)[1:])
    code = rng.choice(DATA_TYPES)
    write_text_attribute(node, "type", code, len(code) + 1)
    return f"type of {node.name} = {code!r}"


# --- data sets ------------------------------------------------------------------------------


def replace_data_set(node, values=None, **dataset):
    if " data" in node:
        del node[" data"]
    if values is not None:
        dataset["data"] = values
    node.create_dataset(" data", **dataset)


def current_values(node):
    """The values of the node's data set, or a few numbers in place of values that are not
    numbers or text, or of a data set of the huge shapes below (it would make gigabytes)."""
    if node[" data"].size > 4096:
        return np.arange(6, dtype=np.int32)
    values = node[" data"][()]
    return values if isinstance(values, np.ndarray) and values.size and values.dtype.fields is None else np.arange(6, dtype=np.int32)


def edit_element_type(file, rng):
    node = rng.choice(nodes_with_data(file))
    values = current_values(node)
    element = np.dtype(rng.choice(ELEMENT_TYPES)).newbyteorder(rng.choice("<>"))
    if rng.random() < 0.15:
        replaced = np.zeros(values.shape, dtype=[("x", "<i4"), ("y", "<f8")])
        description = "compound"
    elif rng.random() < 0.15:
        replaced = np.frombuffer(values.tobytes(), dtype="S1")
        description = "S1"
    else:
        with np.errstate(all="ignore"):
            replaced = values.astype(element) if values.dtype.kind != "S" else np.frombuffer(values.tobytes(), dtype="u1").astype(element)
        description = element.str
    replace_data_set(node, replaced)
    return f"data of {node.name} as {description}"


def edit_byte_order(file, rng):
    node = rng.choice(nodes_with_data(file))
    values = current_values(node)
    swapped = values.astype(values.dtype.newbyteorder(">" if values.dtype.byteorder in "<=|" else "<"))
    replace_data_set(node, swapped)
    return f"data of {node.name} as {swapped.dtype.str}"


def edit_shape(file, rng):
    node = rng.choice(nodes_with_data(file))
    values = current_values(node)
    count = values.size
    kind = rng.choice(["reshaped", "leading ones", "no elements", "scalar", "empty", "long"])
    if kind == "reshaped":
        divisors = [d for d in range(1, count + 1) if count % d == 0]
        first = rng.choice(divisors)
        replaced = values.reshape(first, -1) if rng.random() < 0.5 else values.reshape(first, 1, -1)
    elif kind == "leading ones":
        replaced = values.reshape((1,) * rng.randint(1, 12) + values.shape)
    elif kind == "no elements":
        replaced = np.zeros((0, rng.randint(0, 3)) if rng.random() < 0.5 else (0,), dtype=values.dtype)
    elif kind == "scalar":
        replaced = values.reshape(-1)[0]
    elif kind == "empty":
        replace_data_set(node, h5py.Empty(values.dtype))  # a dataspace without elements
        return f"data of {node.name} without a dataspace"
    else:
        replaced = np.resize(values, count * rng.randint(2, 50))
    replace_data_set(node, replaced)
    return f"data of {node.name} {kind}: {np.shape(replaced)}"


def edit_layout(file, rng):
    node = rng.choice(nodes_with_data(file))
    values = current_values(node)
    dataset = {"fillvalue": values.reshape(-1)[0]} if values.dtype.kind in "iuf" and rng.random() < 0.5 else {}
    layout = rng.choice(["contiguous", "compact", "chunked", "chunked", "chunked"])
    if layout == "chunked":
        dataset["chunks"] = tuple(rng.randint(1, extent) for extent in values.shape) if values.ndim else None
        filters = rng.sample(["gzip", "shuffle", "fletcher32", "scaleoffset", "lzf"], rng.randint(0, 2))
        if "gzip" in filters:
            dataset["compression"] = "gzip"
        elif "lzf" in filters:
            dataset["compression"] = "lzf"  # a filter of h5py's own, not HDF5's
        dataset["shuffle"] = "shuffle" in filters
        dataset["fletcher32"] = "fletcher32" in filters
        if "scaleoffset" in filters and values.dtype.kind in "iu":
            dataset["scaleoffset"] = 0
        if rng.random() < 0.3:
            dataset["maxshape"] = (None,) * values.ndim
    written = rng.choice(["whole", "whole", "in part", "never"])
    if layout == "compact":
        properties = h5py.h5p.create(h5py.h5p.DATASET_CREATE)
        properties.set_layout(h5py.h5d.COMPACT)
        if " data" in node:
            del node[" data"]
        space = h5py.h5s.create_simple(values.shape) if values.ndim else h5py.h5s.create(h5py.h5s.SCALAR)
        stored = h5py.h5d.create(node.id, b" data", h5py.h5t.py_create(values.dtype), space, dcpl=properties)
        if written != "never":
            stored.write(h5py.h5s.ALL, h5py.h5s.ALL, np.ascontiguousarray(values))
    else:
        replace_data_set(node, shape=values.shape, dtype=values.dtype, **dataset)
        if written == "whole":
            node[" data"][()] = values
        elif written == "in part" and values.ndim:
            node[" data"][: max(1, values.shape[0] // 2)] = values[: max(1, values.shape[0] // 2)]
    return f"data of {node.name} {layout} {dataset} written {written}"


HUGE_SHAPES = [
    ((2**28,), {"chunks": (2**20,), "compression": "gzip"}),
    ((3, 2**30, 2**30), {"chunks": (1, 1024, 1024), "compression": "gzip"}),
    ((2**31 - 1,), {"chunks": (2**20,), "compression": "gzip"}),
    ((0, 2**31 - 1, 2**31 - 1, 2**31 - 1), {}),
]


def edit_huge_shape(file, rng):
    """A data set that declares far more than the file holds: never written, or of no elements
    but with strides past 2^63."""
    node = rng.choice(nodes_with_data(file))
    shape, storage = rng.choice(HUGE_SHAPES)
    replace_data_set(node, shape=shape, dtype=node[" data"].dtype, **storage)
    return f"data of {node.name} of shape {shape} {storage}, never written"


def edit_storage_outside(file, rng):
    node = rng.choice(nodes_with_data(file))
    values = current_values(node)
    outside = beside(file, rng)
    if rng.random() < 0.3:
        os.mkfifo(outside)
    else:
        outside.write_bytes(values.tobytes()[: rng.choice([values.nbytes, values.nbytes // 2])])
    if rng.random() < 0.5:
        replace_data_set(node, shape=values.shape, dtype=values.dtype, external=[(str(outside), 0, h5py.h5f.UNLIMITED)])
        return f"data of {node.name} kept in {outside.name}"
    if outside.is_fifo() or not values.ndim:
        source = str(outside)
    else:
        outside.unlink()
        with h5py.File(outside, "w") as other:
            other["values"] = values
        source = str(outside)
    layout = h5py.VirtualLayout(shape=values.shape, dtype=values.dtype)
    layout[...] = h5py.VirtualSource(source, "values", shape=values.shape)
    if " data" in node:
        del node[" data"]
    node.create_virtual_dataset(" data", layout)
    return f"data of {node.name} a virtual data set of {outside.name}"


def edit_data_link(file, rng):
    node = rng.choice(cgns_nodes(file)[1:])
    other = rng.choice(nodes_with_data(file))
    kind = rng.choice(["removed", "a group", "a soft link", "a hard link", "an external link", "added"])
    if " data" in node and kind != "added":
        del node[" data"]
    if kind == "a group":
        node.create_group(" data")
    elif kind == "a soft link":
        node[" data"] = h5py.SoftLink(other[" data"].name)
    elif kind == "a hard link" and other != node:
        node[" data"] = other[" data"]
    elif kind == "an external link":
        node[" data"] = h5py.ExternalLink(str(beside(file, rng)), "/values")
    elif kind == "added" and " data" not in node:
        node[" data"] = np.arange(rng.randint(1, 5), dtype=np.int32)
    return f"data of {node.name}: {kind} ({other.name})"


# --- nodes and links ------------------------------------------------------------------------


def edit_new_node(file, rng):
    parent = rng.choice(cgns_nodes(file))
    name = rng.choice(["new", "ints", "Base", " hidden", "CGNSLibraryVersion"])
    if name in parent:
        name += "2"
    child = parent.create_group(name, track_order=rng.random() < 0.5)
    code = rng.choice([b"MT", b"I4", b"C1"])
    for attribute, content in (("name", name.encode()), ("label", b"UserDefinedData_t"), ("type", code)):
        write_text_attribute(child, attribute, content, len(content) + 1)
    if code != b"MT":
        child[" data"] = np.arange(3, dtype=np.int32) if code == b"I4" else np.frombuffer(b"abc", dtype=np.int8)
    return f"new node {child.name} of type {code!r}, creation order {'kept' if child.id.get_create_plist().get_link_creation_order() else 'not kept'}"


def edit_link(file, rng):
    nodes = cgns_nodes(file)
    node, other = rng.choice(nodes), rng.choice(nodes)
    name = f"link{rng.randrange(100)}"
    kind = rng.choice(["hard", "soft", "external", "data set", "named type"])
    if name in node:
        return "no link"
    if kind == "hard":
        node[name] = other
    elif kind == "soft":
        node[name] = h5py.SoftLink(other.name)
    elif kind == "external":
        node[name] = h5py.ExternalLink(str(beside(file, rng)), "/")
    elif kind == "data set":
        node[name] = np.arange(3)
    else:
        node[name] = np.dtype("i4")
    return f"{kind} link {node.name}/{name} to {other.name}"


def edit_node_removed_or_moved(file, rng):
    node = rng.choice(cgns_nodes(file)[1:])
    if rng.random() < 0.5:
        del file[node.name]
        return f"{node.name} removed"
    target = node.parent.name.rstrip("/") + "/" + rng.choice(["renamed", " blank", "zz"])
    file.move(node.name, target)
    return f"{node.name} moved to {target}"


EDITS = [
    edit_attribute_text, edit_attribute_text, edit_attribute_type, edit_attribute_presence, edit_data_type_code,
    edit_element_type, edit_byte_order, edit_byte_order, edit_shape, edit_layout, edit_layout, edit_storage_outside,
    edit_huge_shape, edit_data_link, edit_new_node, edit_link, edit_node_removed_or_moved,
]


# --- the files and their reading ------------------------------------------------------------


def damage(path, rng):
    """Bit flips or a truncation of the edited file, or nothing."""
    content = bytearray(path.read_bytes())
    chance = rng.random()
    if chance < 0.25:
        positions = [rng.randrange(len(content)) for _ in range(rng.randint(1, 8))]
        for position in positions:
            content[position] ^= 1 << rng.randrange(8)
        path.write_bytes(bytes(content))
        return f"bits flipped at {positions}"
    if chance < 0.35:
        cut = rng.randrange(len(content))
        path.write_bytes(bytes(content[:cut]))
        return f"cut at byte {cut} of {len(content)}"
    return None


def make_case(source, directory, seed):
    """A copy of `source` in a directory of its own, changed as the seed says; what was done."""
    rng = random.Random(seed)
    directory.mkdir()
    path = directory / "fuzzed.cgns"
    shutil.copyfile(source, path)
    done = []
    with h5py.File(path, "r+") as file:
        for _ in range(rng.choice([1, 1, 2, 3])):
            edit = rng.choice(EDITS)
            try:
                done.append(edit(file, rng))
            except Exception as error:  # an edit that h5py cannot make of what earlier edits left
                done.append(f"{edit.__name__} not made by h5py: {error}")
    damaged = damage(path, rng)
    if damaged:
        done.append(damaged)
    return str(path), f"seed {seed}: " + "; ".join(done)


def child_environment():
    # The sanitizer's own bound of memory: RLIMIT_AS cannot bound a process that ASan runs.
    environment = dict(os.environ)
    if "ASAN_OPTIONS" in environment:
        environment["ASAN_OPTIONS"] += f":hard_rss_limit_mb={SANITIZER_RSS_LIMIT_MB}"
    return environment


def read_in_children(paths, directory, time_limit=CHILD_TIME_LIMIT):
    """{path: the child's last line about it} for every path; the files at which a child
    crashed or hung get {"problem": ...}, and the next child goes on after them."""
    outcomes = {}
    build = str(pathlib.Path(core_bindings.__file__).parent)
    child = str(CHILD)
    waiting = list(paths)
    while waiting:
        listed = directory / f"files-{len(outcomes)}.json"
        listed.write_text(json.dumps(waiting))
        output, problem = run_python([child, str(listed), build], time_limit, env=child_environment())
        for line in output.splitlines():
            if line.startswith("{"):
                step = json.loads(line)
                outcomes[step.get("end") or step.get("begin") or step["independent"]] = step
        unfinished = [path for path in waiting if "end" not in outcomes.get(path, {})]
        if not problem:
            assert not unfinished, "the child process ended without reading every file"
            break
        if not unfinished or unfinished[0] not in outcomes:
            pytest.fail(f"the child process failed before any file: {problem}")
        outcomes[unfinished[0]] = {"problem": problem, "step": outcomes[unfinished[0]]}
        waiting = unfinished[1:]
    return outcomes


def finding(path, outcome):
    """What is wrong with the outcome of reading `path`, or None."""
    if "problem" in outcome:
        reader = "the independent reader" if "independent" in outcome["step"] else "the library"
        return f"{reader}: {outcome['problem']}"
    if "refused" in outcome:
        if outcome["refused"] != "RuntimeError" or not outcome["message"].startswith("cannot ") or f"'{path}'" not in outcome["message"]:
            return f"refused with {outcome['refused']}: {outcome['message']}"
        return None
    return outcome["differs"]


@pytest.fixture(scope="module")
def fuzz_source(tmp_path_factory):
    path = tmp_path_factory.mktemp("fuzz-source") / "source.cgns"
    core_bindings.write_tree(str(path), varied_tree())
    return path


@pytest.mark.parametrize("batch", range(BATCHES))
def test_fuzzed_files_read_back_as_stored_or_are_refused_naming_the_file(fuzz_source, tmp_path, batch):
    cases = dict(make_case(fuzz_source, tmp_path / f"case{index}", SEED + batch * FILES_PER_BATCH + index)
                 for index in range(FILES_PER_BATCH))
    outcomes = read_in_children(list(cases), tmp_path)
    findings = [f"{cases[path]}\n    {problem}" for path in cases if (problem := finding(path, outcomes[path]))]
    assert not findings, "\n".join(findings)
    # The comparison with the independent reader is made, not only refusals seen.
    assert any("differs" in outcome for outcome in outcomes.values())


def test_a_crash_or_a_hang_of_the_child_fails_naming_the_file_and_the_files_after_it_are_read(fuzz_source, tmp_path):
    after = tmp_path / "after.cgns"
    shutil.copyfile(fuzz_source, after)
    paths = [str(fuzz_source), str(tmp_path / "x.crash"), str(tmp_path / "missing.cgns"), str(tmp_path / "y.hang"), str(after)]
    outcomes = read_in_children(paths, tmp_path, time_limit=5)
    findings = [finding(path, outcomes[path]) for path in paths]
    assert findings[1].startswith("the library: the child process was killed by SIGABRT"), findings[1]
    assert findings[3] == "the library: the child process did not end within 5 s"
    assert findings[::2] == [None, None, None]
    assert ["differs" in outcomes[path] for path in paths[::4]] == [True, True]


@pytest.mark.skipif(sanitizer_build(), reason="no RLIMIT_AS bounds a process that AddressSanitizer runs, which reserves terabytes of address space")
def test_the_childs_memory_bound_keeps_a_lower_limit_of_the_caller(fuzz_source, tmp_path):
    # As a user's `ulimit -v` below the child's bound leaves it: a hard limit it may not raise.
    listed = tmp_path / "files.json"
    listed.write_text(json.dumps([str(fuzz_source)]))
    child = subprocess.run(
        [sys.executable, str(CHILD), str(listed), str(pathlib.Path(core_bindings.__file__).parent)],
        capture_output=True, text=True, timeout=CHILD_TIME_LIMIT,
        preexec_fn=lambda: lower_limit(resource.RLIMIT_AS, MEMORY_LIMIT // 2),
    )
    assert child.returncode == 0, child.stderr
    assert json.loads(child.stdout.splitlines()[-1]) == {"end": str(fuzz_source), "differs": None}
