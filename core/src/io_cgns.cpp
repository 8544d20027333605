// Tree files in the CGNS layout on HDF5, written and read through the CGNS library's
// node-level interface (cgio). Each tree node is one CGNS node: the node's name is the CGNS
// name, its type the label, its data a CGNS array whose dimensions count in Fortran order,
// as CGNS does. The tree hangs below the file's root, beside the CGNSLibraryVersion node
// that marks a CGNS file.
//
// Trees are walked with explicit stacks, never by recursion, so that depth costs memory and
// not the machine stack, and everything done per node is independent of its depth.

#include "element_types.hpp"
#include "io_files.hpp"
#include "io_hdf5.hpp"

#include <core_shared/array.hpp>
#include <core_shared/io.hpp>
#include <core_shared/node.hpp>

#include <cgns_io.h>
#include <cgnslib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unordered_set>
#include <utility>

// The element types that CGNS holds, with their CGNS data types.
#define CORE_FOR_EACH_CGNS_TYPE(X) \
    X(int, "I4") X(long, "I8") X(unsigned int, "U4") X(unsigned long, "U8") X(float, "R4") X(double, "R8")

namespace {

using core_io::quoted;

const char* const libraryVersionName = "CGNSLibraryVersion";
const char* const libraryVersionLabel = "CGNSLibraryVersion_t";
const size_t noParent = std::numeric_limits<size_t>::max();

// A text as cgio reads it: a zero-filled buffer of the fixed length that cgio copies,
// whatever the length of the text.
template <size_t Length>
struct CgioText {
    explicit CgioText(const std::string& text)
    {
        std::memcpy(bytes.data(), text.data(), std::min(text.size(), Length));
    }
    const char* get() const { return bytes.data(); }

