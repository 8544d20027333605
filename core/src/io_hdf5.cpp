/*
 * Checks each node that cgio is about to read, through HDF5 itself on the same open file, and lets
 * nodes be kept as places in the file and opened again later. A cgio node id is read bit for bit
 * as an HDF5 id, and the reverse conversion is done the same way. Every check either returns or
 * throws std::runtime_error, starting with the caller's Context; where an HDF5 call failed, the
 * message ends with the description on top of HDF5's error stack. FileChecks records the parent of
 * every node across checkChildren calls, so a parent's children must be checked before any child's
 * own children are checked.
 */
#include "io_hdf5.hpp"

#include "io_files.hpp"

#include <cgns_io.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace core_io {

namespace {

// The name of the data set that holds a node's values, beside its child groups. Because it begins
// with a blank, checkChildren skips it.
const char* const dataSetName = " data";

// cgio's node ids of HDF5 files are HDF5 object ids, as to_HDF_ID of cgnstypes.h converts them.
hid_t hdf5IdOf(double id)
{
    static_assert(sizeof(hid_t) <= sizeof(double), "cgio keeps HDF5 ids in doubles");
    hid_t hid = 0;
    // Copies the bit pattern rather than converting the value. openAt hands a new id back to cgio
    // in the same way.
    std::memcpy(&hid, &id, sizeof hid);
    return hid;
}

// An HDF5 id, closed by the destructor.
class Hdf5Id {
public:
    // `close` is the HDF5 close function that matches the kind of id. HDF5 calls return a negative
    // id on failure, and such an id is never closed, so a call's result can be wrapped before it
    // is tested.
    Hdf5Id(hid_t id, herr_t (*close)(hid_t)) : id(id), close(close) {}
    Hdf5Id(const Hdf5Id&) = delete;
    Hdf5Id& operator=(const Hdf5Id&) = delete;
    ~Hdf5Id()
    {
        if (id >= 0) {
            close(id);
        }
    }
    bool valid() const { return id >= 0; }
    hid_t get() const { return id; }

private:
    hid_t id;
    herr_t (*close)(hid_t);
};

// Walk callback that keeps the description at position 0 of the walk. It returns 0 so that the
// walk goes on to the end.
herr_t keepTopMessage(unsigned position, const H5E_error2_t* error, void* message)
{
    if (position == 0 && error->desc) {
        *static_cast<std::string*>(message) = error->desc;
    }
    return 0;
}

// The description of the failure on top of HDF5's error stack.
std::string hdf5Message()
{
    std::string message;
    H5Ewalk2(H5E_DEFAULT, H5E_WALK_DOWNWARD, keepTopMessage, &message);
    return message.empty() ? "no further cause given" : message;
}

std::string linkKind(H5L_type_t type)
{
    switch (type) {
    case H5L_TYPE_SOFT:
        return "an HDF5 soft link";
    case H5L_TYPE_EXTERNAL:
        return "an HDF5 external link";
    default:
        return "a user-defined HDF5 link";
    }
}

std::string objectKind(H5O_type_t type)
{
    switch (type) {
    case H5O_TYPE_GROUP:
        return "an HDF5 group";
    case H5O_TYPE_DATASET:
        return "an HDF5 data set";
    case H5O_TYPE_NAMED_DATATYPE:
        return "an HDF5 named data type";
    default:
        return "an unknown HDF5 object";
    }
}

// Describes a stored element type for refusals, for example "4-byte floating-point numbers". Kinds
// whose byte size says little are named without it.
std::string elementKind(hid_t type)
{
    const std::string bytes = std::to_string(H5Tget_size(type)) + "-byte ";
    switch (H5Tget_class(type)) {
    case H5T_INTEGER:
        return bytes + (H5Tget_sign(type) == H5T_SGN_NONE ? "unsigned" : "signed") + " integers";
    case H5T_FLOAT:
        return bytes + "floating-point numbers";
    case H5T_STRING:
        return H5Tis_variable_str(type) > 0 ? "variable-length strings" : bytes + "strings";
    case H5T_COMPOUND:
        return "compound values";
    case H5T_ARRAY:
        return "array values";
    case H5T_VLEN:
        return "variable-length sequences";
    case H5T_ENUM:
        return "enumerated values";
    case H5T_REFERENCE:
        return "HDF5 references";
    default:
        return bytes + "values that are not numbers";
    }
}

// True when elements of the stored `type` are what cgio reads for `dataType`, in any byte order.
bool holdsElementsOf(hid_t type, const std::string& dataType)
{
    const H5T_class_t typeClass = H5Tget_class(type);
    const size_t size = H5Tget_size(type);
    // A C1 code takes one-byte integers as well as fixed-length one-byte strings. Every other code
    // is a kind letter followed by a size digit, so "R4" wants a 4-byte float and "U8" an 8-byte
    // unsigned integer.
    if (dataType == "C1") {
        return size == 1 && (typeClass == H5T_INTEGER || (typeClass == H5T_STRING && H5Tis_variable_str(type) == 0));
    }
    // Any second character other than '4' asks for 8 bytes. The kind letter decides in the switch,
    // and an unknown letter gives false.
    const size_t wanted = dataType[1] == '4' ? 4 : 8;
    if (size != wanted) {
        return false;
    }
    switch (dataType[0]) {
    case 'I':
        return typeClass == H5T_INTEGER && H5Tget_sign(type) == H5T_SGN_2;
    case 'U':
        return typeClass == H5T_INTEGER && H5Tget_sign(type) == H5T_SGN_NONE;
    case 'R':
        return typeClass == H5T_FLOAT;
    default:
        return false;
    }
}

struct Link {
    std::string name;
    hdf5::LinkInfo info;
};

// listLinks callback that copies each link's name and info into the vector behind `links`. It
// returns 0 so that the iteration continues, and the links are judged only after it ends.
herr_t collectLink(hid_t, const char* name, const hdf5::LinkInfo* info, void* links)
{
    static_cast<std::vector<Link>*>(links)->push_back({name, *info});
    return 0;
}

[[noreturn]] void refuse(const Context& context, const std::string& cause)
{
    throw std::runtime_error(context() + ": " + cause);
}

[[noreturn]] void failInHdf5(const Context& context, const std::string& what)
{
    throw std::runtime_error(context() + ": HDF5 cannot " + what + " (" + hdf5Message() + ")");
}

// `bufferSize` counts the terminating NUL, because the callers pass cgio's longest length plus
// one. Every refusal here comes before cgio reads the attribute into its buffer.
void checkStringAttribute(double id, const char* attribute, size_t bufferSize, const Context& context)
{
    const hid_t node = hdf5IdOf(id);
    const std::string what = std::string("its ") + attribute + " attribute";
    const htri_t present = H5Aexists(node, attribute);
    if (present < 0) {
        failInHdf5(context, "tell whether it has a " + std::string(attribute) + " attribute");
    }
    // cgio would copy the name, label or data type out of a buffer it never filled.
    if (present == 0) {
        refuse(context, std::string("it has no ") + attribute + " attribute");
    }
    const Hdf5Id stored(H5Aopen(node, attribute, H5P_DEFAULT), H5Aclose);
    if (!stored.valid()) {
        failInHdf5(context, "open " + what);
    }
    // Each call checked at once: the next HDF5 call would clear the account of a failure.
    const Hdf5Id type(H5Aget_type(stored.get()), H5Tclose);
    if (!type.valid()) {
        failInHdf5(context, "tell the type of " + what);
    }
    const Hdf5Id space(H5Aget_space(stored.get()), H5Sclose);
    if (!space.valid()) {
        failInHdf5(context, "tell the type of " + what);
    }
    if (H5Tget_class(type.get()) != H5T_STRING) {
        refuse(context, what + " holds " + elementKind(type.get()) + ", not a text");
    }
    if (H5Tis_variable_str(type.get()) != 0) {
        refuse(context, what + " is a variable-length string, CGNS reads fixed-length ones");
    }
    // A scalar attribute counts as one point, so an array of strings or an empty attribute is
    // refused.
    const hssize_t count = H5Sget_simple_extent_npoints(space.get());
    if (count != 1) {
        refuse(context, what + " holds " + std::to_string(count) + " texts, CGNS reads one");
    }
    const size_t size = H5Tget_size(type.get());
    if (size > bufferSize) {
        refuse(context, what + " has " + std::to_string(size) + " bytes, CGNS reads at most " + std::to_string(bufferSize));
    }
    std::vector<char> bytes(size);
    if (H5Aread(stored.get(), type.get(), bytes.data()) < 0) {
        failInHdf5(context, "read " + what);
    }
    // The stored bytes must contain a NUL. A string that fills every stored byte without one is
    // refused, even when its size fits the buffer.
    if (std::memchr(bytes.data(), '\0', bytes.size()) == nullptr) {
        refuse(context, what + " does not end with a NUL byte within its " + std::to_string(size) + " bytes, as CGNS needs");
    }
    // A type of "LK" marks a CGNS link node. The NUL found above keeps strcmp within the bytes
    // read.
    if (std::strcmp(attribute, "type") == 0 && std::strcmp(bytes.data(), "LK") == 0) {
        refuse(context, "it is a CGNS link to another node, which is not read");
    }
}

// HDF5's own filters. For any other, HDF5 would load code from its plugin directories.
bool isBuiltInFilter(H5Z_filter_t filter)
{
    // Only these six ids go on to the second test. A listed filter must also have decoding enabled
    // in this HDF5, and if H5Zget_filter_info fails the filter is refused as well.
    switch (filter) {
    case H5Z_FILTER_DEFLATE:
    case H5Z_FILTER_SHUFFLE:
    case H5Z_FILTER_FLETCHER32:
    case H5Z_FILTER_SZIP:
    case H5Z_FILTER_NBIT:
    case H5Z_FILTER_SCALEOFFSET:
        break;
    default:
        return false;
    }
    unsigned configuration = 0;
    return H5Zget_filter_info(filter, &configuration) >= 0 && (configuration & H5Z_FILTER_CONFIG_DECODE_ENABLED) != 0;
}

// How a data set keeps its values.
struct Storage {
    H5D_layout_t layout;
    int filters;
};

// The values of a data set are kept in this file and decoded by HDF5 alone.
Storage checkStorage(hid_t properties, const Context& context)
{
    const H5D_layout_t layout = H5Pget_layout(properties);
    if (layout < 0) {
        failInHdf5(context, "tell how its data set is stored");
    }
    const int externalFiles = H5Pget_external_count(properties);
    if (externalFiles < 0) {
        failInHdf5(context, "tell how its data set is stored");
    }
    const int filters = H5Pget_nfilters(properties);
    if (filters < 0) {
        failInHdf5(context, "tell how its data set is stored");
    }
    if (layout == H5D_VIRTUAL) {
        refuse(context, "its data set is an HDF5 virtual data set, made of data sets in other files, which are not read");
    }
    if (externalFiles > 0) {
        refuse(context, "its data set keeps its values in another file, which is not read");
    }
    // Each filter in the pipeline is looked up by index. The flags and parameter count are only
    // places the call requires; the filter's name and parameter values are not asked for.
    for (int index = 0; index < filters; ++index) {
        unsigned flags = 0;
        size_t parameterCount = 0;
        const H5Z_filter_t filter = H5Pget_filter2(properties, static_cast<unsigned>(index), &flags, &parameterCount,
                                                   nullptr, 0, nullptr, nullptr);
        if (filter < 0) {
            failInHdf5(context, "tell how its data set is filtered");
        }
        if (!isBuiltInFilter(filter)) {
            refuse(context, "its data set is filtered by HDF5 filter " + std::to_string(filter)
                           + ", which this HDF5 does not have built in");
        }
    }
    // `layout` decides how checkWrittenWhole counts what was stored. A filter count of zero lets
    // checkData compare stored bytes with declared ones.
    return {layout, filters};
}

// HDF5 gives fill values for what was never written, however large the data set declares
// itself. Its space status counts the bytes of the chunks stored against the uncompressed
// size, which compressed data never reach, so chunks are counted instead.
void checkWrittenWhole(hid_t dataSet, hid_t properties, H5D_layout_t layout, hid_t space,
                       const std::vector<size_t>& shape, const Context& context)
{
    // For layouts other than chunked, `declared` stays 1 and `stored` becomes 1 or 0. So only a
    // data set with no space allocated at all is refused there.
    hsize_t stored = 0;
    hsize_t declared = 1;
    if (layout == H5D_CHUNKED) {
        hsize_t chunk[CGIO_MAX_DIMENSIONS] = {};
        // The chunk rank must equal the data set's rank, or the division below would meet a zero
        // chunk extent.
        if (H5Pget_chunk(properties, CGIO_MAX_DIMENSIONS, chunk) != static_cast<int>(shape.size())
            || H5Dget_num_chunks(dataSet, space, &stored) < 0) {
            failInHdf5(context, "tell which chunks of its data set were written");
        }
        // At most one chunk per element, and the elements are counted within 2^63.
        for (size_t axis = 0; axis < shape.size(); ++axis) {
            // Chunks per axis are rounded up. Extents 10 x 7 in chunks of 4 x 4 give (2 + 1) x (1
            // + 1) = 6 chunks declared, so 5 stored chunks are refused. Extents are never 0 here,
            // because checkData returns earlier for empty data.
            declared *= shape[axis] / chunk[axis] + (shape[axis] % chunk[axis] != 0);
        }
    } else {
        H5D_space_status_t status = H5D_SPACE_STATUS_ERROR;
        if (H5Dget_space_status(dataSet, &status) < 0) {
            failInHdf5(context, "tell whether its data set was written");
        }
        stored = status == H5D_SPACE_STATUS_ALLOCATED ? 1 : 0;
    }
    if (stored == 0) {
        refuse(context, "its data set was never written");
    }
    if (stored < declared) {
        refuse(context, "its data set was written only in part: " + std::to_string(stored) + " of its "
                       + std::to_string(declared) + " chunks");
    }
}

}  // namespace

