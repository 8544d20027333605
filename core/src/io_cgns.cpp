// Tree files in the CGNS layout on HDF5, written and read through the CGNS library's
// node-level interface (cgio). Each tree node is one CGNS node: the node's name is the CGNS
// name, its type the label, its data a CGNS array whose dimensions count in Fortran order,
// as CGNS does. The tree hangs below the file's root, beside the CGNSLibraryVersion node
// that marks a CGNS file.

#include "element_types.hpp"

#include <core_shared/array.hpp>
#include <core_shared/io.hpp>
#include <core_shared/node.hpp>

#include <cgns_io.h>
#include <cgnslib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

// The element types that CGNS holds, with their CGNS data types.
#define CORE_FOR_EACH_CGNS_TYPE(X) \
    X(int, "I4") X(long, "I8") X(unsigned int, "U4") X(unsigned long, "U8") X(float, "R4") X(double, "R8")

namespace {

const char* const libraryVersionName = "CGNSLibraryVersion";
const char* const libraryVersionLabel = "CGNSLibraryVersion_t";

std::string cgioMessage()
{
    char message[CGIO_MAX_ERROR_LENGTH + 1] = {};
    cgio_error_message(message);
    return message;
}

[[noreturn]] void failWithCgioMessage(const std::string& context)
{
    throw std::runtime_error(context + ": " + cgioMessage());
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string childPath(const std::string& parentPath, const std::string& name)
{
    return parentPath.empty() ? name : parentPath + "/" + name;
}

std::runtime_error cannotOpen(const std::string& filename, const char* purpose, int error)
{
    return std::runtime_error("cannot open " + quoted(filename) + " for " + purpose + ": " + std::strerror(error));
}

// cgio's own messages for files it cannot open are vague ("File already exists" for a
// directory), so the system is asked first.
void checkWritable(const std::string& filename)
{
    const int descriptor = ::open(filename.c_str(), O_WRONLY | O_CREAT, 0666);
    if (descriptor < 0) {
        throw cannotOpen(filename, "writing", errno);
    }
    ::close(descriptor);
}

void checkReadable(const std::string& filename)
{
    const int descriptor = ::open(filename.c_str(), O_RDONLY);
    if (descriptor < 0) {
        throw cannotOpen(filename, "reading", errno);
    }
    struct stat status {};
    const int statError = ::fstat(descriptor, &status) == 0 ? 0 : errno;
    ::close(descriptor);
    if (statError != 0) {
        throw cannotOpen(filename, "reading", statError);
    }
    if (S_ISDIR(status.st_mode)) {
        throw cannotOpen(filename, "reading", EISDIR);
    }
    if (status.st_size == 0) {
        throw std::runtime_error("cannot read " + quoted(filename) + ": the file is empty");
    }
}

// An open CGNS file. Closed by the destructor on a way out by exception; a normal way out
// calls close(), which reports a failure to finish the file.
class CgnsFile {
public:
    CgnsFile(const std::string& filename, int mode) : filename(filename), writing(mode == CGIO_MODE_WRITE)
    {
        // The system has let the file be opened already: what fails now is HDF5's part.
        if (cgio_open_file(filename.c_str(), mode, CGIO_FILE_HDF5, &number) != CGIO_ERR_NONE) {
            if (writing) {
                failWithCgioMessage(failure());
            }
            throw std::runtime_error("cannot read " + quoted(filename) + ": not a readable HDF5 file (" + cgioMessage() + ")");
        }
    }
    CgnsFile(const CgnsFile&) = delete;
    CgnsFile& operator=(const CgnsFile&) = delete;
    ~CgnsFile()
    {
        if (isOpen) {
            cgio_close_file(number);
        }
    }

    void close()
    {
        isOpen = false;
        if (cgio_close_file(number) != CGIO_ERR_NONE) {
            failWithCgioMessage(failure());
        }
    }

    double rootId() const
    {
        double id = 0;
        if (cgio_get_root_id(number, &id) != CGIO_ERR_NONE) {
            failWithCgioMessage(failure());
        }
        return id;
    }

    std::string failure() const { return (writing ? "cannot write " : "cannot read ") + quoted(filename); }

    const std::string filename;
    const bool writing;
    int number = 0;

private:
    bool isOpen = true;
};

// Node ids that cgio opened for us, released together.
class OpenNodes {
public:
    explicit OpenNodes(const CgnsFile& file, std::vector<double> ids = {}) : file(file), ids(std::move(ids)) {}
    OpenNodes(const OpenNodes&) = delete;
    OpenNodes& operator=(const OpenNodes&) = delete;
    ~OpenNodes()
    {
        for (double id : ids) {
            cgio_release_id(file.number, id);
        }
    }

    const CgnsFile& file;
    std::vector<double> ids;
};

// ---------------------------------------------------------------------------------------
// Writing

// A node's data as CGNS stores it.
struct CgnsArray {
    std::string dataType = "MT";
    std::vector<cgsize_t> dimensions;
    pybind11::array values;  // numbers, in Fortran order
    std::string text;        // C1

    const void* bytes() const
    {
        if (dataType == "C1") {
            return text.data();
        }
        return values ? values.data() : nullptr;
    }
};

// A tree node as it will be written, checked before the file is touched.
struct PlannedNode {
    std::string path;
    std::string name;
    std::string label;
    CgnsArray data;
    std::vector<PlannedNode> children;
};

class WritePlanner {
public:
    explicit WritePlanner(const std::string& filename) : filename(filename) {}

    PlannedNode plan(Node& node, const std::string& parentPath) const
    {
        PlannedNode planned{childPath(parentPath, node.name()), node.name(), node.type(), {}, {}};
        checkLength(planned.path, "name", planned.name, CGIO_MAX_NAME_LENGTH);
        // cgio strips such blanks, which would change the name.
        if (!planned.name.empty() && (planned.name.front() == ' ' || planned.name.back() == ' ')) {
            refuse(planned.path, "its name begins or ends with a blank, which CGNS drops");
        }
        checkLength(planned.path, "type", planned.label, CGIO_MAX_LABEL_LENGTH);
        if (!node.noData()) {
            const auto* array = dynamic_cast<const Array*>(&node.data());
            if (!array) {
                refuse(planned.path, "its data is not an array");
            }
            planned.data = cgnsArrayOf(*array, planned.path);
        }
        for (const auto& child : node.children()) {
            planned.children.push_back(plan(*child, planned.path));
        }
        return planned;
    }

private:
    [[noreturn]] void refuse(const std::string& path, const std::string& cause) const
    {
        throw std::invalid_argument("cannot write node " + quoted(path) + " to " + quoted(filename) + ": " + cause);
    }

    void checkLength(const std::string& path, const std::string& what, const std::string& text, size_t limit) const
    {
        if (text.size() > limit) {
            refuse(path, "its " + what + " " + quoted(text) + " has " + std::to_string(text.size())
                             + " bytes, CGNS allows at most " + std::to_string(limit));
        }
    }

    cgsize_t cgnsExtent(const std::string& path, size_t extent) const
    {
        if (extent > static_cast<size_t>(std::numeric_limits<cgsize_t>::max())) {
            refuse(path, "an extent of " + std::to_string(extent) + " elements is more than CGNS can count");
        }
        return static_cast<cgsize_t>(extent);
    }

    CgnsArray cgnsArrayOf(const Array& array, const std::string& path) const
    {
        CgnsArray cgns;
        if (array.hasString()) {
            if (array.size() != 1) {
                refuse(path, "it holds " + std::to_string(array.size()) + " texts, a CGNS node holds one");
            }
            cgns.dataType = "C1";
            cgns.text = array.extractString();
            // CGNS has no empty arrays: an empty text is kept as one NUL, read back as "".
            if (cgns.text.empty()) {
                cgns.text.push_back('\0');
            }
            cgns.dimensions = {cgnsExtent(path, cgns.text.size())};
            return cgns;
        }
        const pybind11::array values = array.pyArray();
        cgns.dataType = cgnsDataTypeOf(values.dtype());
        if (cgns.dataType.empty()) {
            refuse(path, "CGNS has no data type for elements of type " + std::string(pybind11::str(values.dtype())));
        }
        if (values.ndim() > CGIO_MAX_DIMENSIONS) {
            refuse(path, "it has " + std::to_string(values.ndim()) + " dimensions, CGNS allows at most "
                             + std::to_string(CGIO_MAX_DIMENSIONS));
        }
        for (pybind11::ssize_t axis = 0; axis < values.ndim(); ++axis) {
            cgns.dimensions.push_back(cgnsExtent(path, static_cast<size_t>(values.shape(axis))));
        }
        // CGNS data have at least one dimension.
        if (cgns.dimensions.empty()) {
            cgns.dimensions.push_back(1);
        }
        cgns.values = pybind11::array::ensure(values, pybind11::array::f_style);
        if (!cgns.values) {
            throw std::runtime_error("cannot write node " + quoted(path) + " to " + quoted(filename)
                                     + ": its elements cannot be laid out in Fortran order");
        }
        return cgns;
    }

    static std::string cgnsDataTypeOf(const pybind11::dtype& dtype)
    {
#define CORE_MATCH_CGNS_TYPE(T, code)               \
    if (core_detail::dtypeHoldsType<T>(dtype)) { \
        return code;                             \
    }
        CORE_FOR_EACH_CGNS_TYPE(CORE_MATCH_CGNS_TYPE)
#undef CORE_MATCH_CGNS_TYPE
        return "";
    }

    const std::string& filename;
};

void writePlanned(const CgnsFile& file, double parentId, const PlannedNode& node)
{
    OpenNodes opened(file);
    double id = 0;
    const CgnsArray& data = node.data;
    if (cgio_new_node(file.number, parentId, node.name.c_str(), node.label.c_str(), data.dataType.c_str(),
                      static_cast<int>(data.dimensions.size()), data.dimensions.data(), data.bytes(), &id)
        != CGIO_ERR_NONE) {
        failWithCgioMessage("cannot write node " + quoted(node.path) + " to " + quoted(file.filename));
    }
    opened.ids.push_back(id);
    for (const auto& child : node.children) {
        writePlanned(file, id, child);
    }
}

void writeLibraryVersion(const CgnsFile& file, double rootId)
{
    OpenNodes opened(file);
    const float version = static_cast<float>(CGNS_DOTVERS);
    const cgsize_t one = 1;
    double id = 0;
    if (cgio_new_node(file.number, rootId, libraryVersionName, libraryVersionLabel, "R4", 1, &one, &version, &id)
        != CGIO_ERR_NONE) {
        failWithCgioMessage(file.failure());
    }
    opened.ids.push_back(id);
}

// ---------------------------------------------------------------------------------------
// Reading

class TreeReader {
public:
    explicit TreeReader(const CgnsFile& file) : file(file) {}

    std::shared_ptr<Node> readTree() const
    {
        const double rootId = file.rootId();
        char label[CGIO_MAX_LABEL_LENGTH + 1] = {};
        if (cgio_get_label(file.number, rootId, label) != CGIO_ERR_NONE) {
            throw std::runtime_error("cannot read " + quoted(file.filename) + ": not a CGNS file (" + cgioMessage() + ")");
        }
        const OpenNodes children(file, childIdsOf(rootId, ""));
        std::vector<double> treeRoots;
        for (double id : children.ids) {
            if (nameOf(id, "") != libraryVersionName || labelOf(id, libraryVersionName) != libraryVersionLabel) {
                treeRoots.push_back(id);
            }
        }
        if (treeRoots.size() != 1) {
            throw std::runtime_error("cannot read " + quoted(file.filename) + ": expected one tree below the file's root, found "
                                     + std::to_string(treeRoots.size()));
        }
        return readNode(treeRoots.front(), "");
    }

private:
    std::string context(const std::string& path) const
    {
        return "cannot read " + (path.empty() ? std::string() : "node " + quoted(path) + " of ") + quoted(file.filename);
    }

    std::string nameOf(double id, const std::string& parentPath) const
    {
        char name[CGIO_MAX_NAME_LENGTH + 1] = {};
        if (cgio_get_name(file.number, id, name) != CGIO_ERR_NONE) {
            failWithCgioMessage(context(parentPath));
        }
        return name;
    }

    std::string labelOf(double id, const std::string& path) const
    {
        char label[CGIO_MAX_LABEL_LENGTH + 1] = {};
        if (cgio_get_label(file.number, id, label) != CGIO_ERR_NONE) {
            failWithCgioMessage(context(path));
        }
        return label;
    }

    std::vector<double> childIdsOf(double id, const std::string& path) const
    {
        int count = 0;
        if (cgio_number_children(file.number, id, &count) != CGIO_ERR_NONE) {
            failWithCgioMessage(context(path));
        }
        if (count <= 0) {
            return {};
        }
        std::vector<double> ids(static_cast<size_t>(count));
        int returned = 0;
        if (cgio_children_ids(file.number, id, 1, count, &returned, ids.data()) != CGIO_ERR_NONE) {
            failWithCgioMessage(context(path));
        }
        ids.resize(static_cast<size_t>(std::max(returned, 0)));
        return ids;
    }

    std::shared_ptr<Node> readNode(double id, const std::string& parentPath) const
    {
        const std::string name = nameOf(id, parentPath);
        const std::string path = childPath(parentPath, name);
        auto node = std::make_shared<Node>(name, labelOf(id, path));
        const Array data = readData(id, path);
        if (!data.isNone()) {
            node->setData(data);
        }
        const OpenNodes children(file, childIdsOf(id, path));
        for (double childId : children.ids) {
            readNode(childId, path)->attachTo(node);
        }
        return node;
    }

    Array readData(double id, const std::string& path) const
    {
        char dataType[CGIO_MAX_DATATYPE_LENGTH + 1] = {};
        if (cgio_get_data_type(file.number, id, dataType) != CGIO_ERR_NONE) {
            failWithCgioMessage(context(path));
        }
        if (std::string(dataType) == "MT") {
            return Array();
        }
        int dimensionCount = 0;
        cgsize_t dimensions[CGIO_MAX_DIMENSIONS] = {};
        if (cgio_get_dimensions(file.number, id, &dimensionCount, dimensions) != CGIO_ERR_NONE) {
            failWithCgioMessage(context(path));
        }
        std::vector<size_t> shape;
        for (int axis = 0; axis < dimensionCount; ++axis) {
            if (dimensions[axis] < 0) {
                throw std::runtime_error(context(path) + ": negative dimension " + std::to_string(dimensions[axis]));
            }
            shape.push_back(static_cast<size_t>(dimensions[axis]));
        }
        if (shape.empty()) {
            return Array();
        }
        if (std::string(dataType) == "C1") {
            if (shape.size() != 1) {
                throw std::runtime_error(context(path) + ": text of " + std::to_string(shape.size())
                                         + " dimensions, only one text per node is read");
            }
            std::string text(shape.front(), '\0');
            readAll(id, path, text.data(), text.size());
            return Array(text);
        }
#define CORE_READ_CGNS_TYPE(T, code)                \
    if (std::string(dataType) == code) {         \
        return readNumbers<T>(id, path, shape);  \
    }
        CORE_FOR_EACH_CGNS_TYPE(CORE_READ_CGNS_TYPE)
#undef CORE_READ_CGNS_TYPE
        throw std::runtime_error(context(path) + ": CGNS data type " + quoted(dataType) + " is not read");
    }

    template <class T>
    Array readNumbers(double id, const std::string& path, const std::vector<size_t>& shape) const
    {
        std::vector<pybind11::ssize_t> extents;
        std::vector<pybind11::ssize_t> strides;
        pybind11::ssize_t stride = sizeof(T);
        size_t count = 1;
        for (size_t extent : shape) {
            extents.push_back(static_cast<pybind11::ssize_t>(extent));
            strides.push_back(stride);
            stride *= static_cast<pybind11::ssize_t>(extent);
            count *= extent;
        }
        pybind11::array values(pybind11::dtype::of<T>(), extents, strides);
        readAll(id, path, values.mutable_data(), count);
        return Array(values);
    }

    void readAll(double id, const std::string& path, void* destination, size_t count) const
    {
        if (count > 0 && cgio_read_all_data(file.number, id, destination) != CGIO_ERR_NONE) {
            failWithCgioMessage(context(path));
        }
    }

    const CgnsFile& file;
};

}  // namespace

namespace io {

void write_node(const std::string& filename, std::shared_ptr<Node> root)
{
    if (!root) {
        throw std::invalid_argument("cannot write " + quoted(filename) + ": no tree given");
    }
    const PlannedNode tree = WritePlanner(filename).plan(*root, "");
    checkWritable(filename);
    CgnsFile file(filename, CGIO_MODE_WRITE);
    const double rootId = file.rootId();
    writeLibraryVersion(file, rootId);
    writePlanned(file, rootId, tree);
    file.close();
}

std::shared_ptr<Node> read(const std::string& filename)
{
    checkReadable(filename);
    int fileType = CGIO_FILE_NONE;
    if (cgio_check_file(filename.c_str(), &fileType) != CGIO_ERR_NONE || fileType != CGIO_FILE_HDF5) {
        throw std::runtime_error("cannot read " + quoted(filename) + ": not an HDF5 file");
    }
    CgnsFile file(filename, CGIO_MODE_READ);
    std::shared_ptr<Node> tree = TreeReader(file).readTree();
    file.close();
    return tree;
}

}  // namespace io
