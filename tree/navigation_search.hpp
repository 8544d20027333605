#pragma once

// Searches below the root of a four-node tree, by name or type, exact or by pattern.
namespace navigation_tests {

void childByName();
void byName();
void byNamePattern();
void childByType();
void byType();
void byTypePattern();

}  // namespace navigation_tests