void checkRootOpens(const std::string& filename, const Context& context)
{
    // Off, as cgio sets it when it opens its first file: HDF5 would print the errors that the
    // checks meet to standard error.
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    // Opens the file a second time, read-only; Hdf5Id closes it when the function returns. Only a
    // file that opens but whose root group does not is refused.
    const Hdf5Id file(H5Fopen(filename.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), H5Fclose);
    if (!file.valid()) {
        return;  // cgio refuses the file itself
    }
    const Hdf5Id root(H5Gopen2(file.get(), "/", H5P_DEFAULT), H5Gclose);
    if (!root.valid()) {
        failInHdf5(context, "open it");
    }
}

// Asks only for basic object info, from which hdf5::placeIn takes the place.
hdf5::ObjectPlace placeOf(double id, const Context& context)
{
    hdf5::ObjectInfo info {};
    if (hdf5::getObjectInfo(hdf5IdOf(id), &info, H5O_INFO_BASIC) < 0) {
        failInHdf5(context, "tell where the node is stored");
    }
    return hdf5::placeIn(info);
}

double openAt(double idInFile, const hdf5::ObjectPlace& place, const Context& context)
{
    // Opens the object at `place` through the file that `idInFile` belongs to. The new HDF5 id is
    // then returned as a double, bit for bit as hdf5IdOf reads it.
    const hid_t opened = hdf5::openObjectAt(hdf5IdOf(idInFile), place);
    if (opened < 0) {
        failInHdf5(context, "open the node again");
    }
    double id = 0;
    std::memcpy(&id, &opened, sizeof opened);
    return id;
}

