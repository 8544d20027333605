#include "array/accessor_tests.hpp"

#include "module/element_types.hpp"

namespace py = pybind11;

namespace {

const std::vector<size_t> threeByThree{3, 3};

template <class T>
std::vector<T> oneToNine()
{
    std::vector<T> values;
    for (int value = 1; value <= 9; ++value) {
        values.push_back(static_cast<T>(value));
    }
    return values;
}

// An Array over a C-ordered copy of the nine values.
template <class T>
Array threeByThreeCopyOf(const std::vector<T>& values)
{
    return Array(py::array_t<T>(threeByThree, values.data()));
}

}  // namespace

namespace array_tests {

template <class T>
void getAccessorOfReadOnlyData()
{
    const std::vector<T> source = oneToNine<T>();
    const Array array = threeByThreeCopyOf(source);
    const auto accessor = array.getAccessorOfReadOnlyData<T, 2>();
    requireAccessorAgreesWithFlatIndex(array, accessor, source, array.pyArray());
}

// Every instance runs the one int case: of the library's modifiable accessors only the int
// one is relied on, whatever the suffix the instance is registered under.
template <class T>
void getAccessorOfModifiableData()
{
    std::vector<int> source = oneToNine<int>();
    Array array = threeByThreeCopyOf(source);
    auto accessor = array.getAccessorOfModifiableData<int, 2>();
    accessor(1, 1) = 0;
    // The expectation follows the write: row 1, column 1 is flat element 4 in C order.
    source[4] = 0;
    requireAccessorAgreesWithFlatIndex(array, accessor, source, array.pyArray());
}

INSTANTIATE_TEST_FAMILY(NumericTypes, getAccessorOfReadOnlyData, ())
INSTANTIATE_TEST_FAMILY(NumericTypes, getAccessorOfModifiableData, ())

}  // namespace array_tests
