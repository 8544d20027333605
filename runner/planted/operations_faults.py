"""Planted faults of the operations tests: the assertion checks and their tests, equality with
arrays, scalars and text, assignment, in-place arithmetic with scalars and arrays, and the
printed form of arrays."""

import functools

import planted
from planted import Printed

Fault = functools.partial(planted.Fault, "operations")

GREEK = "\u03c1\u03c9"
TEXT_REFUSAL = "cannot assign a scalar to an array containing a string"
WRONG_RESULT = ValueError("did not get the expected result")

# The long-array tests: what each expects with maxLength 50, without its line feed.
EVEN_RANGE_SHOWN = "[ 0 1 2 3 4 5 6 7 8 9 10...93 94 95 96 97 98 99 ]"
ODD_RANGE_SHOWN = "[ 0 1 2 3 4 5 6 7 8 9 10...4 95 96 97 98 99 100 ]"


def numeric_form(values):
    return "[ " + " ".join(str(value) for value in values) + " ]\n"


def cut_to_fifty(form):
    """A form longer than 50 characters as the library cuts it: its first 24 characters,
    "..." and its last 23."""
    return form[:24] + "..." + form[-23:]


def print_string_error(shown, result):
    return ValueError(f"Expected '{shown}' but got {result}")


def printed_arrays(*forms):
    """What pybind11.print writes for arrays: each str(), which is the print string without
    its line feed, on a line of its own."""
    return "".join(form.rstrip("\n") + "\n" for form in forms)


