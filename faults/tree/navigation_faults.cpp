// Faults of Navigation: searches that answer with the wrong node, or with none.

#include "faults/endings.hpp"
#include "faults/planted.hpp"
#include "faults/sanitized.hpp"

#include <core_shared/navigation.hpp>
#include <core_shared/node.hpp>

#include <memory>
#include <string>

namespace {

using ChildSearch = std::shared_ptr<Node> (*)(Navigation*, const std::string&);
using DescendantSearch = std::shared_ptr<Node> (*)(Navigation*, const std::string&, const int&);

// Calls the library's pattern search directly rather than Navigation::byNamePattern, so
// misanswered does not run again and no further use is counted. The answer is whatever that search
// returns for an empty pattern at depth 1, and it may be null.
std::shared_ptr<Node> firstChild(Navigation* navigation)
{
    // An empty pattern is found in every name.
    static const auto byNamePattern = planted::library<DescendantSearch>(
        "_ZN10Navigation13byNamePatternERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERKi");
    const int depth = 1;
    return byNamePattern(navigation, "", depth);
}

// What a search answers instead of the library's `found`.
std::shared_ptr<Node> misanswered(Navigation* navigation, std::shared_ptr<Node> found)
{
    // Each check tests the library's answer before planted::is, so a use is counted only when the
    // answer is about to change: the first three only for a match, the last only for no match.
    if (found && planted::is("searches_find_nothing")) {
        return nullptr;
    }
    if (found && planted::is("searches_return_copies")) {
        // The node comes from Node's copy constructor, so the caller gets a node other than the
        // one in the tree.
        return std::make_shared<Node>(*found);
    }
    if (found && planted::is("searches_return_the_parent_of_the_match")) {
        // A match without a parent yields an empty pointer here, since locking an empty weak
        // pointer gives null.
        return found->parent().lock();
    }
    if (!found && planted::is("searches_always_find_a_node")) {
        return firstChild(navigation);
    }
    return found;
}

// For example "Zone" becomes "^(?:Zone)$". The non-capturing group keeps an alternation anchored
// as a whole, so "a|b" becomes "^(?:a|b)$" and not "^a|b$".
std::string wholeText(const std::string& pattern) { return "^(?:" + pattern + ")$"; }

std::shared_ptr<Node> patternSearch(Navigation* navigation, DescendantSearch library, const std::string& pattern,
                                    const int& depth)
{
    // Either way the library's answer passes through misanswered, so the other search faults apply
    // to pattern searches too.
    if (planted::is("patterns_must_match_the_whole_text")) {
        return misanswered(navigation, library(navigation, wholeText(pattern), depth));
    }
    return misanswered(navigation, library(navigation, pattern, depth));
}

}  // namespace

std::shared_ptr<Node> Navigation::childByName(const std::string& name)
{
    static const auto library = planted::library<ChildSearch>(
        "_ZN10Navigation11childByNameERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
    // Checked before the library lookup, so under this fault the search itself never runs.
    if (planted::is("calls_crash_or_hang")) {
        planted::neverReturn("Navigation::childByName");
    }
    return misanswered(this, library(this, name));
}

std::shared_ptr<Node> Navigation::childByType(const std::string& type)
{
    static const auto library = planted::library<ChildSearch>(
        "_ZN10Navigation11childByTypeERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE");
    // The report is made before the search runs, and the search then goes on as usual.
    if (planted::is("calls_make_sanitizer_reports")) {
        planted::divideAnIntegerByZero();
    }
    return misanswered(this, library(this, type));
}

std::shared_ptr<Node> Navigation::byName(const std::string& name, const int& depth)
{
    static const auto library = planted::library<DescendantSearch>(
        "_ZN10Navigation6byNameERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERKi");
    return misanswered(this, library(this, name, depth));
}

std::shared_ptr<Node> Navigation::byType(const std::string& type, const int& depth)
{
    static const auto library = planted::library<DescendantSearch>(
        "_ZN10Navigation6byTypeERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERKi");
    if (planted::is("calls_crash_or_hang")) {
        planted::overflowTheStack();
    }
    return misanswered(this, library(this, type, depth));
}

std::shared_ptr<Node> Navigation::byNamePattern(const std::string& pattern, const int& depth)
{
    static const auto library = planted::library<DescendantSearch>(
        "_ZN10Navigation13byNamePatternERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERKi");
    // Both pattern searches share patternSearch, each passing its own library function.
    return patternSearch(this, library, pattern, depth);
}

std::shared_ptr<Node> Navigation::byTypePattern(const std::string& pattern, const int& depth)
{
    static const auto library = planted::library<DescendantSearch>(
        "_ZN10Navigation13byTypePatternERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERKi");
    return patternSearch(this, library, pattern, depth);
}
