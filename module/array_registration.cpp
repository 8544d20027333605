// The submodules `array` and `array.factory`, in the order of binding: `array` is
// interrupted by the whole of `array.factory`.

#include "module/registration.hpp"

#include "array/arithmetic_tests.hpp"
#include "array/assertion_tests.hpp"
#include "array/assignment_tests.hpp"
#include "array/equality_tests.hpp"
#include "array/printing_tests.hpp"
#include "module/typed_registration.hpp"

namespace py = pybind11;

void defineArrayTests(py::module_& module)
{
    py::module_ array = module.def_submodule("array");

    // construction, detection, contiguity and element types

    py::module_ factory = array.def_submodule("factory", "Array factory tests submodule");

    // conversions from C arrays, std::array and std::vector, one dimension after the other

    // text

    defineUniformFromCountTests(factory);

    // filled arrays

    // printing
    array.def("print", &array_tests::print);
    array.def("ArrayPrintWithNone", &array_tests::ArrayPrintWithNone);
    array.def("ArrayPrintWithString", &array_tests::ArrayPrintWithString);
    array.def("ArrayPrintWithUnicodeString", &array_tests::ArrayPrintWithUnicodeString);
    array.def("ArrayPrintWithContiguousArray", &array_tests::ArrayPrintWithContiguousArray);
    array.def("ArrayPrintWithNonContiguousArray", &array_tests::ArrayPrintWithNonContiguousArray);
    array.def("ArrayPrintWithLongArrayEven", &array_tests::ArrayPrintWithLongArrayEven);
    array.def("ArrayPrintWithLongArrayOdd", &array_tests::ArrayPrintWithLongArrayOdd);

    // element views, element references, data pointers, accessors, flat indices and text

    // comparison
    defineTypedTest<AllTypes>(array, "twoIdenticalArraysAreEqual", TEST_FAMILY(array_tests::twoIdenticalArraysAreEqual));
    defineTypedTest<AllTypes>(array, "twoIdenticalArraysButWithDifferentMemoryLayoutAreEqual", TEST_FAMILY(array_tests::twoIdenticalArraysButWithDifferentMemoryLayoutAreEqual));
    defineTypedTest<AllTypes>(array, "twoArraysWithDifferentItemsAreNotEqual", TEST_FAMILY(array_tests::twoArraysWithDifferentItemsAreNotEqual));
    array.def("twoIdenticalArraysButWithDifferentDataTypesAreEqual", &array_tests::twoIdenticalArraysButWithDifferentDataTypesAreEqual);
    defineTypedTest<AllTypes>(array, "twoArraysWithDifferentSizesAreNotEqual", TEST_FAMILY(array_tests::twoArraysWithDifferentSizesAreNotEqual));
    defineTypedTest<AllTypes>(array, "twoArraysWithDifferentShapesButSameSizeAreEqual", TEST_FAMILY(array_tests::twoArraysWithDifferentShapesButSameSizeAreEqual));
    defineTypedTest<AllTypes>(array, "arrayOfZerosIsEqualToScalarZero", TEST_FAMILY(array_tests::arrayOfZerosIsEqualToScalarZero));
    defineTypedTest<AllTypes>(array, "arrayOfZerosIsDifferentToScalarOne", TEST_FAMILY(array_tests::arrayOfZerosIsDifferentToScalarOne));
    array.def("rangeIsNeverEqualToScalar", &array_tests::rangeIsNeverEqualToScalar);
    array.def("twoIdenticalArraysContainingStringsAreEqual", &array_tests::twoIdenticalArraysContainingStringsAreEqual);
    array.def("twoIdenticalArraysContainingUnicodeStringsAreEqual", &array_tests::twoIdenticalArraysContainingUnicodeStringsAreEqual);
    array.def("arrayEqualToString", &array_tests::arrayEqualToString);
    array.def("arrayEqualToUnicodeString", &array_tests::arrayEqualToUnicodeString);
    array.def("arrayDifferentToString", &array_tests::arrayDifferentToString);
    array.def("numericalArrayDifferentToString", &array_tests::numericalArrayDifferentToString);

    // assignment
    defineTypedTest<AllTypes>(array, "setArrayToScalar", TEST_FAMILY(array_tests::setArrayToScalar));
    defineTypedTest<AllTypes>(array, "setFromArrayConsideringAllTypes", TEST_FAMILY(array_tests::setFromArrayConsideringAllTypes));
    array.def("setFromArrayToRange", &array_tests::setFromArrayToRange);
    array.def("catchErrorWhenAssigningWrongScalarType", &array_tests::catchErrorWhenAssigningWrongScalarType);
    array.def("catchErrorWhenAssigningScalarToStringArray", &array_tests::catchErrorWhenAssigningScalarToStringArray);

    // arithmetic
    defineTypedTest<NumericTypes>(array, "addScalarConsideringAllTypes", TEST_FAMILY(array_tests::addScalarConsideringAllTypes));
    array.def("addScalarToRange", &array_tests::addScalarToRange);
    array.def("substractScalarToRange", &array_tests::substractScalarToRange);
    defineTypedTest<NumericTypes>(array, "multiplyScalarConsideringAllTypes", TEST_FAMILY(array_tests::multiplyScalarConsideringAllTypes));
    array.def("multiplyScalarToRange", &array_tests::multiplyScalarToRange);
    array.def("divideScalarToRangeOfIntegers", &array_tests::divideScalarToRangeOfIntegers);
    array.def("divideScalarToRangeOfFloats", &array_tests::divideScalarToRangeOfFloats);
    defineTypedTest<NumericTypes>(array, "addFromArrayConsideringAllTypes", TEST_FAMILY(array_tests::addFromArrayConsideringAllTypes));
    array.def("addFromArrayToRange", &array_tests::addFromArrayToRange);
    defineTypedTest<NumericTypes>(array, "substractFromArrayConsideringAllTypes", TEST_FAMILY(array_tests::substractFromArrayConsideringAllTypes));
    array.def("substractFromArrayToRange", &array_tests::substractFromArrayToRange);
    defineTypedTest<NumericTypes>(array, "multiplyFromArrayConsideringAllTypes", TEST_FAMILY(array_tests::multiplyFromArrayConsideringAllTypes));
    array.def("multiplyFromArrayToRange", &array_tests::multiplyFromArrayToRange);
    defineTypedTest<NumericTypes>(array, "divideFromArrayConsideringAllTypes", TEST_FAMILY(array_tests::divideFromArrayConsideringAllTypes));
    array.def("divideFromArrayToRange", &array_tests::divideFromArrayToRange);

    // assertions
    array.def("assertSameSizeAsVector", &array_tests::assertSameSizeAsVector);
    array.def("assertSameSizeAsArray", &array_tests::assertSameSizeAsArray);
    array.def("assertSameSizeAsPyArray", &array_tests::assertSameSizeAsPyArray);
    defineTypedTest<AllTypes>(array, "mustHaveDataOfTypeAndDimensions", TEST_FAMILY(array_tests::mustHaveDataOfTypeAndDimensions));
    defineTypedTest<AllTypes>(array, "mustHaveDataOfType", TEST_FAMILY(array_tests::mustHaveDataOfType));
    array.def("mustHaveDataOfTypeCatchExpectedError", &array_tests::mustHaveDataOfTypeCatchExpectedError);
    array.def("mustHaveDataOfDimensions", &array_tests::mustHaveDataOfDimensions);
    array.def("mustHaveDataOfDimensionsCatchExpectedError", &array_tests::mustHaveDataOfDimensionsCatchExpectedError);
    defineTypedTest<AllTypes>(array, "mustHaveValidDataTypeForSettingScalar", TEST_FAMILY(array_tests::mustHaveValidDataTypeForSettingScalar));
    array.def("mustHaveValidDataTypeForSettingScalarCatchExpectedError", &array_tests::mustHaveValidDataTypeForSettingScalarCatchExpectedError);
}

void defineUniformFromCountTests(py::module_& factory)
{
    (void)factory;
}
