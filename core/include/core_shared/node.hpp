#pragma once

#include <core_shared/api.hpp>
#include <core_shared/data.hpp>
#include <core_shared/navigation.hpp>

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// A named, typed node of a tree. A parent owns its children; a child knows its parent
// weakly, so a tree lives as long as a pointer to its root.
class CORE_API Node : public std::enable_shared_from_this<Node> {
public:
    Node(const std::string& name = "", const std::string& type = "DataArray_t");
    // Copies name, type, parent link, children and data; the copy gets its own navigation.
    Node(const Node& other);
    Node& operator=(const Node&) = delete;
    ~Node();

    const std::string& name() const;
    std::string type() const;
    void setName(const std::string& name);
    void setType(const std::string& type);

    // Names from the root down to this node, joined by "/".
    std::string path() const;
    // Number of ancestors.
    size_t level() const;
    // Index among the parent's children; 0 for a root.
    size_t positionAmongSiblings() const;
    std::shared_ptr<Node> root();
    std::weak_ptr<Node> parent() const;
    const std::vector<std::shared_ptr<Node>>& children() const;

    bool noData() const;
    Data& data();
    // Keeps a copy of `data` (a copy of an Array shares its elements).
    void setData(const Data& data);

    Navigation& nav();

    // Appends `child` to the children; it leaves its former parent first.
    void addChild(std::shared_ptr<Node> child);
    // Appends this node to the children of `parent`; it leaves its former parent first.
    void attachTo(std::shared_ptr<Node> parent);
    // Leaves the parent, keeping the own subtree; nothing happens for a root.
    void detach();

private:
    std::string nodeName;
    std::string nodeType;
    std::weak_ptr<Node> parentNode;
    std::vector<std::shared_ptr<Node>> childNodes;
    std::shared_ptr<Data> nodeData;
    std::unique_ptr<Navigation> navigation;
};

// Writes the subtree of `node`, one line per node.
CORE_API std::ostream& operator<<(std::ostream& stream, const std::shared_ptr<Node>& node);
