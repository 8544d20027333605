#include <core_shared/array.hpp>
#include <core_shared/node.hpp>

Node::Node(const std::string& name, const std::string& type)
    : nodeName(name), nodeType(type), nodeData(std::make_shared<Array>()), navigation(std::make_unique<Navigation>(*this))
{
}

// enable_shared_from_this is not copied: the copy's self reference belongs to whatever
// shared pointer will own it.
Node::Node(const Node& other)
    : std::enable_shared_from_this<Node>(),
      nodeName(other.nodeName),
      nodeType(other.nodeType),
      parentNode(other.parentNode),
      childNodes(other.childNodes),
      nodeData(other.nodeData),
      navigation(std::make_unique<Navigation>(*this))
{
}

Node::~Node() = default;

const std::string& Node::name() const { return nodeName; }

std::string Node::type() const { return nodeType; }

void Node::setName(const std::string& name) { nodeName = name; }

void Node::setType(const std::string& type) { nodeType = type; }