    std::array<char, Length + 1> bytes{};
};

using CgioName = CgioText<CGIO_MAX_NAME_LENGTH>;
using CgioLabel = CgioText<CGIO_MAX_LABEL_LENGTH>;
using CgioDataType = CgioText<CGIO_MAX_DATATYPE_LENGTH>;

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

// An open CGNS file. Closed by the destructor on a way out by exception; a normal way out
// calls close(), which reports a failure to finish the file. `filename` names the file in
// messages, `path` is where it is: a new file is written beside the one it replaces.
class CgnsFile {
public:
    CgnsFile(const std::string& filename, const std::string& path, int mode)
        : filename(filename), writing(mode == CGIO_MODE_WRITE)
    {
        if (cgio_open_file(path.c_str(), mode, CGIO_FILE_HDF5, &number) != CGIO_ERR_NONE) {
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

    void release(double id) const { cgio_release_id(number, id); }

    std::string failure() const { return (writing ? "cannot write " : "cannot read ") + quoted(filename); }

    const std::string filename;
    const bool writing;
    int number = 0;

private:
    bool isOpen = true;
};

// Node ids that cgio opened for us, released together unless taken back one by one.
class OpenNodes {
public:
    explicit OpenNodes(const CgnsFile& file) : file(file) {}
    OpenNodes(const OpenNodes&) = delete;
    OpenNodes& operator=(const OpenNodes&) = delete;
    ~OpenNodes()
    {
        for (double id : ids) {
            file.release(id);
        }
    }

    void releaseLast()
    {
        file.release(ids.back());
        ids.pop_back();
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

// A tree node as it will be written, checked before the file is touched. The plan lists
// the nodes root first, each before its children (preorder), each child after its parent.
struct PlannedNode {
    size_t parent;
    std::string name;
    std::string label;
    CgnsArray data;
};

// The names from the plan's root down to its node `index`, joined by "/".
std::string plannedPath(const std::vector<PlannedNode>& plan, size_t index)
{
    std::vector<const std::string*> names;
    for (size_t at = index; at != noParent; at = plan[at].parent) {
        names.push_back(&plan[at].name);
    }
    std::string path = *names.back();
    for (auto name = names.rbegin() + 1; name != names.rend(); ++name) {
        path += "/" + **name;
    }
    return path;
}

bool isCgnsWhiteSpace(char byte)
{
    // What cgio strips from both ends of a name (isspace in the C locale).
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
}

class WritePlanner {
public:
    explicit WritePlanner(const std::string& filename) : filename(filename) {}

    std::vector<PlannedNode> plan(Node& root)
    {
        // Nodes to visit, with the index of their parent in the plan.
        std::vector<std::pair<Node*, size_t>> pending{{&root, noParent}};
        // The nodes from the root to the one planned last, to find a node below itself.
        std::vector<size_t> onPath;
        std::unordered_set<const Node*> onPathNodes;
        while (!pending.empty()) {
            const auto [node, parent] = pending.back();
            pending.pop_back();
            while (!onPath.empty() && onPath.back() != parent) {
                onPathNodes.erase(planNodes[onPath.back()]);
                onPath.pop_back();
            }
            const size_t index = planned.size();
            planned.push_back({parent, node->name(), node->type(), {}});
            planNodes.push_back(node);
            if (!onPathNodes.insert(node).second) {
                refuse(index, "it is one of its own descendants, which would make the tree endless");
            }
            onPath.push_back(index);
            checkNode(index, *node);
            const auto& children = node->children();
            std::unordered_set<std::string> childNames;
            for (const auto& child : children) {
                if (!childNames.insert(child->name()).second) {
                    refuseChild(index, child->name(), "its parent has another child of that name before it");
                }
            }
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                pending.emplace_back(child->get(), index);
            }
        }
        return std::move(planned);
    }

private:
    [[noreturn]] void refuseAtPath(const std::string& path, const std::string& cause) const
    {
        throw std::invalid_argument("cannot write node " + quoted(path) + " to " + quoted(filename) + ": " + cause);
    }

    [[noreturn]] void refuse(size_t index, const std::string& cause) const { refuseAtPath(plannedPath(planned, index), cause); }

    [[noreturn]] void refuseChild(size_t parent, const std::string& name, const std::string& cause) const
    {
        refuseAtPath(plannedPath(planned, parent) + "/" + name, cause);
    }

    void checkText(size_t index, const std::string& what, const std::string& text, size_t limit) const
    {
        if (text.find('\0') != std::string::npos) {
            refuse(index, "its " + what + " " + quoted(text) + " holds a NUL byte, which CGNS would cut it at");
        }
        if (text.size() > limit) {
            refuse(index, "its " + what + " " + quoted(text) + " has " + std::to_string(text.size())
                              + " bytes, CGNS allows at most " + std::to_string(limit));
        }
    }

    // What cgio would refuse or change in a name, refused before the file is touched.
    void checkNode(size_t index, Node& node)
    {
        const PlannedNode& entry = planned[index];
        const std::string& name = entry.name;
        checkText(index, "name", name, CGIO_MAX_NAME_LENGTH);
        if (name.empty()) {
            refuse(index, "its name is empty, which CGNS refuses");
        }
        if (isCgnsWhiteSpace(name.front()) || isCgnsWhiteSpace(name.back())) {
            refuse(index, "its name begins or ends with white space, which CGNS drops");
        }
        if (name.find('/') != std::string::npos || name == ".") {
            refuse(index, "its name is '.' or holds a '/', which CGNS refuses");
        }
        if (entry.parent == noParent && name == libraryVersionName) {
            refuse(index, "the root cannot be named like the CGNSLibraryVersion node written beside it");
        }
        checkText(index, "type", entry.label, CGIO_MAX_LABEL_LENGTH);
        if (!node.noData()) {
            const auto* array = dynamic_cast<const Array*>(&node.data());
            if (!array) {
                refuse(index, "its data is not an array");
            }
            planned[index].data = cgnsArrayOf(*array, index);
        }
    }

    cgsize_t cgnsExtent(size_t index, size_t extent) const
    {
        if (extent > static_cast<size_t>(std::numeric_limits<cgsize_t>::max())) {
            refuse(index, "an extent of " + std::to_string(extent) + " elements is more than CGNS can count");
        }
        return static_cast<cgsize_t>(extent);
    }

    CgnsArray cgnsArrayOf(const Array& array, size_t index) const
    {
        CgnsArray cgns;
        if (array.hasString()) {
            if (array.size() != 1) {
                refuse(index, "it holds " + std::to_string(array.size()) + " texts, a CGNS node holds one");
            }
            cgns.dataType = "C1";
            cgns.text = array.extractString();
            // CGNS has no empty arrays: an empty text is kept as one NUL, read back as "".
            if (cgns.text.empty()) {
                cgns.text.push_back('\0');
            }
            cgns.dimensions = {cgnsExtent(index, cgns.text.size())};
            return cgns;
        }
        const pybind11::array values = array.pyArray();
        cgns.dataType = cgnsDataTypeOf(values.dtype());
        if (cgns.dataType.empty()) {
            refuse(index, "CGNS has no data type for elements of type " + std::string(pybind11::str(values.dtype())));
        }
        if (values.ndim() > CGIO_MAX_DIMENSIONS) {
            refuse(index, "it has " + std::to_string(values.ndim()) + " dimensions, CGNS allows at most "
                              + std::to_string(CGIO_MAX_DIMENSIONS));
        }
        for (pybind11::ssize_t axis = 0; axis < values.ndim(); ++axis) {
            cgns.dimensions.push_back(cgnsExtent(index, static_cast<size_t>(values.shape(axis))));
        }
        // CGNS data have at least one dimension.
        if (cgns.dimensions.empty()) {
            cgns.dimensions.push_back(1);
        }
        cgns.values = pybind11::array::ensure(values, pybind11::array::f_style);
        if (!cgns.values) {
            throw std::runtime_error("cannot write node " + quoted(plannedPath(planned, index)) + " to " + quoted(filename)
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
    std::vector<PlannedNode> planned;
    std::vector<const Node*> planNodes;
};

// Fails with cgio's message, which the caller puts after its context.
void writeNewNode(const CgnsFile& file, double parentId, const PlannedNode& node, double& id,
                  const core_io::Context& where)
{
    const CgioName cgioName(node.name);
    const CgioLabel cgioLabel(node.label);
    const CgioDataType cgioDataType(node.data.dataType);
    if (cgio_new_node(file.number, parentId, cgioName.get(), cgioLabel.get(), cgioDataType.get(),
                      static_cast<int>(node.data.dimensions.size()), node.data.dimensions.data(), node.data.bytes(), &id)
        != CGIO_ERR_NONE) {
        failWithCgioMessage(where());
    }
    core_io::storeName(id, cgioName.get(), cgioName.bytes.size(), where);
}

// Keeps the node written last open, for its first child; a node that gets children later is
// opened again by its place in the file.
void writePlanned(const CgnsFile& file, double rootId, const std::vector<PlannedNode>& plan)
{
    std::vector<bool> hasChildren(plan.size());
    for (const PlannedNode& node : plan) {
        if (node.parent != noParent) {
            hasChildren[node.parent] = true;
        }
    }
    std::vector<core_io::hdf5::ObjectPlace> places(plan.size(), core_io::hdf5::noPlace());
    // HDF5 keeps the path of every object opened through a path, which costs time by depth;
    // nodes opened by place have none, nor have the nodes made below them.
    OpenNodes fileRoot(file);
    const auto inFile = [&] { return file.failure(); };
    fileRoot.ids.push_back(core_io::openAt(rootId, core_io::placeOf(rootId, inFile), inFile));
    OpenNodes last(file);
    size_t lastIndex = noParent;
    for (size_t index = 0; index < plan.size(); ++index) {
        const auto where = [&] { return "cannot write node " + quoted(plannedPath(plan, index)) + " to " + quoted(file.filename); };
        const size_t parent = plan[index].parent;
        OpenNodes reopened(file);
        double parentId = fileRoot.ids.back();
        if (parent != noParent && parent == lastIndex) {
            parentId = last.ids.back();
        } else if (parent != noParent) {
            reopened.ids.push_back(core_io::openAt(rootId, places[parent], where));
            parentId = reopened.ids.back();
        }
        double id = 0;
        writeNewNode(file, parentId, plan[index], id, where);
        if (!last.ids.empty()) {
            last.releaseLast();
        }
        last.ids.push_back(id);
        lastIndex = index;
        if (hasChildren[index]) {
            places[index] = core_io::placeOf(id, where);
        }
    }
}

// More than the file that cgio writes for the plan: its own nodes and the data, and for each
// node less than 1 KiB of HDF5 objects (names, attributes, links) in the files measured.
unsigned long long fileSizeBound(const std::vector<PlannedNode>& plan)
{
    unsigned long long bytes = 64 * 1024;
    for (const PlannedNode& node : plan) {
        const CgnsArray& data = node.data;
        bytes += 2 * 1024 + (data.dataType == "C1" ? data.text.size() : data.values ? data.values.nbytes() : 0);
    }
    return bytes;
}

void writeLibraryVersion(const CgnsFile& file, double rootId)
{
    PlannedNode version{noParent, libraryVersionName, libraryVersionLabel, {}};
    version.data.dataType = "R4";
    version.data.dimensions = {1};
    version.data.values = pybind11::array_t<float>(1);
    *static_cast<float*>(version.data.values.mutable_data()) = static_cast<float>(CGNS_DOTVERS);
    OpenNodes opened(file);
    double id = 0;
    writeNewNode(file, rootId, version, id, [&file] { return file.failure(); });
    opened.ids.push_back(id);
}

// ---------------------------------------------------------------------------------------
// Reading

class TreeReader {
public:
    explicit TreeReader(const CgnsFile& file) : file(file) {}

    std::shared_ptr<Node> readTree()
    {
        const double rootId = file.rootId();
        // The file's root is a CGNS node too, which HDF5 names "/".
        const auto atRoot = [this] { return "cannot read node '/' of " + quoted(file.filename); };
        checks.checkAttributes(rootId, atRoot);
        this->rootId = rootId;
        std::vector<Waiting> treeRoots;
        for (const Waiting& child : childrenOf(rootId, atRoot)) {
            const auto where = [&] { return contextOf(child); };
            OpenNodes opened(file);
            opened.ids.push_back(core_io::openAt(rootId, child.place, where));
            checks.checkAttributes(opened.ids.back(), where);
            if (nameOf(opened.ids.back(), where) != libraryVersionName
                || labelOf(opened.ids.back(), where) != libraryVersionLabel) {
                treeRoots.push_back(child);
            }
        }
        if (treeRoots.size() != 1) {
            throw std::runtime_error("cannot read " + quoted(file.filename) + ": expected one tree below the file's root, found "
                                     + std::to_string(treeRoots.size()));
        }
        return readNodes(treeRoots.front());
    }

private:
    // A node still to read: where it is, the index of its parent in `nodes`, the name of the
    // HDF5 link to it (the node's name in a CGNS file), for messages until its name is read.
    struct Waiting {
        core_io::hdf5::ObjectPlace place;
        size_t parent;
        std::string linkName;
    };

    struct ReadNode {
        std::shared_ptr<Node> node;
        size_t parent;
        std::string linkName;
    };

    std::string contextOf(const Waiting& node) const
    {
        std::string path = node.linkName;
        for (size_t at = node.parent; at != noParent; at = nodes[at].parent) {
            path = nodes[at].linkName + "/" + path;
        }
        return "cannot read node " + quoted(path) + " of " + quoted(file.filename);
    }

    // The subtree under `root`, read node by node, root first and each node before its children.
    std::shared_ptr<Node> readNodes(const Waiting& root)
    {
        std::vector<Waiting> waiting{root};
        while (!waiting.empty()) {
            const Waiting node = std::move(waiting.back());
            waiting.pop_back();
            const auto where = [&] { return contextOf(node); };
            OpenNodes opened(file);
            opened.ids.push_back(core_io::openAt(rootId, node.place, where));
            const double id = opened.ids.back();
            checks.checkAttributes(id, where);
            auto read = std::make_shared<Node>(nameOf(id, where), labelOf(id, where));
            const Array data = readData(id, where);
            if (!data.isNone()) {
                read->setData(data);
            }
            std::vector<Waiting> children = childrenOf(id, where);
            nodes.push_back({std::move(read), node.parent, node.linkName});
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                child->parent = nodes.size() - 1;
                waiting.push_back(std::move(*child));
            }
        }
        // Each node gets its children before it joins its own parent: attaching then never
        // walks up a long line of ancestors, whatever the depth.
        std::vector<std::vector<size_t>> childrenOfNode(nodes.size());
        for (size_t index = 1; index < nodes.size(); ++index) {
            childrenOfNode[nodes[index].parent].push_back(index);
        }
        for (size_t index = nodes.size(); index-- > 0;) {
            for (size_t child : childrenOfNode[index]) {
                nodes[child].node->attachTo(nodes[index].node);
            }
        }
        return nodes.front().node;
    }

    std::string nameOf(double id, const core_io::Context& where) const
    {
        char name[CGIO_MAX_NAME_LENGTH + 1] = {};
        if (cgio_get_name(file.number, id, name) != CGIO_ERR_NONE) {
            failWithCgioMessage(where());
        }
        return name;
    }

    std::string labelOf(double id, const core_io::Context& where) const
    {
        char label[CGIO_MAX_LABEL_LENGTH + 1] = {};
        if (cgio_get_label(file.number, id, label) != CGIO_ERR_NONE) {
            failWithCgioMessage(where());
        }
        return label;
    }

    // The children of `id` in the order cgio gives them, kept by place: cgio opens them
    // all, and they are released at once.
    std::vector<Waiting> childrenOf(double id, const core_io::Context& where)
    {
        const auto linkNames = checks.checkChildren(id, where);
        int count = 0;
        if (cgio_number_children(file.number, id, &count) != CGIO_ERR_NONE) {
            failWithCgioMessage(where());
        }
        if (count <= 0) {
            return {};
        }
        OpenNodes opened(file);
        opened.ids.resize(static_cast<size_t>(count));
        int returned = 0;
        const int error = cgio_children_ids(file.number, id, 1, count, &returned, opened.ids.data());
        opened.ids.resize(static_cast<size_t>(std::min(std::max(returned, 0), count)));
        if (error != CGIO_ERR_NONE) {
            failWithCgioMessage(where());
        }
        if (returned != count) {
            throw std::runtime_error(where() + ": cgio counts " + std::to_string(count) + " children but gives "
                                     + std::to_string(returned));
        }
        std::vector<Waiting> children;
        for (double child : opened.ids) {
            const core_io::hdf5::ObjectPlace place = core_io::placeOf(child, where);
            const auto linkName = linkNames.find(place);
            if (linkName == linkNames.end()) {
                throw std::runtime_error(where() + ": cgio gives a child that HDF5 does not list");
            }
            children.push_back({place, noParent, linkName->second});
        }
        return children;
    }

    Array readData(double id, const core_io::Context& where) const
    {
        char dataType[CGIO_MAX_DATATYPE_LENGTH + 1] = {};
        if (cgio_get_data_type(file.number, id, dataType) != CGIO_ERR_NONE) {
            failWithCgioMessage(where());
        }
        const std::string code = dataType;
        if (code == "MT") {
            return Array();
        }
        bool known = code == "C1";
#define CORE_KNOW_CGNS_TYPE(T, name) known = known || code == name;
        CORE_FOR_EACH_CGNS_TYPE(CORE_KNOW_CGNS_TYPE)
#undef CORE_KNOW_CGNS_TYPE
        if (!known) {
            throw std::runtime_error(where() + ": CGNS data type " + quoted(code) + " is not read");
        }
        checks.checkData(id, code, where);
        int dimensionCount = 0;
        cgsize_t dimensions[CGIO_MAX_DIMENSIONS] = {};
        if (cgio_get_dimensions(file.number, id, &dimensionCount, dimensions) != CGIO_ERR_NONE) {
            failWithCgioMessage(where());
        }
        std::vector<size_t> shape;
        for (int axis = 0; axis < dimensionCount; ++axis) {
            if (dimensions[axis] < 0) {
                throw std::runtime_error(where() + ": negative dimension " + std::to_string(dimensions[axis]));
            }
            shape.push_back(static_cast<size_t>(dimensions[axis]));
        }
        // Data without elements, text or numbers, are read as no data.
        if (shape.empty() || std::find(shape.begin(), shape.end(), 0) != shape.end()) {
            return Array();
        }
        if (code == "C1") {
            if (shape.size() != 1) {
                throw std::runtime_error(where() + ": text of " + std::to_string(shape.size())
                                         + " dimensions, only one text per node is read");
            }
            std::string text(shape.front(), '\0');
            if (cgio_read_all_data(file.number, id, text.data()) != CGIO_ERR_NONE) {
                failWithCgioMessage(where());
            }
            return Array(text);
        }
#define CORE_READ_CGNS_TYPE(T, name)                    \
    if (code == name) {                                 \
        return readNumbers<T>(id, name, shape, where);  \
    }
        CORE_FOR_EACH_CGNS_TYPE(CORE_READ_CGNS_TYPE)
#undef CORE_READ_CGNS_TYPE
        throw std::logic_error("unreachable");
    }

    // Read in the memory type of `code`, so that what cgio writes is what was allocated.
    template <class T>
    Array readNumbers(double id, const char* code, const std::vector<size_t>& shape, const core_io::Context& where) const
    {
        // Bounds the strides below, which are counted unsigned and given to NumPy signed.
        core_io::dataBytes(shape, sizeof(T), where);
        std::vector<pybind11::ssize_t> extents;
        std::vector<pybind11::ssize_t> strides;
        size_t stride = sizeof(T);
        for (size_t extent : shape) {
            extents.push_back(static_cast<pybind11::ssize_t>(extent));
            strides.push_back(static_cast<pybind11::ssize_t>(stride));
            stride *= std::max<size_t>(extent, 1);
        }
        pybind11::array values(pybind11::dtype::of<T>(), extents, strides);
        if (cgio_read_all_data_type(file.number, id, code, values.mutable_data()) != CGIO_ERR_NONE) {
            failWithCgioMessage(where());
        }
        return Array(values);
    }

    const CgnsFile& file;
    core_io::FileChecks checks;
    double rootId = 0;
    std::vector<ReadNode> nodes;
};

}  // namespace

namespace io {

void write_node(const std::string& filename, std::shared_ptr<Node> root)
{
    core_io::refuseUnfitFileName(filename, "write");
    if (!root) {
        throw std::invalid_argument("cannot write " + quoted(filename) + ": no tree given");
    }
    const std::vector<PlannedNode> tree = WritePlanner(filename).plan(*root);
    core_io::FileReplacement replacement(filename);
    replacement.reserve(fileSizeBound(tree));
    {
        CgnsFile file(filename, replacement.stagedPath(), CGIO_MODE_WRITE);
        const double rootId = file.rootId();
        writeLibraryVersion(file, rootId);
        writePlanned(file, rootId, tree);
        file.close();
    }
    replacement.commit();
}

std::shared_ptr<Node> read(const std::string& filename)
{
    core_io::refuseUnfitFileName(filename, "read");
    core_io::checkReadable(filename);
    core_io::checkRootOpens(filename, [&filename] { return "cannot read node '/' of " + quoted(filename); });
    CgnsFile file(filename, filename, CGIO_MODE_READ);
    std::shared_ptr<Node> tree = TreeReader(file).readTree();
    file.close();
    return tree;
}

}  // namespace io
