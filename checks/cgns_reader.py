"""An independent reader of tree files: the CGNS layout on HDF5, read with h5py."""

import h5py
import numpy as np


def children_in_creation_order(group):
    names = []
    group.id.links.iterate(names.append, idx_type=h5py.h5.INDEX_CRT_ORDER)
    return [group[name.decode()] for name in names if isinstance(group[name.decode()], h5py.Group)]


def cgns_text(attribute):
    return attribute.decode() if isinstance(attribute, bytes) else str(attribute)


def cgns_node(group):
    """(name, label, data, children) of a CGNS node and the nodes below it."""
    data_type = cgns_text(group.attrs["type"])
    data = None
    if data_type == "C1":
        # Text ends at the first NUL, as C strings do.
        data = group[" data"][()].tobytes().decode().split("\0")[0]
    elif data_type != "MT":
        # HDF5 counts dimensions in C order, CGNS in Fortran order.
        data = group[" data"][()].T
    children = [cgns_node(child) for child in children_in_creation_order(group)]
    return cgns_text(group.attrs["name"]), cgns_text(group.attrs["label"]), data, children


def cgns_file(path):
    """The trees below the file's root, with the data types by path, and the root's other nodes."""
    with h5py.File(path, "r") as file:
        trees, version_nodes, data_types = [], [], {}
        for group in children_in_creation_order(file):
            if cgns_text(group.attrs["label"]) == "CGNSLibraryVersion_t":
                version_nodes.append((cgns_text(group.attrs["name"]), group[" data"][()].tolist()))
                continue
            trees.append(group)
        assert len(trees) == 1
        collect_data_types(trees[0], "", data_types)
        return cgns_node(trees[0]), data_types, version_nodes


def collect_data_types(group, parent_path, data_types):
    path = f"{parent_path}/{cgns_text(group.attrs['name'])}".lstrip("/")
    data_types[path] = cgns_text(group.attrs["type"])
    for child in children_in_creation_order(group):
        collect_data_types(child, path, data_types)


# --- the tree that a file holds, byte for byte as the library reads it ------------------------


class NotATree(Exception):
    """The file holds no tree that the independent reader can show."""


def stored_text(group, attribute):
    """A name, label or data type as the library reads it: the bytes before the first NUL."""
    if attribute not in group.attrs:
        raise NotATree(f"{group.name} has no {attribute} attribute")
    value = group.attrs[attribute]
    if isinstance(value, np.ndarray) and value.shape == (1,):
        value = value[0]
    if not isinstance(value, bytes):
        raise NotATree(f"the {attribute} attribute of {group.name} is {value!r}, not one fixed-length text")
    return bytes(value).split(b"\0")[0]


def stored_data(group, data_type):
    """None, the bytes of a text (without the NULs at its end, as NumPy keeps byte text), or
    the numbers in Fortran order and in the machine's byte order."""
    if data_type == b"MT":
        return None
    data_set = group[" data"]
    if data_set.size == 0:
        return None
    check_held_in_the_file(data_set)
    values = data_set[()]
    if data_type == b"C1":
        return values.tobytes().rstrip(b"\0")
    return values.T.astype(values.dtype.newbyteorder("="))


def kept_outside_the_file(data_set):
    """Whether the values are in other files: virtual data sets and external raw storage."""
    properties = data_set.id.get_create_plist()
    return properties.get_layout() == h5py.h5d.VIRTUAL or properties.get_external_count() > 0


def check_held_in_the_file(data_set):
    """NotATree for values that the file does not hold: kept in other files, or never written
    (which h5py shows as fill values)."""
    if kept_outside_the_file(data_set):
        raise NotATree(f"{data_set.name} keeps its values outside the file")
    if data_set.id.get_create_plist().get_layout() == h5py.h5d.CHUNKED:
        chunks = np.prod([-(-extent // chunk) for extent, chunk in zip(data_set.shape, data_set.chunks)])
        written = data_set.id.get_num_chunks() == chunks
    else:
        written = data_set.id.get_space_status() == h5py.h5d.SPACE_STATUS_ALLOCATED
    if not written:
        raise NotATree(f"{data_set.name} was not written whole")


def stored_node(group):
    """(name, label, data, children) of a CGNS node and the nodes below it."""
    data_type = stored_text(group, "type")
    children = [stored_node(child) for child in stored_children(group)]
    return stored_text(group, "name"), stored_text(group, "label"), stored_data(group, data_type), children


def stored_children(group):
    """The child groups, in creation order where the group keeps it, else in name order."""
    names = []
    order = h5py.h5.INDEX_CRT_ORDER if group.id.get_create_plist().get_link_creation_order() else h5py.h5.INDEX_NAME
    group.id.links.iterate(names.append, idx_type=order)
    return [group[name.decode()] for name in names if not name.startswith(b" ")]


def stored_tree(path):
    """The one tree below the file's root, beside its CGNSLibraryVersion nodes; NotATree or an
    error of h5py where there is none."""
    with h5py.File(path, "r") as file:
        trees = [group for group in stored_children(file)
                 if (stored_text(group, "name"), stored_text(group, "label")) != (b"CGNSLibraryVersion", b"CGNSLibraryVersion_t")]
        if len(trees) != 1:
            raise NotATree(f"{len(trees)} trees below the file's root")
        return stored_node(trees[0])
