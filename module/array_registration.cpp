// The submodules `array` and `array.factory`, in the order of binding: `array` is
// interrupted by the whole of `array.factory`.

#include "array/accessor_tests.hpp"
#include "array/construction_tests.hpp"
#include "array/contiguity_tests.hpp"
#include "array/element_reference_tests.hpp"
#include "array/element_type_tests.hpp"
#include "array/flat_index_tests.hpp"
#include "array/pointer_tests.hpp"
#include "array/scalar_tests.hpp"
#include "array/sharing_tests.hpp"
#include "array/text_extraction_tests.hpp"
#include "module/registration.hpp"
#include "module/typed_registration.hpp"

namespace py = pybind11;

void defineArrayTests(py::module_& module)
{
    py::module_ array = module.def_submodule("array");

    // construction, detection, contiguity and element types
    array.def("constructorEmpty", &array_tests::constructorEmpty);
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
    defineTypedTest<AllTypes>(array, "isScalar", TEST_FAMILY(array_tests::isScalar));
    defineTypedTest<AllTypes>(array, "contiguity", TEST_FAMILY(array_tests::contiguity));
    defineTypedTest<AllTypes>(array, "hasDataOfType", TEST_FAMILY(array_tests::hasDataOfType));
    array.def("doNotHaveDataOfType", &array_tests::doNotHaveDataOfType);

    py::module_ factory = array.def_submodule("factory", "Array factory tests submodule");

    // conversions from C arrays, std::array and std::vector, one dimension after the other

    // text

    defineUniformFromCountTests(factory);

    // filled arrays

    // printing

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
    defineTypedTest<NumericTypes>(array, "getAccessorOfReadOnlyData",
                                  TEST_FAMILY(array_tests::getAccessorOfReadOnlyData));
    defineTypedTest<NumericTypes>(array, "getAccessorOfModifiableData",
                                  TEST_FAMILY(array_tests::getAccessorOfModifiableData));
    array.def("getFlatIndexOfArrayInStyleC", &array_tests::getFlatIndexOfArrayInStyleC);
    array.def("getFlatIndexOfArrayInStyleFortran", &array_tests::getFlatIndexOfArrayInStyleFortran);
    array.def("extractStringAscii", &array_tests::extractStringAscii);
    array.def("extractStringUnicode", &array_tests::extractStringUnicode);

    // comparison

    // assignment

    // arithmetic

    // assertions
}

void defineUniformFromCountTests(py::module_& factory)
{
    (void)factory;
}
