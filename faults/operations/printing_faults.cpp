// Faults of the printed form and of the contiguity answer that the printing tests ask.

#include "faults/operations/replaced.hpp"
#include "faults/operations/numpy_edits.hpp"
#include "faults/planted.hpp"

#include <core_shared/array.hpp>

#include <cctype>
#include <limits>
#include <string>

namespace {

using PrintString = std::string (*)(const Array*, const size_t&);

PrintString libraryPrintString()
{
    static const auto library = planted::library<PrintString>("_ZNK5Array14getPrintStringB5cxx11ERKm");
    return library;
}

// The elements of a strided view as they lie in memory from its first one, when every one of
// them lies within the view's own span, so that nothing beyond its last element is read.
bool memoryBlockFits(const Array& view)
{
    const std::vector<size_t> shape = view.shape();
    const std::vector<size_t> strides = view.strides();
    const auto itemsize = static_cast<size_t>(view.pyArray().itemsize());
    size_t span = itemsize;
    for (size_t axis = 0; axis < shape.size(); ++axis) {
        const auto stride = static_cast<long>(strides[axis]);
        if (stride < static_cast<long>(itemsize)) {
            return false;
        }
        span += (shape[axis] - 1) * strides[axis];
    }
    return span >= view.size() * itemsize;
}

std::string memoryBlockForm(const Array& view, const size_t& maxLength)
{
    const pybind11::array numpyArray = view.pyArray();
    const Array block(pybind11::array(numpyArray.dtype(), {view.size()}, {numpyArray.itemsize()}, numpyArray.data(),
                                      numpyArray));
    return libraryPrintString()(&block, maxLength);
}

// The cut form with its tail moved back to the first digit of the number it begins inside.
std::string cutAtWholeNumbers(const Array& array, const std::string& cut)
{
    const size_t ellipsis = cut.find("...");
    const std::string full = libraryPrintString()(&array, std::numeric_limits<size_t>::max());
    size_t tailStart = full.size() - (cut.size() - ellipsis - 3);
    while (tailStart > 0 && std::isdigit(static_cast<unsigned char>(full[tailStart - 1]))
           && std::isdigit(static_cast<unsigned char>(full[tailStart]))) {
        --tailStart;
    }
    return cut.substr(0, ellipsis + 3) + full.substr(tailStart);
}

}  // namespace

std::string Array::getPrintString(const size_t& maxLength) const
{
    std::string form = libraryPrintString()(this, maxLength);
    if (!operations_faults::isNumeric(*this)) {
        if (hasString() && !form.empty() && planted::is("text_print_strings_lose_their_last_byte")) {
            form.pop_back();
        }
        return planted::is("none_and_text_print_strings_end_line") ? form + "\n" : form;
    }
    if (!isContiguous() && memoryBlockFits(*this) && planted::is("print_string_follows_memory_order")) {
        form = memoryBlockForm(*this, maxLength);
    }
    if (form.find("...") != std::string::npos && planted::is("print_string_cut_keeps_whole_numbers")) {
        form = cutAtWholeNumbers(*this, form);
    }
    if (!form.empty() && form.back() == '\n' && planted::is("numeric_print_strings_omit_line_feed")) {
        form.pop_back();
    }
    return form;
}

bool Array::isContiguous() const
{
    static const auto library = planted::library<bool (*)(const Array*)>("_ZNK5Array12isContiguousEv");
    if (!library(this) && operations_faults::isNumeric(*this) && planted::is("views_reported_contiguous")) {
        return true;
    }
    return library(this);
}