FAULTS = [
    # The assertion tests.
    Fault(
        "uint16_arrays_not_reported_as_uint16",
        "Array::hasDataOfType<unsigned short> answers false for an array of uint16, and the setting-scalar check and"
        " += of a uint16 scalar refuse it",
        {
            "array mustHaveDataOfType_uint16": TypeError("Wrong requested type uint16"),
            "array mustHaveDataOfTypeAndDimensions_uint16": TypeError("Wrong requested type uint16"),
            # The library's checks that ask it, which these tests call.
            "array mustHaveValidDataTypeForSettingScalar_uint16": TypeError("Wrong requested type uint16"),
            "array addScalarConsideringAllTypes_uint16": TypeError("Wrong requested type uint16"),
        },
        passes=(
            "array mustHaveDataOfType_int16",
            "array mustHaveDataOfType_uint32",
            "array mustHaveDataOfTypeAndDimensions_int16",
        ),
    ),
    Fault(
        "bool_zeros_get_a_leading_dimension",
        "arrayfactory::zeros<bool> puts an extent of 1 in front of the shape",
        {
            "array mustHaveDataOfDimensions": TypeError("Expected dimensions: 1, but got: 2"),
            "array mustHaveDataOfTypeAndDimensions_bool": TypeError("Expected dimensions: 1, but got: 2"),
            # Its one-dimensional array now has the two dimensions that the provoked check asks
            # for, and a provoked check that passes fails the test.
            "array mustHaveDataOfDimensionsCatchExpectedError": RuntimeError("should have raised an error"),
        },
        passes=("array mustHaveDataOfType_bool", "array mustHaveDataOfTypeAndDimensions_int8"),
    ),
    Fault(
        "bool_zeros_refused_with_a_dimension_error",
        "arrayfactory::zeros<bool> throws a type error whose message begins 'Expected dimensions'",
        {
            "array mustHaveDataOfDimensions": TypeError("Expected dimensions to be given as a list"),
            # Its array is made before the guarded block, so the handler never sees this error.
            "array mustHaveDataOfDimensionsCatchExpectedError": TypeError("Expected dimensions to be given as a list"),
        },
        passes=("array mustHaveDataOfTypeAndDimensions_int8", "array mustHaveDataOfTypeCatchExpectedError"),
    ),
    Fault(
        "int32_zeros_refused_as_wrong_requested_type",
        "arrayfactory::zeros<int> throws a type error 'Wrong requested type int32'",
        {
            "array mustHaveDataOfType_int32": TypeError("Wrong requested type int32"),
            # The factory's error passes unchanged through tests that catch nothing, and through
            # one that makes its array before its guarded block.
            "array twoIdenticalArraysButWithDifferentDataTypesAreEqual": TypeError("Wrong requested type int32"),
            "array numericalArrayDifferentToString": TypeError("Wrong requested type int32"),
            "array catchErrorWhenAssigningWrongScalarType": TypeError("Wrong requested type int32"),
        },
        # Its array is made inside the guarded block, whose handler accepts the message.
        passes=("array mustHaveDataOfTypeCatchExpectedError", "array mustHaveDataOfType_int64"),
    ),
    Fault(
        "float_type_query_throws_for_other_types",
        "Array::hasDataOfType<float> throws a type error instead of answering false",
        {
            "array mustHaveDataOfTypeCatchExpectedError": TypeError("cannot compare int32 elements with float"),
        },
        passes=("array mustHaveDataOfType_float", "array mustHaveDataOfTypeAndDimensions_float"),
    ),
    Fault(
        "int32_ranges_include_their_stop",
        "arrayfactory::uniformFromStep<int> ends with its stop instead of before it",
        {
            # The size tests fail at the check that must pass, before anything is printed.
            "array assertSameSizeAsVector": Printed("", ValueError("Array size (5) was not equal to 4")),
            "array assertSameSizeAsArray": Printed("", ValueError("Array size (5) was not equal to 4")),
            "array assertSameSizeAsPyArray": Printed("", ValueError("Array size (5) was not equal to 4")),
            "array multiplyScalarToRange": WRONG_RESULT,
            "array ArrayPrintWithLongArrayEven": print_string_error(
                EVEN_RANGE_SHOWN, cut_to_fifty(numeric_form(range(101)))
            ),
            "array ArrayPrintWithLongArrayOdd": print_string_error(
                ODD_RANGE_SHOWN, cut_to_fifty(numeric_form(range(102)))
            ),
        },
        # Both ranges of these tests end one value later, the same for the result and the expected.
        passes=("array addScalarToRange", "array substractScalarToRange"),
    ),
    Fault(
        "int8_ranges_always_hold_four_values",
        "arrayfactory::uniformFromStep<signed char> makes four values whatever its stop",
        # The refusal that the test provokes does not come, and nothing is printed.
        {"array assertSameSizeAsArray": Printed("", RuntimeError("should have raised an error"))},
        passes=("array assertSameSizeAsVector", "array assertSameSizeAsPyArray"),
    ),
    Fault(
        "text_refusal_of_scalars_ends_with_full_stop",
        "the library refuses a scalar for a text array with a full stop after its message",
        {
            "array mustHaveValidDataTypeForSettingScalarCatchExpectedError": TypeError(TEXT_REFUSAL + "."),
            "array catchErrorWhenAssigningScalarToStringArray": TypeError(TEXT_REFUSAL + "."),
        },
        passes=("array mustHaveValidDataTypeForSettingScalar_int32", "array catchErrorWhenAssigningWrongScalarType"),
    ),
    Fault(
        "text_refusal_of_scalars_raised_as_value_error",
        "the library refuses a scalar for a text array with a value error instead of a type error",
        {
            "array mustHaveValidDataTypeForSettingScalarCatchExpectedError": ValueError(TEXT_REFUSAL),
            "array catchErrorWhenAssigningScalarToStringArray": ValueError(TEXT_REFUSAL),
        },
        passes=("array mustHaveValidDataTypeForSettingScalar_int32",),
    ),
    Fault(
        "bool_arrays_refuse_bool_scalars",
        "the library's setting-scalar check refuses bool for an array of bool, and so does scalar assignment",
        {
            "array mustHaveValidDataTypeForSettingScalar_bool": TypeError("Wrong requested type bool"),
            # Scalar assignment, which makes the same check first.
            "array setArrayToScalar_bool": TypeError("Wrong requested type bool"),
        },
        passes=(
            "array mustHaveValidDataTypeForSettingScalar_int8",
            "array mustHaveValidDataTypeForSettingScalar_uint8",
        ),
    ),
    # Equality between arrays.
    Fault(
        "array_equality_compares_memory_order",
        "Array == Array answers false for a C-ordered and an F-ordered array",
        {
            "array twoIdenticalArraysButWithDifferentMemoryLayoutAreEqual_int32": ValueError(
                "expected equal arrays: failed operator=="
            ),
            "array twoIdenticalArraysButWithDifferentMemoryLayoutAreEqual_double": ValueError(
                "expected equal arrays: failed operator=="
            ),
        },
        passes=(
            "array twoIdenticalArraysAreEqual_int32",
            "array twoArraysWithDifferentShapesButSameSizeAreEqual_int32",
        ),
    ),
    Fault(
        "array_equality_compares_shapes",
        "Array == Array answers false for numeric arrays of as many elements in different shapes",
        {
            "array twoArraysWithDifferentShapesButSameSizeAreEqual_int32": ValueError(
                "expected equal arrays: failed operator=="
            ),
            "array twoArraysWithDifferentShapesButSameSizeAreEqual_bool": ValueError(
                "expected equal arrays: failed operator=="
            ),
        },
        passes=(
            "array twoIdenticalArraysAreEqual_int32",
            "array twoIdenticalArraysButWithDifferentMemoryLayoutAreEqual_int32",
            "array twoArraysWithDifferentSizesAreNotEqual_int32",
        ),
    ),
    Fault(
        "array_inequality_always_true",
        "Array != Array answers true whatever the arrays hold",
        {
            "array twoIdenticalArraysAreEqual_int32": ValueError("expected equal arrays: failed operator!="),
            "array twoIdenticalArraysButWithDifferentDataTypesAreEqual": ValueError(
                "expected equal arrays: failed operator!="
            ),
            "array twoIdenticalArraysContainingUnicodeStringsAreEqual": ValueError(
                "expected equal arrays: failed operator!="
            ),
            "array setFromArrayToRange": WRONG_RESULT,
            "array addScalarToRange": WRONG_RESULT,
            "array divideScalarToRangeOfIntegers": Printed(
                printed_arrays(numeric_form([1, 2, 3]), numeric_form([1, 2, 3])), WRONG_RESULT
            ),
            "array divideFromArrayToRange": Printed("", WRONG_RESULT),
        },
        passes=(
            "array twoArraysWithDifferentItemsAreNotEqual_int32",
            "array twoArraysWithDifferentSizesAreNotEqual_int32",
        ),
    ),
    Fault(
        "array_equality_compares_element_counts_only",
        "Array == Array answers true for any two numeric arrays of as many elements",
        {
            "array twoArraysWithDifferentItemsAreNotEqual_int32": ValueError(
                "expected different arrays: failed operator=="
            ),
            "array twoArraysWithDifferentItemsAreNotEqual_bool": ValueError(
                "expected different arrays: failed operator=="
            ),
        },
        passes=("array twoArraysWithDifferentSizesAreNotEqual_int32", "array twoIdenticalArraysAreEqual_int32"),
    ),
    Fault(
        "array_inequality_compares_the_shorter_length_only",
        "Array != Array of different sizes compares only as many elements as the shorter has",
        {
            "array twoArraysWithDifferentSizesAreNotEqual_int32": ValueError(
                "expected different arrays: failed operator!="
            ),
            "array twoArraysWithDifferentSizesAreNotEqual_float": ValueError(
                "expected different arrays: failed operator!="
            ),
        },
        passes=("array twoArraysWithDifferentItemsAreNotEqual_int32",),
    ),
    Fault(
        "text_array_equality_compares_addresses",
        "Array == Array answers true for two text arrays only where their elements are at one address",
        {
            "array twoIdenticalArraysContainingStringsAreEqual": ValueError("expected equal arrays: failed operator=="),
            "array twoIdenticalArraysContainingUnicodeStringsAreEqual": ValueError(
                "expected equal arrays: failed operator=="
            ),
        },
        passes=("array twoIdenticalArraysAreEqual_int32", "array arrayEqualToString"),
    ),
    # Equality with scalars and text.
    Fault(
        "int16_scalar_equality_holds_when_any_element_does",
        "Array == short answers true as soon as one element equals the scalar",
        {"array rangeIsNeverEqualToScalar": ValueError("expected array different to scalar: failed operator==")},
        passes=("array arrayOfZerosIsEqualToScalarZero_int16", "array arrayOfZerosIsDifferentToScalarOne_int16"),
    ),
    Fault(
        "int16_scalar_equality_holds_when_the_first_element_does",
        "Array == short answers true when the array's first element equals the scalar",
        # Only the first scalar the range test asks about, 0, is the range's first element.
        {"array rangeIsNeverEqualToScalar": ValueError("expected array different to scalar: failed operator==")},
        passes=("array arrayOfZerosIsEqualToScalarZero_int16", "array arrayOfZerosIsDifferentToScalarOne_int16"),
    ),
    Fault(
        "int16_arrays_equal_seven",
        "Array == short and Array != short answer equal for the scalar 7",
        # 7 is the last scalar the range test asks about: three beyond the range's five values.
        {"array rangeIsNeverEqualToScalar": ValueError("expected array different to scalar: failed operator==")},
        passes=("array arrayOfZerosIsDifferentToScalarOne_int16",),
    ),
    Fault(
        "float_scalar_comparisons_answer_false",
        "Array == float and Array != float both answer false for an array of float",
        {
            "array arrayOfZerosIsEqualToScalarZero_float": ValueError(
                "expected array equal to scalar: failed operator=="
            ),
            "array arrayOfZerosIsDifferentToScalarOne_float": ValueError(
                "expected array different to scalar: failed operator!="
            ),
        },
        passes=("array arrayOfZerosIsEqualToScalarZero_double", "array arrayOfZerosIsDifferentToScalarOne_double"),
    ),
    Fault(
        "int32_scalar_comparisons_answer_true",
        "Array == int and Array != int both answer true for an array of int32",
        {
            "array arrayOfZerosIsEqualToScalarZero_int32": ValueError(
                "expected array equal to scalar: failed operator!="
            ),
            "array arrayOfZerosIsDifferentToScalarOne_int32": ValueError(
                "expected array different to scalar: failed operator=="
            ),
            # The families that compare their result with a scalar.
            "array setArrayToScalar_int32": ValueError("expected modification of array"),
            "array setFromArrayConsideringAllTypes_int32": WRONG_RESULT,
            "array addScalarConsideringAllTypes_int32": WRONG_RESULT,
            "array multiplyScalarConsideringAllTypes_int32": WRONG_RESULT,
            "array addFromArrayConsideringAllTypes_int32": WRONG_RESULT,
            "array divideFromArrayConsideringAllTypes_int32": WRONG_RESULT,
        },
        passes=(
            "array arrayOfZerosIsEqualToScalarZero_int64",
            "array setArrayToScalar_int64",
            "array addScalarConsideringAllTypes_int64",
        ),
    ),
    Fault(
        "unicode_text_unequal_to_itself",
        "Array == text answers false when the text holds bytes beyond ASCII",
        {"array arrayEqualToUnicodeString": ValueError("expected equal to string")},
        passes=("array arrayEqualToString", "array arrayDifferentToString"),
    ),
    Fault(
        "text_inequality_counts_a_trailing_nul",
        "Array != text compares the array's text with the given one and a NUL after it",
        {
            "array arrayEqualToString": ValueError("expected not different to string"),
            "array arrayEqualToUnicodeString": ValueError("expected not different to string"),
        },
        passes=("array arrayDifferentToString", "array numericalArrayDifferentToString"),
    ),
    Fault(
        "text_equality_compares_byte_counts_only",
        "Array == text answers true for any text of as many bytes as the array's",
        {"array arrayDifferentToString": ValueError("expected not equal to string")},
        passes=("array arrayEqualToString", "array numericalArrayDifferentToString"),
    ),
    Fault(
        "numeric_arrays_never_different_to_text",
        "Array != text answers false for a numeric array",
        {"array numericalArrayDifferentToString": ValueError("expected different to string")},
        passes=("array arrayDifferentToString",),
    ),
    # Assignment.
    Fault(
        "int16_scalar_assignment_skips_last_element",
        "Array = short leaves the last element as it was",
        {"array setArrayToScalar_int16": ValueError("expected modification of array")},
        passes=("array setArrayToScalar_int32", "array setFromArrayConsideringAllTypes_int16"),
    ),
    Fault(
        "float_ones_end_with_zero",
        "arrayfactory::ones<float> leaves the last element 0",
        {
            "array setFromArrayConsideringAllTypes_float": WRONG_RESULT,
            "array addFromArrayConsideringAllTypes_float": WRONG_RESULT,
            "array divideFromArrayConsideringAllTypes_float": WRONG_RESULT,
        },
        # Ones less ones with the same last element, multiplying by zeros or by zero: the
        # results are right all the same.
        passes=(
            "array substractFromArrayConsideringAllTypes_float",
            "array multiplyFromArrayConsideringAllTypes_float",
            "array multiplyScalarConsideringAllTypes_float",
            "array setFromArrayConsideringAllTypes_double",
        ),
    ),
    Fault(
        "double_assigned_to_int_array_is_converted",
        "Array = double on an array of int32 converts the value instead of refusing it",
        {"array catchErrorWhenAssigningWrongScalarType": RuntimeError("should have raised an error")},
        passes=("array catchErrorWhenAssigningScalarToStringArray", "array setArrayToScalar_double"),
    ),
    Fault(
        "wrong_scalar_type_refused_in_other_words",
        "Array = double on an array of int32 is refused with a message not beginning 'Wrong requested'",
        {"array catchErrorWhenAssigningWrongScalarType": TypeError("cannot store a double in an array of int32")},
        passes=("array catchErrorWhenAssigningScalarToStringArray",),
    ),
    Fault(
        "wrong_scalar_type_refused_as_value_error",
        "Array = double on an array of int32 is refused with a value error instead of a type error",
        {"array catchErrorWhenAssigningWrongScalarType": ValueError("Wrong requested type double")},
        passes=("array catchErrorWhenAssigningScalarToStringArray",),
    ),
    Fault(
        "text_array_takes_int_scalars_silently",
        "Array = int on a text array returns without refusing",
        {"array catchErrorWhenAssigningScalarToStringArray": RuntimeError("should have raised an error")},
        passes=(
            "array catchErrorWhenAssigningWrongScalarType",
            "array mustHaveValidDataTypeForSettingScalarCatchExpectedError",
        ),
    ),
    # Arithmetic with scalars.
    Fault(
        "scalar_addition_subtracts",
        "Array += scalar subtracts it, for arrays of uint8 and int32",
        {
            "array addScalarConsideringAllTypes_uint8": WRONG_RESULT,
            "array addScalarConsideringAllTypes_int32": WRONG_RESULT,
            "array addScalarToRange": WRONG_RESULT,
        },
        passes=(
            "array addScalarConsideringAllTypes_int8",
            "array multiplyScalarConsideringAllTypes_uint8",
            "array substractScalarToRange",
        ),
    ),
    Fault(
        "scalar_division_swaps_operands",
        "Array /= scalar divides the scalar by each element, for arrays of int32 and double",
        {
            # The expected array is printed first, then the result.
            "array divideScalarToRangeOfIntegers": Printed(
                printed_arrays(numeric_form([1, 2, 3]), numeric_form([1, 0, 0])), WRONG_RESULT
            ),
            "array divideScalarToRangeOfFloats": Printed(
                printed_arrays(numeric_form([1, 2, 3]), numeric_form([1, 0.5, 0.333333])), WRONG_RESULT
            ),
        },
        passes=("array multiplyScalarToRange", "array divideFromArrayToRange"),
    ),
    # Arithmetic with arrays.
    Fault(
        "array_addition_adds_the_first_element_to_each",
        "Array += Array adds the right array's first element to each element",
        {"array addFromArrayToRange": WRONG_RESULT},
        # Ones hold their first element everywhere.
        passes=("array addFromArrayConsideringAllTypes_int32", "array addFromArrayConsideringAllTypes_double"),
    ),
    Fault(
        "array_multiplication_adds",
        "Array *= Array adds the elements instead of multiplying them",
        {
            "array multiplyFromArrayConsideringAllTypes_int32": WRONG_RESULT,
            "array multiplyFromArrayConsideringAllTypes_double": WRONG_RESULT,
            "array multiplyFromArrayToRange": Printed("", WRONG_RESULT),
        },
        passes=("array addFromArrayConsideringAllTypes_int32", "array multiplyScalarConsideringAllTypes_int32"),
    ),
    Fault(
        "array_division_swaps_operands",
        "Array /= Array divides the right array by the left one",
        {"array divideFromArrayToRange": Printed("", WRONG_RESULT)},
        # Ones divided by ones are ones either way.
        passes=("array divideFromArrayConsideringAllTypes_int32", "array divideFromArrayConsideringAllTypes_double"),
    ),
    Fault(
        "array_subtraction_pairs_reversed_positions",
        "Array -= Array subtracts the right array's elements in reverse order",
        {"array substractFromArrayToRange": WRONG_RESULT},
        passes=("array substractFromArrayConsideringAllTypes_int16", "array addFromArrayToRange"),
    ),
    Fault(
        "uint16_array_subtraction_does_nothing",
        "Array -= Array leaves an array of uint16 as it was",
        {"array substractFromArrayConsideringAllTypes_uint16": WRONG_RESULT},
        passes=("array substractFromArrayConsideringAllTypes_int16", "array addFromArrayConsideringAllTypes_uint16"),
    ),
    # Printing.
    Fault(
        "none_and_text_print_strings_end_line",
        "Array::getPrintString ends the None array's and a text array's form with a line feed",
        {
            "array ArrayPrintWithNone": print_string_error("None", "None\n"),
            "array ArrayPrintWithString": print_string_error("test string", "test string\n"),
            "array ArrayPrintWithUnicodeString": print_string_error(GREEK, GREEK + "\n"),
        },
        passes=("array ArrayPrintWithContiguousArray", "array print"),
    ),
    Fault(
        "text_print_strings_lose_their_last_byte",
        "Array::getPrintString of a text array leaves out the text's last byte",
        {
            # Half a letter: the byte that is left is shown as an escape.
            "array ArrayPrintWithUnicodeString": print_string_error(GREEK, "\u03c1\\xcf"),
            "array ArrayPrintWithString": print_string_error("test string", "test strin"),
        },
        passes=("array ArrayPrintWithNone", "array ArrayPrintWithContiguousArray"),
    ),
    Fault(
        "numeric_print_strings_omit_line_feed",
        "Array::getPrintString leaves the line feed off a numeric array's form",
        {
            "array ArrayPrintWithContiguousArray": print_string_error("[ 1 2 3 4 ]", "[ 1 2 3 4 ]"),
            # Both arrays are printed before the print string is looked at.
            "array ArrayPrintWithNonContiguousArray": Printed(
                printed_arrays(numeric_form(range(1, 10)), numeric_form([5, 6, 8, 9])),
                print_string_error("[ 5 6 8 9 ]", "[ 5 6 8 9 ]"),
            ),
            "array ArrayPrintWithLongArrayEven": print_string_error(
                EVEN_RANGE_SHOWN, cut_to_fifty(numeric_form(range(100))).rstrip("\n")
            ),
        },
        passes=("array ArrayPrintWithNone", "array ArrayPrintWithString"),
    ),
    Fault(
        "print_string_follows_memory_order",
        "Array::getPrintString of a strided view shows the memory block from its first element",
        {
            "array ArrayPrintWithNonContiguousArray": Printed(
                printed_arrays(numeric_form(range(1, 10)), numeric_form([5, 6, 7, 8])),
                print_string_error("[ 5 6 8 9 ]", numeric_form([5, 6, 7, 8])),
            ),
        },
        passes=("array ArrayPrintWithContiguousArray", "array ArrayPrintWithLongArrayEven"),
    ),
    Fault(
        "print_string_cut_keeps_whole_numbers",
        "Array::getPrintString begins the tail of a cut form with the whole number it would cut",
        {
            "array ArrayPrintWithLongArrayOdd": print_string_error(
                ODD_RANGE_SHOWN, "[ 0 1 2 3 4 5 6 7 8 9 10...94 95 96 97 98 99 100 ]\n"
            ),
        },
        # The even range's tail begins at a whole number already.
        passes=("array ArrayPrintWithLongArrayEven", "array ArrayPrintWithContiguousArray"),
    ),
    Fault(
        "lent_memory_wrapped_as_none",
        "Array(pybind11::array) gives the None array for a NumPy array over memory that nothing owns",
        {
            "array ArrayPrintWithContiguousArray": print_string_error("[ 1 2 3 4 ]", "None"),
            # Without a NumPy array there is nothing to take the view from.
            "array ArrayPrintWithNonContiguousArray": Printed("", ValueError("Expected 3 x 3 array")),
        },
        passes=("array ArrayPrintWithNone", "array ArrayPrintWithLongArrayEven", "array divideScalarToRangeOfIntegers"),
    ),
    Fault(
        "views_reported_contiguous",
        "Array::isContiguous answers true for a numeric view that is not contiguous",
        {"array ArrayPrintWithNonContiguousArray": Printed("", ValueError("Expected non-contiguous array"))},
        passes=("array ArrayPrintWithContiguousArray",),
    ),
]
