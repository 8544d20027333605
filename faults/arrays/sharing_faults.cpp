// Faults of what arrays share and hand out: copies and element views that copy, element
// references into a copy, a wrong element-type answer, text that loses its last byte.

#include "faults/arrays/replaced.hpp"
#include "faults/arrays/element_scope.hpp"
#include "faults/planted.hpp"

#include <core_shared/array.hpp>

#include <pybind11/numpy.h>

#include <string>

namespace {

// The NumPy array a copy of `other` wraps: the same one, or under its fault a copy of int32
// elements.
pybind11::array elementsOfCopy(const Array& other)
{
    if (planted::holds<int>(other) && planted::is("copy_constructor_copies_int32_elements")) {
        return other.pyArray().attr("copy")();
    }
    return other.pyArray();
}

template <class T>
T& referenceOrCopy(T& item)
{
    if (!planted::is("item_at_index_refers_to_a_copy")) {
        return item;
    }
    thread_local T copy;
    copy = item;
    return copy;
}

}  // namespace

// Delegates to the library's constructor from a NumPy array, which reads dimensions, shape
// and strides from it as the library's copy constructor copies them.
Array::Array(const Array& other) : Array(elementsOfCopy(other)) {}

Array Array::operator[](unsigned long index) const
{
    static const auto library = planted::library<Array (*)(const Array*, unsigned long)>("_ZNK5ArrayixEm");
    // The library's view is returned without a copy of the Array, so that the copy
    // constructor's own fault stays out of it.
    if ((planted::holds<short>(*this) || planted::holds<double>(*this))
        && planted::is("element_view_copies_element")) {
        return Array(pybind11::array(library(this, index).pyArray().attr("copy")()));
    }
    if (planted::holds<unsigned char>(*this) && planted::is("element_view_is_none")) {
        library(this, index);
        return Array();
    }
    return library(this, index);
}

template <>
int& Array::getItemAtIndex<int>(const unsigned long& index)
{
    static const auto library =
        planted::library<int& (*)(Array*, const unsigned long&)>("_ZN5Array14getItemAtIndexIiEERT_RKm");
    return referenceOrCopy(library(this, index));
}

template <>
double& Array::getItemAtIndex<double>(const unsigned long& index)
{
    static const auto library =
        planted::library<double& (*)(Array*, const unsigned long&)>("_ZN5Array14getItemAtIndexIdEERT_RKm");
    return referenceOrCopy(library(this, index));
}

template <>
bool Array::hasDataOfType<int>() const
{
    static const auto library = planted::library<bool (*)(const Array*)>("_ZNK5Array13hasDataOfTypeIiEEbv");
    const bool answer = library(this);
    return answer && !planted::is("has_data_of_type_denies_int32");
}

std::string Array::extractString() const
{
    static const auto library = planted::library<std::string (*)(const Array*)>("_ZNK5Array13extractStringB5cxx11Ev");
    std::string text = library(this);
    if (!text.empty() && planted::is("extract_string_loses_last_byte")) {
        text.pop_back();
    }
    return text;
}