void storeName(double id, const char* name, size_t size, const Context& context)
{
    const Hdf5Id stored(H5Aopen(hdf5IdOf(id), "name", H5P_DEFAULT), H5Aclose);
    // A failed H5Aopen also gives -1 for the type, so one test covers both calls.
    const Hdf5Id type(stored.valid() ? H5Aget_type(stored.get()) : -1, H5Tclose);
    if (!type.valid()) {
        failInHdf5(context, "open the name attribute that cgio wrote");
    }
    // A size other than `size` is not a fault of the file. It is reported as cgio's own mismatch
    // instead of being refused.
    if (H5Tget_size(type.get()) != size) {
        throw std::runtime_error(context() + ": cgio wrote a name attribute of " + std::to_string(H5Tget_size(type.get()))
                                 + " bytes instead of " + std::to_string(size));
    }
    if (H5Awrite(stored.get(), type.get(), name) < 0) {
        failInHdf5(context, "write the name attribute");
    }
}

void FileChecks::checkAttributes(double id, const Context& context) const
{
    // Each buffer size adds one byte for the NUL to cgio's longest name, label or data-type code.
    checkStringAttribute(id, "name", CGIO_MAX_NAME_LENGTH + 1, context);
    checkStringAttribute(id, "label", CGIO_MAX_LABEL_LENGTH + 1, context);
    checkStringAttribute(id, "type", CGIO_MAX_DATATYPE_LENGTH + 1, context);
}

