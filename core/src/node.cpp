#include <core_shared/array.hpp>
#include <core_shared/node.hpp>

#include <algorithm>
#include <iterator>
#include <stdexcept>

Node::Node(const std::string& name, const std::string& type)
    : nodeName(name), nodeType(type), nodeData(std::make_shared<Array>()), navigation(std::make_unique<Navigation>(*this))
{
}

// enable_shared_from_this is not copied: the copy's self reference belongs to whatever
// shared pointer will own it. The navigation must search below the copy, which may outlive
// the original.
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

// Children whose last owner is this node are taken apart here, one by one, instead of by the
// recursion of their destructors, which a deep tree would take past the machine stack.
Node::~Node()
{
    // First child on top: children go in their order, as the recursion would take them.
    std::vector<std::shared_ptr<Node>> dying(std::make_move_iterator(childNodes.rbegin()),
                                             std::make_move_iterator(childNodes.rend()));
    childNodes.clear();
    while (!dying.empty()) {
        std::shared_ptr<Node> node = std::move(dying.back());
        dying.pop_back();
        if (node.use_count() == 1) {
            dying.insert(dying.end(), std::make_move_iterator(node->childNodes.rbegin()),
                         std::make_move_iterator(node->childNodes.rend()));
            node->childNodes.clear();
        }
    }
}

const std::string& Node::name() const { return nodeName; }

std::string Node::type() const { return nodeType; }

void Node::setName(const std::string& name) { nodeName = name; }

void Node::setType(const std::string& type) { nodeType = type; }

std::string Node::path() const
{
    std::vector<const std::string*> names{&nodeName};
    for (auto ancestor = parentNode.lock(); ancestor; ancestor = ancestor->parentNode.lock()) {
        names.push_back(&ancestor->nodeName);
    }
    std::string joined = *names.back();
    for (auto name = names.rbegin() + 1; name != names.rend(); ++name) {
        joined += "/" + **name;
    }
    return joined;
}

size_t Node::level() const
{
    size_t ancestors = 0;
    for (auto ancestor = parentNode.lock(); ancestor; ancestor = ancestor->parentNode.lock()) {
        ++ancestors;
    }
    return ancestors;
}

size_t Node::positionAmongSiblings() const
{
    const auto parent = parentNode.lock();
    if (!parent) {
        return 0;
    }
    const auto& siblings = parent->childNodes;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [this](const std::shared_ptr<Node>& sibling) { return sibling.get() == this; });
    return found == siblings.end() ? 0 : static_cast<size_t>(found - siblings.begin());
}

std::shared_ptr<Node> Node::root()
{
    std::shared_ptr<Node> top;
    for (auto ancestor = parentNode.lock(); ancestor; ancestor = ancestor->parentNode.lock()) {
        top = ancestor;
    }
    return top ? top : shared_from_this();
}

std::weak_ptr<Node> Node::parent() const { return parentNode; }

const std::vector<std::shared_ptr<Node>>& Node::children() const { return childNodes; }

bool Node::noData() const { return nodeData->isNone(); }

Data& Node::data() { return *nodeData; }

void Node::setData(const Data& data) { nodeData = data.clone(); }

Navigation& Node::nav() { return *navigation; }

void Node::addChild(std::shared_ptr<Node> child)
{
    if (!child) {
        throw std::invalid_argument("addChild: no child node given to node '" + path() + "'");
    }
    child->attachTo(shared_from_this());
}

void Node::attachTo(std::shared_ptr<Node> parent)
{
    if (!parent) {
        throw std::invalid_argument("attachTo: no parent node given to node '" + path() + "'");
    }
    // A node below itself would make the tree a cycle that owns itself.
    for (auto ancestor = parent; ancestor; ancestor = ancestor->parentNode.lock()) {
        if (ancestor.get() == this) {
            throw std::invalid_argument("attachTo: node '" + path() + "' cannot be attached below itself");
        }
    }
    std::shared_ptr<Node> self = shared_from_this();
    detach();
    parent->childNodes.push_back(self);
    parentNode = parent;
}

void Node::detach()
{
    const auto parent = parentNode.lock();
    parentNode.reset();
    if (!parent) {
        return;
    }
    auto& siblings = parent->childNodes;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [this](const std::shared_ptr<Node>& sibling) { return sibling.get() == this; });
    if (found == siblings.end()) {
        return;
    }
    // The parent may hold the last owner of this node: keep it alive until the end.
    const std::shared_ptr<Node> self = *found;
    siblings.erase(found);
}
