#include "array/printing_tests.hpp"

#include "module/carray2d.hpp"
#include "module/message_text.hpp"

#include <core_shared/array.hpp>
#include <core_shared/arrayfactory.hpp>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>

namespace array_tests {

namespace {

// The print string must be `shown`, followed by a line feed when the array is numeric.
void expectPrintString(const Array& array, const size_t& maxLength, const std::string& shown, bool numeric)
{
    const std::string result = array.getPrintString(maxLength);
    if (result != (numeric ? shown + "\n" : shown)) {
        throw pybind11::value_error("Expected '" + shown + "' but got " + messageText(result));
    }
}

}  // namespace

void print()
{
    const Array array = arrayfactory::arrayFromString("test string");
    array.print(80);
}

void ArrayPrintWithNone() { expectPrintString(Array(), 80, "None", false); }

void ArrayPrintWithString()
{
    const Array array = arrayfactory::arrayFromString("test string");
    expectPrintString(array, 80, "test string", false);
}

void ArrayPrintWithUnicodeString()
{
    // "ρω" in UTF-8.
    const std::string greek = "\xCF\x81\xCF\x89";
    const Array array = arrayfactory::arrayFromUnicodeString(greek);
    expectPrintString(array, 80, greek, false);
}

void ArrayPrintWithContiguousArray()
{
    int values[] = {1, 2, 3, 4};
    const Array array = arrayFromCArray2D<int>(values, 2, 2, false);
    expectPrintString(array, 80, "[ 1 2 3 4 ]", true);
}

// The view of rows and columns 1 to 2 prints its own elements, not the memory block behind it.
void ArrayPrintWithNonContiguousArray()
{
    int values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Array whole = arrayFromCArray2D<int>(values, 3, 3, false);
    // The view is taken by indexing the NumPy array, which a None array does not have.
    if (!whole.pyArray()) {
        throw pybind11::value_error("Expected 3 x 3 array");
    }
    const pybind11::slice rows(1, 3, 1);
    const pybind11::slice columns(1, 3, 1);
    const pybind11::tuple corner = pybind11::make_tuple(rows, columns);
    const pybind11::array view = whole.pyArray()[corner];
    const Array viewed(view);
    if (viewed.isContiguous()) {
        throw pybind11::value_error("Expected non-contiguous array");
    }
    const std::string result = viewed.getPrintString(80);
    pybind11::print(whole);
    pybind11::print(viewed);
    if (result != "[ 5 6 8 9 ]\n") {
        throw pybind11::value_error("Expected '[ 5 6 8 9 ]' but got " + messageText(result));
    }
}

void ArrayPrintWithLongArrayEven()
{
    const Array range = arrayfactory::uniformFromStep<int>(0.0, 100.0, 1.0);
    expectPrintString(range, 50, "[ 0 1 2 3 4 5 6 7 8 9 10...93 94 95 96 97 98 99 ]", true);
}

// The cut counts characters, so the tail begins inside 94.
void ArrayPrintWithLongArrayOdd()
{
    const Array range = arrayfactory::uniformFromStep<int>(0.0, 101.0, 1.0);
    expectPrintString(range, 50, "[ 0 1 2 3 4 5 6 7 8 9 10...4 95 96 97 98 99 100 ]", true);
}

}  // namespace array_tests