hdf5::ByPlace<std::string> FileChecks::checkChildren(double id, const Context& context)
{
    const hid_t node = hdf5IdOf(id);
    const hdf5::ObjectPlace self = placeOf(id, context);
    // emplace leaves an existing entry alone. A node already met as a child keeps its recorded
    // parent, and only a node never met before gets no parent.
    parents.emplace(self, hdf5::noPlace());
    hdf5::ByPlace<std::string> children;
    std::vector<Link> links;
    if (hdf5::listLinks(node, H5_INDEX_NAME, H5_ITER_NATIVE, nullptr, collectLink, &links) < 0) {
        failInHdf5(context, "list the links of the node");
    }
    for (const Link& link : links) {
        // cgio keeps its own objects (data, link targets) under names beginning with a blank.
        if (link.name.empty() || link.name.front() == ' ') {
            continue;
        }
        const std::string child = "its child " + quoted(link.name);
        if (link.info.type != H5L_TYPE_HARD) {
            refuse(context, child + " is " + linkKind(link.info.type) + ", which is not read");
        }
        hdf5::ObjectInfo object {};
        if (hdf5::getObjectInfoByName(node, link.name.c_str(), &object, H5O_INFO_BASIC, H5P_DEFAULT) < 0) {
            failInHdf5(context, "tell what " + child + " is");
        }
        if (object.type != H5O_TYPE_GROUP) {
            refuse(context, child + " is " + objectKind(object.type) + ", not a CGNS node");
        }
        const hdf5::ObjectPlace place = hdf5::placeIn(object);
        // A place already met means either a cycle or a node held in two places. Walking up
        // through recorded parents tells the two apart: a link to this node itself is found at the
        // first step, one to its parent at the second.
        if (!parents.emplace(place, self).second) {
            for (hdf5::ObjectPlace above = self; !hdf5::samePlace(above, hdf5::noPlace()); above = parents.at(above)) {
                if (hdf5::samePlace(above, place)) {
                    refuse(context, child + " is a link back to a node above it, which would make the tree endless");
                }
            }
            refuse(context, child + " is a node that the file also holds in another place");
        }
        // Keyed by place, so the caller can open each child again later and name it by its link.
        children.emplace(place, link.name);
    }
    return children;
}

