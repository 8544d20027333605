"""Planted faults of the factory tests: the conversions of C arrays, std::array and std::vector
sources, the filled arrays, the ranges and the text factories."""

import functools

import numpy as np

import core_bindings
import planted
from planted import Printed

Fault = functools.partial(planted.Fault, "factory")

SHARED = "expected shared data, hence modification of both carray and array"
COPY_SEES_WRITE = "did not expected modification of array"
COPY_SEES_WRITE_3D = "did not expect modification of array"
REFUSED_VECTOR_BOOL = "Cannot share memory for std::vector<bool>, use int8_t or copy=true."
REFUSED_VECTOR_2D = "cannot share memory for                 std::vector<std::vector> due to non-contiguity, please set copy=true"
REFUSED_VECTOR_3D = "Cannot share memory for non-contiguous std::vector<std::vector<std::vector>>. Set copy=true."
# What the tests that read elements through the data pointer say when the reads would leave
# the array's memory.
BEYOND_MEMORY = "elements of {} read from the data pointer would leave the array's memory"

# The sources' values before the test writes 1 into their first element, as a copy keeps them.
COPIED = {
    1: [0, 1],
    2: [[0, 1, 0], [1, 0, 1]],
    3: [[[0, 1, 1, 1], [1, 1, 1, 1], [0, 0, 0, 1]], [[1, 0, 0, 1], [0, 1, 0, 1], [1, 0, 1, 0]]],
}


def shared(dimensions):
    """The values of a source after the write, as an array over it shows them."""
    values = np.array(COPIED[dimensions])
    values.flat[0] = 1
    return values.tolist()


def printed(values, dtype):
    """What pybind11::print writes for an Array of these values: the binding module's form."""
    return str(core_bindings.Array(np.array(values, dtype))) + "\n"


def silent(error):
    """A call that prints nothing before it fails."""
    return Printed("", error)


def conversion(family, suffix, copy):
    return f"array.factory {family}_{suffix} copy={copy}"


def factory(name):
    return f"array.factory {name}"


