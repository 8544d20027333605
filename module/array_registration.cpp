// The submodules `array` and `array.factory`, in the order of binding: `array` is
// interrupted by the whole of `array.factory`.

#include "array/accessor_tests.hpp"
#include "array/arithmetic_tests.hpp"
#include "array/assertion_tests.hpp"
#include "array/assignment_tests.hpp"
#include "array/construction_tests.hpp"
#include "array/contiguity_tests.hpp"
#include "array/element_reference_tests.hpp"
#include "array/element_type_tests.hpp"
#include "array/equality_tests.hpp"
#include "array/flat_index_tests.hpp"
#include "array/pointer_tests.hpp"
#include "array/printing_tests.hpp"
#include "array/scalar_tests.hpp"
#include "array/sharing_tests.hpp"
#include "array/text_extraction_tests.hpp"
#include "factory/carray_conversions.hpp"
#include "factory/filled_arrays.hpp"
#include "factory/range_tests.hpp"
#include "factory/stdarray_conversions.hpp"
#include "factory/text_factories.hpp"
#include "factory/vector_conversions.hpp"
#include "module/registration.hpp"
#include "module/typed_registration.hpp"

namespace py = pybind11;

// Binds every array test onto `module` and, in the middle of them, the factory tests. Plain tests
// go through `def` with a function pointer. Typed families go through defineTypedTest with a type
// list: AllTypes stands for eleven element types, NumericTypes for the same ten without bool, and
// FloatingPointTypes for float and double. pybind11 chains a second `def` of a name already bound
// on the same submodule as an overload, so each plain name must stay unique within its submodule.
void defineArrayTests(py::module_& module)
{
    // Created on the module passed in. Every binding made later through this handle lands in this
    // same submodule object, including those after the factory block.
    py::module_ array = module.def_submodule("array");

    // construction, detection, contiguity and element types
    array.def("constructorEmpty", &array_tests::constructorEmpty);
    // Bound without a type list, so each of these tests gives a single Python entry.
    array.def("constructorPyArray", &array_tests::constructorPyArray);
    array.def("constructorString", &array_tests::constructorString);
    array.def("constructorAnotherArray", &array_tests::constructorAnotherArray);
    array.def("getArrayProperties", &array_tests::getArrayProperties);
    array.def("sharingData", &array_tests::sharingData);
    array.def("arrayWithStringHasStringTrue", &array_tests::arrayWithStringHasStringTrue);
    array.def("arrayWithUnicodeStringHasStringTrue", &array_tests::arrayWithUnicodeStringHasStringTrue);
    array.def("arrayWithNumbersHasStringFalse", &array_tests::arrayWithNumbersHasStringFalse);
    array.def("isNone", &array_tests::isNone);
    array.def("arrayWithNumbersIsNotNone", &array_tests::arrayWithNumbersIsNotNone);
    array.def("arrayWithStringIsNotNone", &array_tests::arrayWithStringIsNotNone);
    array.def("arrayWithNumberOfSizeZeroIsNone", &array_tests::arrayWithNumberOfSizeZeroIsNone);
    // The first typed families run over AllTypes, so bool is included. The filled-array, accessor
    // and arithmetic families further down use NumericTypes instead.
    defineTypedTest<AllTypes>(array, "isScalar", TEST_FAMILY(array_tests::isScalar));
    defineTypedTest<AllTypes>(array, "contiguity", TEST_FAMILY(array_tests::contiguity));
    defineTypedTest<AllTypes>(array, "hasDataOfType", TEST_FAMILY(array_tests::hasDataOfType));
    // A single entry, next to the typed hasDataOfType family just above it.
    array.def("doNotHaveDataOfType", &array_tests::doNotHaveDataOfType);

    // The second argument is the submodule's docstring. From here to the filled arrays, bindings
    // go to `factory`; `array` is taken up again with the printing tests.
    py::module_ factory = array.def_submodule("factory", "Array factory tests submodule");

    // conversions from C arrays, std::array and std::vector, one dimension after the other
    defineTypedTest<AllTypes>(factory, "from_carray_toArray1D", TEST_FAMILY(factory_tests::from_carray_toArray1D));
    // All nine conversions (three sources times three dimensions) are families over AllTypes, so
    // each is bound for eleven element types.
    defineTypedTest<AllTypes>(factory, "from_stdarray_toArray1D", TEST_FAMILY(factory_tests::from_stdarray_toArray1D));
    defineTypedTest<AllTypes>(factory, "from_vector_toArray1D", TEST_FAMILY(factory_tests::from_vector_toArray1D));
    defineTypedTest<AllTypes>(factory, "from_carray_toArray2D", TEST_FAMILY(factory_tests::from_carray_toArray2D));
    defineTypedTest<AllTypes>(factory, "from_stdarray_toArray2D", TEST_FAMILY(factory_tests::from_stdarray_toArray2D));
    defineTypedTest<AllTypes>(factory, "from_vector_toArray2D", TEST_FAMILY(factory_tests::from_vector_toArray2D));
    defineTypedTest<AllTypes>(factory, "from_carray_toArray3D", TEST_FAMILY(factory_tests::from_carray_toArray3D));
    defineTypedTest<AllTypes>(factory, "from_stdarray_toArray3D", TEST_FAMILY(factory_tests::from_stdarray_toArray3D));
    defineTypedTest<AllTypes>(factory, "from_vector_toArray3D", TEST_FAMILY(factory_tests::from_vector_toArray3D));

    // text
    factory.def("arrayFromString", &factory_tests::arrayFromString);
    // Both text factories are plain functions, one entry each, bound to `factory` and not to
    // `array`.
    factory.def("arrayFromUnicodeString", &factory_tests::arrayFromUnicodeString);

    // Places all the uniformFromCount entries at this point in the order, between the text
    // factories and the filled arrays. It must receive the `factory` handle, not `array`, or the
    // entries would land in the wrong submodule.
    defineUniformFromCountTests(factory);

    // filled arrays
    defineTypedTest<NumericTypes>(factory, "zeros_c_order", TEST_FAMILY(factory_tests::zeros_c_order));
    defineTypedTest<NumericTypes>(factory, "zeros_f_order", TEST_FAMILY(factory_tests::zeros_f_order));
    defineTypedTest<NumericTypes>(factory, "ones_c_order", TEST_FAMILY(factory_tests::ones_c_order));
    defineTypedTest<NumericTypes>(factory, "ones_f_order", TEST_FAMILY(factory_tests::ones_f_order));
    defineTypedTest<NumericTypes>(factory, "full_c_order", TEST_FAMILY(factory_tests::full_c_order));
    defineTypedTest<NumericTypes>(factory, "full_f_order", TEST_FAMILY(factory_tests::full_f_order));
    defineTypedTest<NumericTypes>(factory, "empty_c_order", TEST_FAMILY(factory_tests::empty_c_order));
    defineTypedTest<NumericTypes>(factory, "empty_f_order", TEST_FAMILY(factory_tests::empty_f_order));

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
    defineTypedTest<AllTypes>(array, "scalarSlicingProducesScalar",
                              TEST_FAMILY(array_tests::scalarSlicingProducesScalar));
    defineTypedTest<AllTypes>(array, "scalarSlicingDoesNotMakeCopy",
                              TEST_FAMILY(array_tests::scalarSlicingDoesNotMakeCopy));
    defineTypedTest<AllTypes>(array, "getItemAtIndex", TEST_FAMILY(array_tests::getItemAtIndex));
    defineTypedTest<AllTypes>(array, "getPointerOfDataSafely", TEST_FAMILY(array_tests::getPointerOfDataSafely));
    defineTypedTest<AllTypes>(array, "getPointerOfModifiableDataFast",
                              TEST_FAMILY(array_tests::getPointerOfModifiableDataFast));
    defineTypedTest<AllTypes>(array, "getPointerOfReadOnlyDataFast",
                              TEST_FAMILY(array_tests::getPointerOfReadOnlyDataFast));
    // The accessor families leave out bool: NumericTypes lists ten types.
    defineTypedTest<NumericTypes>(array, "getAccessorOfReadOnlyData",
                                  TEST_FAMILY(array_tests::getAccessorOfReadOnlyData));
    defineTypedTest<NumericTypes>(array, "getAccessorOfModifiableData",
                                  TEST_FAMILY(array_tests::getAccessorOfModifiableData));
    // The flat index and text extraction tests are plain functions. C order and Fortran order each
    // get their own entry rather than one entry taking the order.
    array.def("getFlatIndexOfArrayInStyleC", &array_tests::getFlatIndexOfArrayInStyleC);
    array.def("getFlatIndexOfArrayInStyleFortran", &array_tests::getFlatIndexOfArrayInStyleFortran);
    array.def("extractStringAscii", &array_tests::extractStringAscii);
    array.def("extractStringUnicode", &array_tests::extractStringUnicode);

    // comparison
    defineTypedTest<AllTypes>(array, "twoIdenticalArraysAreEqual", TEST_FAMILY(array_tests::twoIdenticalArraysAreEqual));
    defineTypedTest<AllTypes>(array, "twoIdenticalArraysButWithDifferentMemoryLayoutAreEqual", TEST_FAMILY(array_tests::twoIdenticalArraysButWithDifferentMemoryLayoutAreEqual));
    defineTypedTest<AllTypes>(array, "twoArraysWithDifferentItemsAreNotEqual", TEST_FAMILY(array_tests::twoArraysWithDifferentItemsAreNotEqual));
    array.def("twoIdenticalArraysButWithDifferentDataTypesAreEqual", &array_tests::twoIdenticalArraysButWithDifferentDataTypesAreEqual);
    defineTypedTest<AllTypes>(array, "twoArraysWithDifferentSizesAreNotEqual", TEST_FAMILY(array_tests::twoArraysWithDifferentSizesAreNotEqual));
    defineTypedTest<AllTypes>(array, "twoArraysWithDifferentShapesButSameSizeAreEqual", TEST_FAMILY(array_tests::twoArraysWithDifferentShapesButSameSizeAreEqual));
    defineTypedTest<AllTypes>(array, "arrayOfZerosIsEqualToScalarZero", TEST_FAMILY(array_tests::arrayOfZerosIsEqualToScalarZero));
    defineTypedTest<AllTypes>(array, "arrayOfZerosIsDifferentToScalarOne", TEST_FAMILY(array_tests::arrayOfZerosIsDifferentToScalarOne));
    // The remaining comparisons, with ranges and with strings, are plain functions, one entry
    // each.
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
    // `substractScalarToRange` has no typed family next to it, unlike scalar addition and
    // multiplication.
    array.def("substractScalarToRange", &array_tests::substractScalarToRange);
    defineTypedTest<NumericTypes>(array, "multiplyScalarConsideringAllTypes", TEST_FAMILY(array_tests::multiplyScalarConsideringAllTypes));
    array.def("multiplyScalarToRange", &array_tests::multiplyScalarToRange);
    // Division by a scalar on ranges is split into an integer entry and a floating-point entry,
    // both plain functions.
    array.def("divideScalarToRangeOfIntegers", &array_tests::divideScalarToRangeOfIntegers);
    array.def("divideScalarToRangeOfFloats", &array_tests::divideScalarToRangeOfFloats);
    // The array-with-array operations each pair a NumericTypes family with a plain range test, in
    // the order add, subtract, multiply, divide.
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
    // The mustHave families run over AllTypes; each CatchExpectedError test beside them is a
    // single entry.
    defineTypedTest<AllTypes>(array, "mustHaveDataOfTypeAndDimensions", TEST_FAMILY(array_tests::mustHaveDataOfTypeAndDimensions));
    defineTypedTest<AllTypes>(array, "mustHaveDataOfType", TEST_FAMILY(array_tests::mustHaveDataOfType));
    array.def("mustHaveDataOfTypeCatchExpectedError", &array_tests::mustHaveDataOfTypeCatchExpectedError);
    array.def("mustHaveDataOfDimensions", &array_tests::mustHaveDataOfDimensions);
    array.def("mustHaveDataOfDimensionsCatchExpectedError", &array_tests::mustHaveDataOfDimensionsCatchExpectedError);
    defineTypedTest<AllTypes>(array, "mustHaveValidDataTypeForSettingScalar", TEST_FAMILY(array_tests::mustHaveValidDataTypeForSettingScalar));
    array.def("mustHaveValidDataTypeForSettingScalarCatchExpectedError", &array_tests::mustHaveValidDataTypeForSettingScalarCatchExpectedError);
}