void FileChecks::checkData(double id, const std::string& dataType, const Context& context) const
{
    const hid_t node = hdf5IdOf(id);
    const htri_t present = H5Lexists(node, dataSetName, H5P_DEFAULT);
    if (present < 0) {
        failInHdf5(context, "tell whether the node has data");
    }
    if (present == 0) {
        refuse(context, "its data type is " + quoted(dataType) + " but it has no data set");
    }
    hdf5::LinkInfo link {};
    if (hdf5::getLinkInfo(node, dataSetName, &link, H5P_DEFAULT) < 0) {
        failInHdf5(context, "tell what its data is");
    }
    // The link's kind is checked before the object behind it is asked about. This way HDF5 is not
    // asked to follow a soft or external link to learn the object's kind.
    if (link.type != H5L_TYPE_HARD) {
        refuse(context, "its data is " + linkKind(link.type) + ", which is not read");
    }
    hdf5::ObjectInfo object {};
    if (hdf5::getObjectInfoByName(node, dataSetName, &object, H5O_INFO_BASIC, H5P_DEFAULT) < 0) {
        failInHdf5(context, "tell what its data is");
    }
    if (object.type != H5O_TYPE_DATASET) {
        refuse(context, "its data is " + objectKind(object.type) + ", not a data set");
    }
    const Hdf5Id dataSet(H5Dopen2(node, dataSetName, H5P_DEFAULT), H5Dclose);
    if (!dataSet.valid()) {
        failInHdf5(context, "open its data set");
    }
    // Where the values are kept is checked first: HDF5 finds the shape of a virtual data set
    // by opening the files it names, and blocks on a FIFO.
    const Hdf5Id properties(H5Dget_create_plist(dataSet.get()), H5Pclose);
    if (!properties.valid()) {
        failInHdf5(context, "tell how its data set is stored");
    }
    const Storage storage = checkStorage(properties.get(), context);
    const Hdf5Id space(H5Dget_space(dataSet.get()), H5Sclose);
    if (!space.valid()) {
        failInHdf5(context, "tell the shape and type of its data set");
    }
    const Hdf5Id type(H5Dget_type(dataSet.get()), H5Tclose);
    if (!type.valid()) {
        failInHdf5(context, "tell the shape and type of its data set");
    }
    // Scalar and null spaces are refused here, before the rank is read.
    if (H5Sget_simple_extent_type(space.get()) != H5S_SIMPLE) {
        refuse(context, "its data set has no dimensions, CGNS data have at least one");
    }
    const int dimensionCount = H5Sget_simple_extent_ndims(space.get());
    if (dimensionCount < 1 || dimensionCount > CGIO_MAX_DIMENSIONS) {
        refuse(context, "its data has " + std::to_string(dimensionCount) + " dimensions, CGNS reads at most "
                       + std::to_string(CGIO_MAX_DIMENSIONS));
    }
    if (!holdsElementsOf(type.get(), dataType)) {
        refuse(context, "its data type is " + quoted(dataType) + " but its data set holds " + elementKind(type.get()));
    }
    hsize_t extents[CGIO_MAX_DIMENSIONS] = {};
    // The extents are read only after the rank is known to fit the array of CGIO_MAX_DIMENSIONS
    // entries.
    if (H5Sget_simple_extent_dims(space.get(), extents, nullptr) != dimensionCount) {
        failInHdf5(context, "tell the shape of its data set");
    }
    const size_t elementSize = H5Tget_size(type.get());
    std::vector<size_t> shape;
    for (int axis = 0; axis < dimensionCount; ++axis) {
        // Each extent must fit cgsize_t before the shape is built from it.
        if (extents[axis] > static_cast<hsize_t>(std::numeric_limits<cgsize_t>::max())) {
            refuse(context, "an extent of " + std::to_string(extents[axis]) + " elements is more than CGNS can count");
        }
        shape.push_back(static_cast<size_t>(extents[axis]));
    }
    // dataBytes refuses sizes that would overflow before their product is formed. Any zero extent
    // gives 0 bytes, and an empty data set has nothing stored to check, so the function returns
    // here.
    const size_t bytes = dataBytes(shape, elementSize, context);
    if (bytes == 0) {
        return;
    }
    checkWrittenWhole(dataSet.get(), properties.get(), storage.layout, space.get(), shape, context);
    // Without compression a data set stores every byte it declares; CGNS writes whole arrays.
    if (storage.filters == 0) {
        // The data set was already found written, and HDF5 gives 0 when it cannot tell the size;
        // that value also falls below `bytes` and is refused.
        const hsize_t stored = H5Dget_storage_size(dataSet.get());
        if (stored < bytes) {
            refuse(context, "its data set stores " + std::to_string(stored) + " of the " + std::to_string(bytes)
                           + " bytes that it declares");
        }
    }
}

