"""Planted faults of the arrays tests: construction and detection, contiguity, element types,
sharing and text extraction, scalars and element views, flat indices, data pointers, element
references and two-dimensional accessors. Exceptions that the library raises reach Python
unchanged; the pointer tests refuse, before writing or printing, a pointer that does not
address two elements within the array's memory."""

import functools

import planted

Fault = functools.partial(planted.Fault, "arrays")

TEXT_REFUSED = RuntimeError("Array: texts of more than 8 bytes are not supported")
NOT_SCALAR = ValueError("should not have been detected as scalar")
NOT_A_COPY = ValueError("should not have made copy")
COLUMNS_AS_ROWS = ValueError("data(0,1)=4 != expected[1]=2")
NOT_TWO_ELEMENTS = ValueError("pointer of data should have addressed 2 elements of the array")

FAULTS = [
    # Construction and detection
    Fault(
        "text_constructor_refuses_long_text",
        "Array(const std::string&) throws std::runtime_error for texts over 8 bytes",
        {
            "array constructorString": TEXT_REFUSED,
            "array constructorAnotherArray": TEXT_REFUSED,
            "array arrayWithStringHasStringTrue": TEXT_REFUSED,
            "array arrayWithUnicodeStringHasStringTrue": TEXT_REFUSED,
        },
        passes=("array constructorEmpty", "array constructorPyArray", "array arrayWithStringIsNotNone"),
    ),
    Fault(
        "zeros_of_int8_flattens_matrices",
        "zeros<signed char> makes a two-dimensional shape one-dimensional, with as many elements",
        {
            "array getArrayProperties": ValueError("array got wrong dimensions"),
            "array contiguity_int8": ValueError("dim 2 matrix should not have been detected as F contiguous"),
        },
        passes=("array arrayWithNumbersIsNotNone", "array isScalar_int8", "array contiguity_int16"),
    ),
    Fault(
        "zeros_of_int8_adds_a_row",
        "zeros<signed char> makes a two-dimensional shape one row longer",
        {"array getArrayProperties": ValueError("array got wrong size")},
        passes=("array contiguity_int8", "array isScalar_int8"),
    ),
    Fault(
        "has_string_inverted",
        "Array::hasString answers the opposite",
        {
            "array arrayWithStringHasStringTrue": ValueError("should have detected string in array"),
            "array arrayWithUnicodeStringHasStringTrue": ValueError(
                "should have detected string in array with unicode string"
            ),
            "array arrayWithNumbersHasStringFalse": ValueError(
                "array with numbers should not have been detected as string"
            ),
        },
        passes=("array isNone", "array arrayWithStringIsNotNone"),
    ),
    Fault(
        "is_none_always_true",
        "Array::isNone answers true for every array",
        {
            "array arrayWithNumbersIsNotNone": ValueError("array with numbers should not have been None"),
            "array arrayWithStringIsNotNone": ValueError("array with string should not have been None"),
        },
        passes=("array isNone", "array arrayWithNumberOfSizeZeroIsNone"),
    ),
    Fault(
        "is_none_misses_empty_arrays",
        "Array::isNone answers false for an array without elements",
        {"array arrayWithNumberOfSizeZeroIsNone": ValueError("zero-size array should have been considered as None")},
        passes=("array isNone", "array arrayWithNumbersIsNotNone"),
    ),
    Fault(
        "none_array_holds_one_zero",
        "Array() wraps a one-element array holding 0.0 instead of nothing",
        {
            "array isNone": ValueError("The array should have been None"),
            # The None array is the first of the six that isScalar asks.
            "array isScalar_int32": NOT_SCALAR,
            "array isScalar_double": NOT_SCALAR,
        },
        passes=("array constructorEmpty", "array arrayWithNumberOfSizeZeroIsNone"),
    ),
    # Contiguity: each fault answers wrongly for one element type only.
    Fault(
        "c_style_claimed_for_fortran_int16_matrices",
        "isContiguousInStyleC answers true for Fortran-ordered int16 arrays of two or more dimensions",
        {"array contiguity_int16": ValueError("dim 2 matrix should not have been detected as C contiguous")},
        passes=("array contiguity_int32", "array contiguity_double"),
    ),
    Fault(
        "c_style_denied_for_bool_cubes",
        "isContiguousInStyleC answers false for three-dimensional bool arrays",
        {"array contiguity_bool": ValueError("dim 3 matrix should have been detected as C contiguous")},
        passes=("array contiguity_int8", "array contiguity_uint8"),
    ),
    Fault(
        "fortran_style_denied_for_float_vectors",
        "isContiguousInStyleFortran answers false for one-dimensional float arrays",
        {"array contiguity_float": ValueError("dim 1 vector should have been detected as F contiguous")},
        passes=("array contiguity_double",),
    ),
    Fault(
        "fortran_style_claimed_for_c_ordered_uint8_matrices",
        "isContiguousInStyleFortran answers true for C-ordered uint8 arrays of two or more dimensions",
        {"array contiguity_uint8": ValueError("dim 2 matrix should not have been detected as F contiguous")},
        passes=("array contiguity_int8", "array contiguity_bool"),
    ),
    Fault(
        "contiguous_denied_for_fortran_int64_matrices",
        "isContiguous answers false for Fortran-ordered two-dimensional int64 arrays",
        {"array contiguity_int64": ValueError("dim 2 matrix should have been detected as contiguous")},
        passes=("array contiguity_uint64", "array contiguity_double"),
    ),
    Fault(
        "contiguous_claimed_for_uint32_views",
        "isContiguous answers true for strided uint32 views",
        {"array contiguity_uint32": ValueError("Expected non-contiguous array")},
        passes=("array contiguity_int32", "array contiguity_uint64"),
    ),
    Fault(
        "c_style_denied_for_double_vectors",
        "isContiguousInStyleC answers false for one-dimensional double arrays",
        {"array contiguity_double": ValueError("dim 1 vector should have been detected as C contiguous")},
        passes=("array contiguity_float", "array contiguity_int64"),
    ),
    Fault(
        "contiguous_denied_for_int32_vectors",
        "isContiguous answers false for one-dimensional int32 arrays",
        {"array contiguity_int32": ValueError("dim 1 vector should have been detected as contiguous")},
        passes=("array contiguity_uint32", "array contiguity_int64"),
    ),
    Fault(
        "c_style_denied_for_uint16_matrices",
        "isContiguousInStyleC answers false for two-dimensional uint16 arrays",
        {"array contiguity_uint16": ValueError("dim 2 matrix should have been detected as C contiguous")},
        passes=("array contiguity_int16", "array contiguity_uint32"),
    ),
    Fault(
        "fortran_style_denied_for_uint64_matrices",
        "isContiguousInStyleFortran answers false for two-dimensional uint64 arrays",
        {"array contiguity_uint64": ValueError("dim 2 matrix should have been detected as F contiguous")},
        passes=("array contiguity_int64", "array contiguity_double"),
    ),
    Fault(
        "fortran_style_denied_for_int8_cubes",
        "isContiguousInStyleFortran answers false for three-dimensional int8 arrays",
        {"array contiguity_int8": ValueError("dim 3 matrix should have been detected as F contiguous")},
        passes=("array contiguity_uint8", "array contiguity_bool"),
    ),
    Fault(
        "contiguous_denied_for_float_cubes",
        "isContiguous answers false for three-dimensional float arrays",
        {"array contiguity_float": ValueError("dim 3 matrix should have been detected as contiguous")},
        passes=("array contiguity_double", "array contiguity_int32"),
    ),
    Fault(
        "c_style_claimed_for_fortran_double_cubes",
        "isContiguousInStyleC answers true for Fortran-ordered three-dimensional double arrays",
        {"array contiguity_double": ValueError("dim 3 matrix should not have been detected as C contiguous")},
        passes=("array contiguity_float", "array contiguity_int64"),
    ),
    Fault(
        "fortran_style_claimed_for_c_ordered_bool_cubes",
        "isContiguousInStyleFortran answers true for C-ordered three-dimensional bool arrays",
        {"array contiguity_bool": ValueError("dim 3 matrix should not have been detected as F contiguous")},
        passes=("array contiguity_int8", "array contiguity_uint8"),
    ),
    # Element type, sharing, text extraction
    Fault(
        "has_data_of_type_denies_int32",
        "hasDataOfType<int> answers false for int32 arrays",
        {"array hasDataOfType_int32": ValueError("Did not get the expected data type")},
        passes=("array hasDataOfType_int16", "array hasDataOfType_uint32", "array doNotHaveDataOfType"),
    ),
    Fault(
        "zeros_of_bool_holds_floats",
        "zeros<bool> makes float32 zeros",
        {
            "array doNotHaveDataOfType": ValueError("wrong data type match"),
            "array hasDataOfType_bool": ValueError("Did not get the expected data type"),
        },
        # Two bool elements lie within the eight bytes of zeros, which read as false: the
        # pointer tests do not ask for the element type.
        passes=(
            "array hasDataOfType_float",
            "array contiguity_bool",
            "array isScalar_bool",
            "array getPointerOfModifiableDataFast_bool",
            "array getPointerOfReadOnlyDataFast_bool",
        ),
    ),
    Fault(
        "copy_constructor_copies_int32_elements",
        "Array(const Array&) copies the elements of int32 arrays instead of sharing them",
        # The first array wraps the buffer; the vector's copy of it is taken after the write.
        {"array sharingData": ValueError("array1 data was not shared, expected 1 but got 0")},
        passes=("array constructorAnotherArray", "array getItemAtIndex_int32"),
    ),
    Fault(
        "extract_string_loses_last_byte",
        "extractString drops the last byte of the text",
        {
            "array extractStringAscii": ValueError("extracted string is not correct"),
            "array extractStringUnicode": ValueError("extracted unicode string is not correct"),
        },
        passes=("array arrayWithStringHasStringTrue", "array arrayWithUnicodeStringHasStringTrue"),
    ),
    # Scalars and element views
    Fault(
        "is_scalar_ignores_text",
        "isScalar answers true for a one-element text array",
        {"array isScalar_int16": NOT_SCALAR, "array isScalar_uint64": NOT_SCALAR},
        passes=("array scalarSlicingProducesScalar_int16", "array scalarSlicingProducesScalar_uint64"),
    ),
    Fault(
        "is_scalar_denied_for_bool",
        "isScalar answers false for bool arrays",
        {
            "array isScalar_bool": ValueError("should have been detected as scalar"),
            "array scalarSlicingProducesScalar_bool": ValueError("slicing result expected scalar"),
        },
        passes=(
            "array isScalar_int32",
            "array scalarSlicingProducesScalar_int32",
            "array scalarSlicingDoesNotMakeCopy_bool",
        ),
    ),
    Fault(
        "element_view_copies_element",
        "operator[] of int16 and double arrays returns a copy of the element, not a view",
        {
            "array scalarSlicingDoesNotMakeCopy_int16": ValueError("slicing result should not have made copy"),
            "array scalarSlicingDoesNotMakeCopy_double": ValueError("slicing result should not have made copy"),
        },
        passes=("array scalarSlicingDoesNotMakeCopy_int32", "array scalarSlicingProducesScalar_double"),
    ),
    Fault(
        "element_view_is_none",
        "operator[] of uint8 arrays returns the None array",
        {"array scalarSlicingProducesScalar_uint8": ValueError("slicing result expected scalar")},
        passes=("array scalarSlicingProducesScalar_int8",),
    ),
    Fault(
        "zeros_of_two_int64_holds_one",
        "zeros<long> of shape {2} makes one element",
        {
            "array isScalar_int64": NOT_SCALAR,
            # The pointer tests write or print two elements: the second would lie past the array.
            "array getPointerOfDataSafely_int64": NOT_TWO_ELEMENTS,
            "array getPointerOfModifiableDataFast_int64": NOT_TWO_ELEMENTS,
            "array getPointerOfReadOnlyDataFast_int64": planted.Printed("", NOT_TWO_ELEMENTS),
        },
        passes=("array isScalar_int32", "array getPointerOfDataSafely_int32", "array hasDataOfType_int64"),
    ),
    Fault(
        "zeros_of_two_int64_ends_with_one",
        "zeros<long> of shape {2} holds 1 in its second element",
        # The read-only pointer test prints both elements and checks none.
        {"array getPointerOfReadOnlyDataFast_int64": planted.Printed("0\n1\n", None)},
        passes=("array getPointerOfDataSafely_int64", "array getPointerOfModifiableDataFast_int64", "array isScalar_int64"),
    ),
    Fault(
        "zeros_of_two_uint32_hands_out_one_array_again",
        "zeros<unsigned int> of shape {2} hands out one array on every call, holding what its last user wrote",
        # The slicing test writes 1 into the first element, the two writing pointer tests write 1
        # into both, and the read-only one prints them.
        {"array getPointerOfReadOnlyDataFast_uint32": planted.Printed("1\n1\n", None)},
        passes=("array isScalar_uint32", "array scalarSlicingDoesNotMakeCopy_uint32", "array getPointerOfDataSafely_uint32"),
    ),
    # Flat indices
    Fault(
        "flat_index_in_the_other_memory_order",
        "getFlatIndex of a C-ordered array counts in Fortran order, and of a Fortran-ordered one in C order",
        {
            "array getFlatIndexOfArrayInStyleC": ValueError("Test failed for order C, expected 6  but got 14"),
            "array getFlatIndexOfArrayInStyleFortran": ValueError("Test failed for order F, expected 14  but got 6"),
            # The accessor tests take the expected value at the flat index: (0,1) becomes 3.
            "array getAccessorOfReadOnlyData_int32": ValueError("data(0,1)=2 != expected[3]=4"),
            "array getAccessorOfReadOnlyData_float": ValueError("data(0,1)=2.000000 != expected[3]=4.000000"),
            "array getAccessorOfModifiableData_uint8": ValueError("data(0,1)=2 != expected[3]=4"),
        },
    ),
    # Data pointers: the tests write or print through them, so a wrong pointer fails first.
    Fault(
        "read_only_int32_pointer_is_null",
        "getPointerOfReadOnlyDataFast<int> returns a null pointer",
        {
            "array getPointerOfReadOnlyDataFast_int32": planted.Printed(
                "", ValueError("pointer of data should not have been null")
            )
        },
        passes=("array getPointerOfReadOnlyDataFast_double", "array getPointerOfModifiableDataFast_int32"),
    ),
    Fault(
        "safe_double_pointer_one_element_late",
        "getPointerOfDataSafely<double> points at the second element",
        {
            "array getPointerOfDataSafely_double": NOT_TWO_ELEMENTS
        },
        passes=("array getPointerOfDataSafely_float", "array getPointerOfModifiableDataFast_double"),
    ),
    Fault(
        "safe_uint16_pointer_throws",
        "getPointerOfDataSafely<unsigned short> throws std::runtime_error",
        {"array getPointerOfDataSafely_uint16": RuntimeError("getPointerOfDataSafely: the elements are locked")},
        passes=("array getPointerOfDataSafely_uint32", "array getPointerOfModifiableDataFast_uint16"),
    ),
    # Element references
    Fault(
        "item_at_index_refers_to_a_copy",
        "getItemAtIndex<int> and <double> return a reference to a copy of the element",
        {"array getItemAtIndex_int32": NOT_A_COPY, "array getItemAtIndex_double": NOT_A_COPY},
        # sharingData reads through a reference taken after the write: a copy then holds 1 too.
        passes=("array getItemAtIndex_int8", "array getItemAtIndex_bool", "array sharingData"),
    ),
    # Two-dimensional accessors
    Fault(
        "read_only_accessor_reads_columns_as_rows",
        "getAccessorOfReadOnlyData<int,2> and <double,2> read the transposed array",
        {
            "array getAccessorOfReadOnlyData_int32": COLUMNS_AS_ROWS,
            "array getAccessorOfReadOnlyData_double": ValueError("data(0,1)=4.000000 != expected[1]=2.000000"),
        },
        passes=("array getAccessorOfReadOnlyData_int8", "array getAccessorOfModifiableData_int32"),
    ),
    Fault(
        "modifiable_accessor_reads_columns_as_rows",
        "getAccessorOfModifiableData<int,2> reads and writes the transposed array",
        # Every instance runs the int case, whatever its suffix.
        {
            "array getAccessorOfModifiableData_float": COLUMNS_AS_ROWS,
            "array getAccessorOfModifiableData_int32": COLUMNS_AS_ROWS,
            "array getAccessorOfModifiableData_uint8": COLUMNS_AS_ROWS,
        },
        passes=("array getAccessorOfReadOnlyData_int32", "array getAccessorOfReadOnlyData_float"),
    ),
    Fault(
        "read_only_accessor_over_the_last_two_rows",
        "getAccessorOfReadOnlyData<signed char,2> gives an accessor over rows 1 and 2 only",
        # Its (0,0) is the array's (1,0): the comparison fails there, before any read past the array.
        {"array getAccessorOfReadOnlyData_int8": ValueError("data(0,0)=4 != expected[0]=1")},
        passes=("array getAccessorOfReadOnlyData_int16", "array getAccessorOfReadOnlyData_uint8"),
    ),
]
