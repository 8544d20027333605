"""An independent reader of tree files: the CGNS layout on HDF5, read with h5py."""

import h5py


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
