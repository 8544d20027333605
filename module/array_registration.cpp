// The submodules `array` and `array.factory`, in the order of binding: `array` is
// interrupted by the whole of `array.factory`.

#include "module/registration.hpp"
#include "module/typed_registration.hpp"

#include "factory/carray_conversions.hpp"
#include "factory/filled_arrays.hpp"
#include "factory/range_tests.hpp"
#include "factory/stdarray_conversions.hpp"
#include "factory/text_factories.hpp"
#include "factory/vector_conversions.hpp"

namespace py = pybind11;

void defineArrayTests(py::module_& module)
{
    py::module_ array = module.def_submodule("array");

    // construction, detection, contiguity and element types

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