// `span` multiplies the extents with 0 counted as 1, so it bounds every byte stride. `bytes` is
// the true product and is 0 when any extent is. For shape {3, 0, 5} with 8-byte elements, span
// goes 8, 24, 24, 120 and bytes ends at 0. Since bytes never exceeds span, guarding span guards
// both.
size_t dataBytes(const std::vector<size_t>& shape, size_t elementSize, const Context& context)
{
    // NumPy counts bytes and strides in a signed size.
    const auto limit = static_cast<size_t>(std::numeric_limits<std::ptrdiff_t>::max());
    size_t span = elementSize;
    size_t bytes = elementSize;
    for (size_t extent : shape) {
        // Divides instead of multiplying, so the test itself cannot overflow. Where ptrdiff_t has
        // 64 bits and span is 8, an extent of 2^59 passes because the limit divided by it is 15.
        // An extent of 2^60 is refused because that quotient is 7.
        if (extent > 1 && span > limit / extent) {
            std::string extents;
            for (size_t each : shape) {
                extents += (extents.empty() ? "" : " x ") + std::to_string(each);
            }
            refuse(context, "its data of " + extents + " elements of " + std::to_string(elementSize)
                           + " bytes are more than memory can hold");
        }
        span *= std::max<size_t>(extent, 1);
        bytes *= extent;
    }
    return bytes;
}

}  // namespace core_io
