#pragma once

#include <core_shared/api.hpp>

#include <memory>
#include <string>

class Node;

// Searches below one node. Every result is a node of the tree itself, or empty when
// nothing matches. Patterns are ECMAScript regular expressions found anywhere in the text.
class CORE_API Navigation {
public:
    explicit Navigation(Node& start);

    std::shared_ptr<Node> childByName(const std::string& name);
    std::shared_ptr<Node> childByType(const std::string& type);
    std::shared_ptr<Node> byName(const std::string& name, const int& depth = 100);
    std::shared_ptr<Node> byType(const std::string& type, const int& depth = 100);
    std::shared_ptr<Node> byNamePattern(const std::string& pattern, const int& depth = 100);
    std::shared_ptr<Node> byTypePattern(const std::string& pattern, const int& depth = 100);

private:
    Node& node;
};
