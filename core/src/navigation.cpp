#include <core_shared/navigation.hpp>
#include <core_shared/node.hpp>

Navigation::Navigation(Node& start) : node(start) {}