FAULTS = [
    # Conversions: the element count and whether the Array sees the write into its source.
    Fault(
        "array_copies_memory_it_does_not_own",
        "Array(pybind11::array) wraps a copy of a NumPy array over memory that nothing owns",
        {
            conversion("from_carray_toArray1D", "int32", False): silent(ValueError(SHARED)),
            conversion("from_carray_toArray2D", "float", False): Printed(printed(COPIED[2], np.float32), ValueError(SHARED)),
            conversion("from_carray_toArray3D", "uint8", False): Printed(printed(COPIED[3], np.uint8), ValueError(SHARED)),
            conversion("from_stdarray_toArray1D", "double", False): Printed(printed(COPIED[1], np.float64), ValueError(SHARED)),
            conversion("from_stdarray_toArray2D", "bool", False): Printed(printed(COPIED[2], np.bool_), ValueError(SHARED)),
            # The pointer line comes once more before the sharing failure.
            conversion("from_stdarray_toArray3D", "int16", False): Printed(
                printed(COPIED[3], np.int16) + "ptr[0]: 0\nptr[0]: 0\n", ValueError(SHARED)
            ),
            conversion("from_vector_toArray1D", "int64", False): Printed(printed(COPIED[1], np.int64), ValueError(SHARED)),
            # Sources that cannot be shared are refused before any array exists.
            conversion("from_vector_toArray1D", "bool", False): silent(AttributeError(REFUSED_VECTOR_BOOL)),
            conversion("from_vector_toArray2D", "float", False): silent(AttributeError(REFUSED_VECTOR_2D)),
            conversion("from_vector_toArray3D", "uint64", False): silent(AttributeError(REFUSED_VECTOR_3D)),
        },
        passes=(
            conversion("from_carray_toArray1D", "int32", True),
            conversion("from_carray_toArray2D", "float", True),
            conversion("from_stdarray_toArray3D", "int16", True),
            conversion("from_vector_toArray1D", "int64", True),
            conversion("from_vector_toArray1D", "bool", True),
            conversion("from_vector_toArray3D", "uint64", True),
        ),
    ),
    Fault(
        "int16_data_pointer_shows_a_one_first",
        "Array::getPointerOfModifiableDataFast<short> writes 1 into the first element before returning",
        {
            conversion("from_carray_toArray1D", "int16", True): silent(ValueError(COPY_SEES_WRITE)),
            conversion("from_carray_toArray2D", "int16", True): Printed(printed(COPIED[2], np.int16), ValueError(COPY_SEES_WRITE)),
            conversion("from_stdarray_toArray2D", "int16", True): Printed(printed(COPIED[2], np.int16), ValueError(COPY_SEES_WRITE)),
            # The three-dimensional std::array test has a wording of its own.
            conversion("from_stdarray_toArray3D", "int16", True): Printed(
                printed(COPIED[3], np.int16) + "ptr[0]: 1\n", ValueError(COPY_SEES_WRITE_3D)
            ),
            conversion("from_vector_toArray3D", "int16", True): Printed(printed(COPIED[3], np.int16), ValueError(COPY_SEES_WRITE)),
            factory("zeros_c_order_int16"): silent(ValueError("zeros C-order: non-zero value found at index 0")),
        },
        passes=(
            conversion("from_carray_toArray1D", "int16", False),
            conversion("from_stdarray_toArray3D", "int16", False),
            conversion("from_carray_toArray1D", "int32", True),
            conversion("from_stdarray_toArray3D", "int32", True),
        ),
    ),
    Fault(
        "int16_view_data_pointer_is_null",
        "Array::getPointerOfModifiableDataFast<short> gives a null pointer for an array over memory nothing owns",
        {
            conversion("from_carray_toArray1D", "int16", False): silent(ValueError("no pointer to the elements")),
            conversion("from_carray_toArray2D", "int16", False): Printed(
                printed(shared(2), np.int16), ValueError("no pointer to the elements")
            ),
            # Refused before the pointer line, which reads the first element.
            conversion("from_stdarray_toArray3D", "int16", False): Printed(
                printed(shared(3), np.int16), ValueError("no pointer to the elements")
            ),
            conversion("from_vector_toArray1D", "int16", False): Printed(
                printed(shared(1), np.int16), ValueError("no pointer to the elements")
            ),
        },
        passes=(
            conversion("from_carray_toArray1D", "int16", True),
            conversion("from_stdarray_toArray3D", "int16", True),
            factory("zeros_c_order_int16"),
        ),
    ),
    Fault(
        "array_adds_a_row_to_uint16_arrays",
        "Array(pybind11::array), called from outside the library, wraps a copy of a uint16 array with a row of zeros"
        " added; the uint16 filled arrays come through it",
        {
            # The count check of every conversion fails, so that none goes missing unseen.
            conversion("from_carray_toArray1D", "uint16", True): silent(ValueError("expected 2 items, but got 3")),
            conversion("from_carray_toArray1D", "uint16", False): silent(ValueError("expected 2 items, but got 3")),
            conversion("from_stdarray_toArray1D", "uint16", False): Printed(
                printed(COPIED[1] + [0], np.uint16), ValueError("expected 2 items, but got 3")
            ),
            conversion("from_vector_toArray1D", "uint16", False): Printed(
                printed(COPIED[1] + [0], np.uint16), ValueError("expected 2 items, but got 3")
            ),
            conversion("from_carray_toArray2D", "uint16", True): Printed(
                printed(COPIED[2] + [[0, 0, 0]], np.uint16), ValueError("wrong array size")
            ),
            conversion("from_stdarray_toArray2D", "uint16", False): Printed(
                printed(COPIED[2] + [[0, 0, 0]], np.uint16), ValueError("wrong array size")
            ),
            conversion("from_vector_toArray2D", "uint16", True): Printed(
                printed(COPIED[2] + [[0, 0, 0]], np.uint16), ValueError("wrong array size")
            ),
            conversion("from_carray_toArray3D", "uint16", False): Printed(
                printed(COPIED[3] + [[[0] * 4] * 3], np.uint16), ValueError("wrong array size")
            ),
            # No pointer line: the count fails first.
            conversion("from_stdarray_toArray3D", "uint16", False): Printed(
                printed(COPIED[3] + [[[0] * 4] * 3], np.uint16), ValueError("wrong array size")
            ),
            conversion("from_vector_toArray3D", "uint16", True): Printed(
                printed(COPIED[3] + [[[0] * 4] * 3], np.uint16), ValueError("wrong array size")
            ),
            # The filled arrays, which their factories wrap once more.
            factory("zeros_c_order_uint16"): silent(ValueError("zeros C-order: wrong size")),
            factory("ones_f_order_uint16"): silent(ValueError("ones F-order: wrong size")),
            factory("full_c_order_uint16"): silent(ValueError("full C-order: wrong size")),
            factory("empty_f_order_uint16"): silent(ValueError("empty F-order: wrong size")),
        },
        passes=(
            conversion("from_carray_toArray1D", "uint32", True),
            conversion("from_carray_toArray1D", "uint32", False),
            conversion("from_stdarray_toArray3D", "int16", False),
        ),
    ),
    Fault(
        "array_stores_float_views_as_double",
        "Array(pybind11::array) wraps a view of float memory converted to double",
        # The first float of the converted zero is zero: the write is not seen.
        {
            conversion("from_carray_toArray1D", "float", False): silent(ValueError(SHARED)),
            conversion("from_carray_toArray3D", "float", False): Printed(printed(COPIED[3], np.float64), ValueError(SHARED)),
            conversion("from_stdarray_toArray3D", "float", False): Printed(
                printed(COPIED[3], np.float64) + "ptr[0]: 0\nptr[0]: 0\n", ValueError(SHARED)
            ),
            conversion("from_vector_toArray1D", "float", False): Printed(printed(COPIED[1], np.float64), ValueError(SHARED)),
        },
        passes=(
            conversion("from_carray_toArray1D", "float", True),
            conversion("from_stdarray_toArray3D", "float", True),
            conversion("from_carray_toArray1D", "double", False),
        ),
    ),
    # zeros and ones: the count, each element in storage order, then the two strides.
    Fault(
        "zeros_returns_five_elements",
        "arrayfactory::zeros<float> makes five elements for the shape {3, 2}",
        {
            factory("zeros_c_order_float"): silent(ValueError("zeros C-order: wrong size")),
            factory("zeros_f_order_float"): silent(ValueError("zeros F-order: wrong size")),
        },
        passes=(factory("zeros_c_order_double"), factory("ones_c_order_float")),
    ),
    Fault(
        "zeros_int16_has_a_one_at_row_1_column_0",
        "arrayfactory::zeros<short> holds 1 at row 1, column 0 of a two-dimensional array",
        {
            # The index counts storage positions: row x columns + column in C order, row + rows x column in F order.
            factory("zeros_c_order_int16"): silent(ValueError("zeros C-order: non-zero value found at index 2")),
            factory("zeros_f_order_int16"): silent(ValueError("zeros F-order: non-zero value found at index 1")),
        },
        passes=(factory("ones_c_order_int16"), factory("zeros_c_order_int32")),
    ),
    Fault(
        "ones_double_ends_one_epsilon_above_one",
        "arrayfactory::ones<double> holds 1 + DBL_EPSILON in its last storage position",
        {
            factory("ones_c_order_double"): silent(ValueError("ones C-order: non-one value found at index 5")),
            factory("ones_f_order_double"): silent(ValueError("ones F-order: non-one value found at index 5")),
        },
        passes=(factory("ones_c_order_float"), factory("zeros_c_order_double")),
    ),
    Fault(
        "ones_float_swaps_its_extents",
        "arrayfactory::ones<float> makes the shape with its extents in reverse",
        {
            # C order: the first stride differs; F order: the first matches, the second does not.
            factory("ones_c_order_float"): silent(ValueError("ones C-order: incorrect strides")),
            factory("ones_f_order_float"): silent(ValueError("ones F-order: incorrect strides")),
        },
        passes=(factory("ones_c_order_double"), factory("zeros_c_order_float")),
    ),
    Fault(
        "zeros_double_returns_a_flat_array",
        "arrayfactory::zeros<double> makes a one-dimensional array of as many elements",
        {
            factory("zeros_c_order_double"): silent(ValueError("zeros C-order: incorrect strides")),
            # The only stride is the expected first one; the missing second is not read.
            factory("zeros_f_order_double"): silent(ValueError("zeros F-order: incorrect strides")),
        },
        passes=(factory("zeros_c_order_float"), factory("ones_f_order_double")),
    ),
    Fault(
        "zeros_double_returns_float_ones",
        "arrayfactory::zeros<double> makes six float ones for the shape {3, 2}",
        # Each element is bounded as it is read: the first double, of two float ones, lies in the 24 bytes.
        {
            factory("zeros_c_order_double"): silent(ValueError("zeros C-order: non-zero value found at index 0")),
            factory("zeros_f_order_double"): silent(ValueError("zeros F-order: non-zero value found at index 0")),
        },
        passes=(factory("zeros_c_order_float"), factory("ones_c_order_double")),
    ),
    Fault(
        "zeros_int32_returns_int8_elements",
        "arrayfactory::zeros<int> makes int8 elements for the shape {3, 2}",
        # The first int32 of the six zero bytes is zero, the second would be read past them: the strides,
        # checked then, tell.
        {
            factory("zeros_c_order_int32"): silent(ValueError("zeros C-order: incorrect strides")),
            factory("zeros_f_order_int32"): silent(ValueError("zeros F-order: incorrect strides")),
        },
        passes=(factory("zeros_c_order_int8"), factory("ones_c_order_int32")),
    ),
    Fault(
        "zeros_uint32_returns_the_none_array",
        "arrayfactory::zeros<unsigned int> returns the None array for the shape {3, 2}",
        {
            factory("zeros_c_order_uint32"): silent(ValueError("zeros C-order: wrong size")),
            factory("zeros_f_order_uint32"): silent(ValueError("zeros F-order: wrong size")),
        },
        passes=(factory("zeros_c_order_uint64"), factory("ones_c_order_uint32")),
    ),
    Fault(
        "ones_int64_returns_its_rows_reversed",
        "arrayfactory::ones<long> for the shape {2, 3} returns a view of its rows in reverse",
        {
            # The data pointer is the second row, the last in memory: after its three elements, the strides tell.
            factory("ones_c_order_int64"): silent(ValueError("ones C-order: incorrect strides")),
            factory("ones_f_order_int64"): silent(ValueError("ones F-order: incorrect strides")),
        },
        passes=(factory("ones_c_order_int32"), factory("zeros_c_order_int64")),
    ),
    Fault(
        "ones_int32_returns_five_elements_in_c_order",
        "arrayfactory::ones<int> makes five elements for the shape {2, 3} in C order",
        {factory("ones_c_order_int32"): silent(ValueError("ones C-order: wrong size"))},
        passes=(factory("ones_f_order_int32"), factory("ones_c_order_int64"), factory("zeros_c_order_int32")),
    ),
    # full and empty: the same checks, without the elements for empty.
    Fault(
        "full_uint8_leaves_its_last_element_zero",
        "arrayfactory::full<unsigned char> leaves 0 in its last storage position",
        {
            factory("full_c_order_uint8"): silent(ValueError("full C-order: incorrect value at index 3")),
            factory("full_f_order_uint8"): silent(ValueError("full F-order: incorrect value at index 3")),
        },
        passes=(factory("full_c_order_int8"), factory("empty_c_order_uint8")),
    ),
    Fault(
        "full_float_ignores_the_order",
        "arrayfactory::full<float> makes a C-ordered array when asked for Fortran order",
        {factory("full_f_order_float"): silent(ValueError("full F-order: incorrect strides"))},
        passes=(factory("full_c_order_float"), factory("full_f_order_double")),
    ),
    Fault(
        "full_int16_gives_c_order_the_f_strides",
        "arrayfactory::full<short> makes a Fortran-ordered array when asked for C order",
        # Its four elements all hold the value: only the strides tell.
        {factory("full_c_order_int16"): silent(ValueError("full C-order: incorrect strides"))},
        passes=(factory("full_f_order_int16"), factory("full_c_order_uint16")),
    ),
    Fault(
        "full_double_returns_three_elements_in_f_order",
        "arrayfactory::full<double> makes three elements for the shape {2, 2} in Fortran order",
        {factory("full_f_order_double"): silent(ValueError("full F-order: wrong size"))},
        passes=(factory("full_c_order_double"), factory("full_f_order_float")),
    ),
    Fault(
        "empty_double_returns_four_elements",
        "arrayfactory::empty<double> makes four elements for the shape {2, 3}",
        {
            factory("empty_c_order_double"): silent(ValueError("empty C-order: wrong size")),
            factory("empty_f_order_double"): silent(ValueError("empty F-order: wrong size")),
        },
        passes=(factory("empty_c_order_float"), factory("full_c_order_double")),
    ),
    Fault(
        "empty_int32_gives_f_order_the_c_strides",
        "arrayfactory::empty<int> makes a C-ordered array when asked for Fortran order",
        {factory("empty_f_order_int32"): silent(ValueError("empty F-order: incorrect strides"))},
        passes=(factory("empty_c_order_int32"), factory("empty_f_order_int64")),
    ),
    Fault(
        "empty_uint64_gives_c_order_the_f_strides",
        "arrayfactory::empty<unsigned long> makes a Fortran-ordered array when asked for C order",
        {factory("empty_c_order_uint64"): silent(ValueError("empty C-order: incorrect strides"))},
        passes=(factory("empty_f_order_uint64"), factory("empty_c_order_int64")),
    ),
    # Ranges by step: the count before any output, then each element written before it is compared.
    Fault(
        "step_range_includes_its_stop",
        "arrayfactory::uniformFromStep<int> goes one step further, to its stop",
        {
            factory("uniformFromCount_positive_step_int32"): silent(
                ValueError("uniformFromStep failed: wrong size for positive step")
            ),
            factory("uniformFromCount_negative_step_int32"): silent(
                ValueError("uniformFromStep failed: wrong size for negative step")
            ),
        },
        passes=(
            factory("uniformFromCount_zero_step"),
            factory("uniformFromCount_incoherent_step"),
            factory("uniformFromCount_positive_step_int64"),
        ),
    ),
    Fault(
        "step_range_third_value_off_by_one",
        "arrayfactory::uniformFromStep<long> and <unsigned char> make the third value one more",
        {
            factory("uniformFromCount_positive_step_int64"): Printed(
                "0\n2\n5\n", ValueError("uniformFromStep failed: incorrect values for positive step")
            ),
            factory("uniformFromCount_negative_step_int64"): Printed(
                "10\n8\n7\n", ValueError("uniformFromStep failed: incorrect values for negative step")
            ),
            # One-byte elements are written as the characters of their values.
            factory("uniformFromCount_positive_step_uint8"): Printed(
                "\x00\n\x02\n\x05\n", ValueError("uniformFromStep failed: incorrect values for positive step")
            ),
            factory("uniformFromCount_negative_step_uint8"): Printed(
                "\n\n\x08\n\x07\n", ValueError("uniformFromStep failed: incorrect values for negative step")
            ),
        },
        passes=(factory("uniformFromCount_positive_step_int8"), factory("uniformFromCount_negative_step_int32")),
    ),
    # Each element is read once it is found within the range's memory.
    Fault(
        "step_range_double_makes_float_values",
        "arrayfactory::uniformFromStep<double> with a step of 2 makes float values",
        # The first double, of the first two floats, lies within the 20 bytes.
        {
            factory("uniformFromCount_positive_step_double"): Printed(
                "2\n", ValueError("uniformFromStep failed: incorrect values for positive step")
            ),
            factory("uniformFromCount_negative_step_double"): Printed(
                "131072\n", ValueError("uniformFromStep failed: incorrect values for negative step")
            ),
        },
        passes=(factory("uniformFromCount_positive_step_float"), factory("uniformFromCount_negative_step_int64")),
    ),
    Fault(
        "step_range_uint32_held_backwards_in_memory",
        "arrayfactory::uniformFromStep<unsigned int> with a step of 2 returns its values through a negative stride"
        " over memory that holds them in reverse",
        # Its first value is the last element in memory: the second would be read past it.
        {
            factory("uniformFromCount_positive_step_uint32"): Printed(
                "0\n", ValueError("uniformFromStep failed: " + BEYOND_MEMORY.format("uint32"))
            ),
            factory("uniformFromCount_negative_step_uint32"): Printed(
                "10\n", ValueError("uniformFromStep failed: " + BEYOND_MEMORY.format("uint32"))
            ),
        },
        passes=(factory("uniformFromCount_positive_step_uint64"), factory("uniformFromCount_negative_step_int32")),
    ),
    # Refused steps: only std::invalid_argument is the expected refusal.
    Fault(
        "refused_steps_return_an_empty_range",
        "arrayfactory::uniformFromStep<int> returns an empty range instead of refusing a step",
        {
            factory("uniformFromCount_zero_step"): silent(
                ValueError("uniformFromStep failed: did not throw exception for zero step")
            ),
            factory("uniformFromCount_incoherent_step"): silent(
                ValueError("uniformFromStep failed: did not throw exception for incoherent step")
            ),
        },
        passes=(factory("uniformFromCount_positive_step_int32"), factory("uniformFromCount_negative_step_int32")),
    ),
    Fault(
        "refused_steps_raise_runtime_error",
        "arrayfactory::uniformFromStep<int> refuses a step with std::runtime_error",
        {
            factory("uniformFromCount_zero_step"): silent(RuntimeError("uniformFromStep: refused step")),
            factory("uniformFromCount_incoherent_step"): silent(RuntimeError("uniformFromStep: refused step")),
        },
        passes=(factory("uniformFromCount_positive_step_int32"),),
    ),
    # Ranges by count.
    Fault(
        "count_range_leaves_out_its_stop",
        "arrayfactory::uniformFromCount<float> leaves out its stop even when asked to end on it",
        {
            factory("uniformFromCount_endpoint_true_float"): silent(
                ValueError("uniformFromCount endpoint=true: incorrect first or last value")
            ),
            # 0, 0.4, ... : the first value is right, the second is not.
            factory("uniformFromCount_floating_point_values_float"): silent(
                ValueError("uniformFromCount floating point: incorrect value at index 1")
            ),
        },
        passes=(
            factory("uniformFromCount_endpoint_false_float"),
            factory("uniformFromCount_endpoint_true_double"),
            factory("uniformFromCount_num_zero_float"),
            factory("uniformFromCount_num_one_float"),
        ),
    ),
    Fault(
        "count_range_always_includes_its_stop",
        "arrayfactory::uniformFromCount<double> ends on its stop even when asked not to",
        {
            factory("uniformFromCount_endpoint_false_double"): silent(
                ValueError("uniformFromCount endpoint=false: last value should not be 1.0")
            ),
        },
        passes=(factory("uniformFromCount_endpoint_true_double"), factory("uniformFromCount_floating_point_values_double")),
    ),
    Fault(
        "count_range_one_value_short",
        "arrayfactory::uniformFromCount<float> from 0 makes one value fewer than asked for",
        {
            factory("uniformFromCount_endpoint_true_float"): silent(ValueError("uniformFromCount endpoint=true: wrong size")),
            factory("uniformFromCount_endpoint_false_float"): silent(ValueError("uniformFromCount endpoint=false: wrong size")),
            # It asks for no size: the fifth value would be read past the array.
            factory("uniformFromCount_floating_point_values_float"): silent(
                ValueError("uniformFromCount floating point: " + BEYOND_MEMORY.format("float"))
            ),
        },
        passes=(
            factory("uniformFromCount_num_zero_float"),
            factory("uniformFromCount_num_one_float"),
            factory("uniformFromCount_endpoint_true_double"),
        ),
    ),
    Fault(
        "count_zero_raises_value_error",
        "arrayfactory::uniformFromCount<float> refuses a count of 0 with pybind11::value_error",
        {factory("uniformFromCount_num_zero_float"): silent(ValueError("uniformFromCount: no values asked for"))},
        passes=(factory("uniformFromCount_num_one_float"), factory("uniformFromCount_num_zero_double")),
    ),
    Fault(
        "count_range_of_bytes_over_the_unit_interval",
        "arrayfactory::uniformFromCount<float> from 0 to 1 makes int8 values",
        # Five floats would be read from five bytes.
        {
            factory("uniformFromCount_endpoint_true_float"): silent(
                ValueError("uniformFromCount endpoint=true: " + BEYOND_MEMORY.format("float"))
            ),
            factory("uniformFromCount_endpoint_false_float"): silent(
                ValueError("uniformFromCount endpoint=false: " + BEYOND_MEMORY.format("float"))
            ),
        },
        passes=(
            factory("uniformFromCount_floating_point_values_float"),
            factory("uniformFromCount_num_zero_float"),
            factory("uniformFromCount_num_one_float"),
        ),
    ),
    Fault(
        "count_range_reversed_over_the_unit_interval",
        "arrayfactory::uniformFromCount<double> from 0 to 1 returns a view of its values in reverse",
        # Its data pointer is its first value, 1, the last in memory: the first value decides before
        # the last is read, which lies past the memory.
        {
            factory("uniformFromCount_endpoint_true_double"): silent(
                ValueError("uniformFromCount endpoint=true: incorrect first or last value")
            ),
            factory("uniformFromCount_endpoint_false_double"): silent(
                ValueError("uniformFromCount endpoint=false: " + BEYOND_MEMORY.format("double"))
            ),
        },
        passes=(factory("uniformFromCount_floating_point_values_double"), factory("uniformFromCount_num_zero_double")),
    ),
    # Text: kind, count, then the text byte for byte; RuntimeError for ASCII, ValueError for Unicode.
    Fault(
        "text_array_holds_a_number",
        "arrayfactory::arrayFromString returns a one-element int32 array",
        {factory("arrayFromString"): silent(RuntimeError("arrayFromString failed: wrong dtype"))},
        passes=(factory("arrayFromUnicodeString"),),
    ),
    Fault(
        "text_array_holds_one_letter_per_element",
        "arrayfactory::arrayFromString makes one one-byte text element per byte",
        {factory("arrayFromString"): silent(RuntimeError("arrayFromString failed: wrong size"))},
        passes=(factory("arrayFromUnicodeString"),),
    ),
    Fault(
        "text_array_loses_its_last_byte",
        "arrayfactory::arrayFromString keeps all bytes of its text but the last",
        {factory("arrayFromString"): silent(RuntimeError("arrayFromString failed: incorrect string"))},
        passes=(factory("arrayFromUnicodeString"),),
    ),
    Fault(
        "unicode_array_holds_bytes",
        "arrayfactory::arrayFromUnicodeString makes a byte-text array of the UTF-8 bytes",
        {factory("arrayFromUnicodeString"): silent(ValueError("arrayFromUnicodeString failed: wrong dtype"))},
        passes=(factory("arrayFromString"),),
    ),
    Fault(
        "unicode_array_holds_one_letter_per_element",
        "arrayfactory::arrayFromUnicodeString makes one one-letter element per letter",
        {factory("arrayFromUnicodeString"): silent(ValueError("arrayFromUnicodeString failed: wrong size"))},
        passes=(factory("arrayFromString"),),
    ),
    Fault(
        "unicode_array_drops_its_last_letter",
        "arrayfactory::arrayFromUnicodeString keeps all letters of its text but the last",
        {factory("arrayFromUnicodeString"): silent(ValueError("arrayFromUnicodeString failed: incorrect string"))},
        passes=(factory("arrayFromString"),),
    ),
    Fault(
        "text_arrays_are_none",
        "arrayfactory::arrayFromString and arrayFromUnicodeString return the None array",
        {
            factory("arrayFromString"): silent(RuntimeError("arrayFromString failed: wrong dtype")),
            # The None array has no dtype to ask for its kind.
            factory("arrayFromUnicodeString"): silent(ValueError("arrayFromUnicodeString failed: wrong dtype")),
        },
    ),
]