// Binds the uniformFromCount tests onto whichever submodule it receives; defineArrayTests hands it
// `factory`. The step-sign families run over NumericTypes. The zero-step and incoherent-step cases
// are single entries. The endpoint, count and floating-point value families are limited to float
// and double through FloatingPointTypes.
void defineUniformFromCountTests(py::module_& factory)
{
    defineTypedTest<NumericTypes>(factory, "uniformFromCount_positive_step",
                                  TEST_FAMILY(factory_tests::uniformFromCount_positive_step));
    defineTypedTest<NumericTypes>(factory, "uniformFromCount_negative_step",
                                  TEST_FAMILY(factory_tests::uniformFromCount_negative_step));
    // Bound without a type list, so each gives one Python entry instead of ten.
    factory.def("uniformFromCount_zero_step", &factory_tests::uniformFromCount_zero_step);
    factory.def("uniformFromCount_incoherent_step", &factory_tests::uniformFromCount_incoherent_step);
    // From here on every family lists only two types, so each gives two entries: one for float and
    // one for double.
    defineTypedTest<FloatingPointTypes>(factory, "uniformFromCount_endpoint_true",
                                        TEST_FAMILY(factory_tests::uniformFromCount_endpoint_true));
    defineTypedTest<FloatingPointTypes>(factory, "uniformFromCount_endpoint_false",
                                        TEST_FAMILY(factory_tests::uniformFromCount_endpoint_false));
    defineTypedTest<FloatingPointTypes>(factory, "uniformFromCount_num_zero",
                                        TEST_FAMILY(factory_tests::uniformFromCount_num_zero));
    defineTypedTest<FloatingPointTypes>(factory, "uniformFromCount_num_one",
                                        TEST_FAMILY(factory_tests::uniformFromCount_num_one));
    defineTypedTest<FloatingPointTypes>(factory, "uniformFromCount_floating_point_values",
                                        TEST_FAMILY(factory_tests::uniformFromCount_floating_point_values));
}
