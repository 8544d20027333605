#pragma once

// Private to the library: the HDF5 objects behind cgio's node ids. For HDF5 files cgio's
// node ids are HDF5 object ids (to_HDF_ID of cgnstypes.h converts them), which serves two ends:
//
// - Checking a file before cgio reads it. cgio's HDF5 layer reads a node's name, label and
//   data-type attributes in their stored HDF5 types into fixed buffers, a node's data in the
//   stored element type into the caller's buffer and its dimensions into arrays of 12, and
//   follows every HDF5 link it meets; HDF5 reads a data set's values from wherever the data
//   set says (other files, FIFOs), through filters that it may load from outside, and gives
//   fill values for what was never written. So each node is checked through HDF5, on the
//   same open file, before cgio is asked anything about it: every attribute and data set
//   that cgio reads is present and sound. A mismatch is refused with std::runtime_error
//   naming the file, the node's path and the cause.
// - Keeping few nodes open. HDF5 slows down with every object left open, so nodes that wait
//   to be read, or to get children written, are kept by their place in the file and opened
//   again when due.

#include "hdf5_versions.hpp"

#include <hdf5.h>

#include <functional>
#include <string>
#include <vector>

namespace core_io {

// Gives the start of a refusal: "cannot read node 'a/b' of 'x.cgns'".
using Context = std::function<std::string()>;

// The root of the HDF5 file `filename` opens. cgio opens a file whose root does not open, and
// then cannot close it: each such file would take one of the few places of cgio's table of
// open files for good, until no file could be read.
void checkRootOpens(const std::string& filename, const Context& context);

// The place of the node with cgio id `id` in its file, and a new cgio id for the node at
// `place` in the file of `idInFile`, to be released with cgio_release_id.
hdf5::ObjectPlace placeOf(double id, const Context& context);
double openAt(double idInFile, const hdf5::ObjectPlace& place, const Context& context);

// cgio copies a new node's name through a static buffer of 33 bytes and stores all of them,
// so that the bytes after the name's NUL are left over from longer names written before, in
// this file or in others. Stores the node's name again from `name`, zero-filled to that size.
void storeName(double id, const char* name, size_t size, const Context& context);

// The bytes of data of `shape` (HDF5's or CGNS's order) with elements of `elementSize`
// bytes. Refuses data whose byte count or byte strides (which multiply the extents other than
// 0) a signed size or the address space cannot hold, before any of them is computed.
size_t dataBytes(const std::vector<size_t>& shape, size_t elementSize, const Context& context);

class FileChecks {
public:
    // The name, label and data-type attributes exist and fit cgio's buffers; the node is no
    // CGNS link.
    void checkAttributes(double id, const Context& context) const;
    // Every child is a CGNS node held by a plain HDF5 link, met for the first time: no soft
    // or external link, no data set, no link back to a node above, no node in two places.
    // Gives the link name of each child by its place.
    hdf5::ByPlace<std::string> checkChildren(double id, const Context& context);
    // The node has a data set that matches `dataType` (I4, I8, U4, U8, R4, R8 or C1) in
    // element kind and size, with 1 to 12 dimensions and a size that memory can hold, kept in
    // this file (not virtual, no external storage), filtered by HDF5's own filters only, and
    // written whole.
    void checkData(double id, const std::string& dataType, const Context& context) const;

private:
    // Every node met so far, by place, with the place of its parent.
    hdf5::ByPlace<hdf5::ObjectPlace> parents;
};

}  // namespace core_io
