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
#include "factory/carray_conversions.hpp"
#include "factory/filled_arrays.hpp"
#include "factory/range_tests.hpp"
#include "factory/stdarray_conversions.hpp"
#include "factory/text_factories.hpp"
#include "factory/vector_conversions.hpp"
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
    defineTypedTest<AllTypes>(factory, "from_carray_toArray1D", TEST_FAMILY(factory_tests::from_carray_toArray1D));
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
    factory.def("arrayFromUnicodeString", &factory_tests::arrayFromUnicodeString);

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
    defineTypedTest<NumericTypes>(factory, "uniformFromCount_positive_step",
                                  TEST_FAMILY(factory_tests::uniformFromCount_positive_step));
    defineTypedTest<NumericTypes>(factory, "uniformFromCount_negative_step",
                                  TEST_FAMILY(factory_tests::uniformFromCount_negative_step));
    factory.def("uniformFromCount_zero_step", &factory_tests::uniformFromCount_zero_step);
    factory.def("uniformFromCount_incoherent_step", &factory_tests::uniformFromCount_incoherent_step);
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
