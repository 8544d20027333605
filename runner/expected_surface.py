"""The surface that the module `tests` registers: for each submodule, its function names
in the order of binding. A typed family stands for one name per element type of its list."""

TYPE_SUFFIXES = {
    "AllTypes": ("bool", "float", "double", "int8", "int16", "int32", "int64", "uint8", "uint16", "uint32", "uint64"),
    "NumericTypes": ("float", "double", "int8", "int16", "int32", "int64", "uint8", "uint16", "uint32", "uint64"),
    "FloatingPointTypes": ("float", "double"),
}
AllTypes, NumericTypes, FloatingPointTypes = "AllTypes", "NumericTypes", "FloatingPointTypes"


def family(base, type_list):
    return tuple(f"{base}_{suffix}" for suffix in TYPE_SUFFIXES[type_list])


IO = ("test_write_nodes", "test_read")

ARRAY = (
    "constructorEmpty",
    "constructorPyArray",
    "constructorString",
    "constructorAnotherArray",
    "getArrayProperties",
    "sharingData",
    "arrayWithStringHasStringTrue",
    "arrayWithUnicodeStringHasStringTrue",
    "arrayWithNumbersHasStringFalse",
    "isNone",
    "arrayWithNumbersIsNotNone",
    "arrayWithStringIsNotNone",
    "arrayWithNumberOfSizeZeroIsNone",
    family("isScalar", AllTypes),
    family("contiguity", AllTypes),
    family("hasDataOfType", AllTypes),
    "doNotHaveDataOfType",
    # array.factory is bound here, then:
    "print",
    "ArrayPrintWithNone",
    "ArrayPrintWithString",
    "ArrayPrintWithUnicodeString",
    "ArrayPrintWithContiguousArray",
    "ArrayPrintWithNonContiguousArray",
    "ArrayPrintWithLongArrayEven",
    "ArrayPrintWithLongArrayOdd",
    family("scalarSlicingProducesScalar", AllTypes),
    family("scalarSlicingDoesNotMakeCopy", AllTypes),
    family("getItemAtIndex", AllTypes),
    family("getPointerOfDataSafely", AllTypes),
    family("getPointerOfModifiableDataFast", AllTypes),
    family("getPointerOfReadOnlyDataFast", AllTypes),
    family("getAccessorOfReadOnlyData", NumericTypes),
    family("getAccessorOfModifiableData", NumericTypes),
    "getFlatIndexOfArrayInStyleC",
    "getFlatIndexOfArrayInStyleFortran",
    "extractStringAscii",
    "extractStringUnicode",
    family("twoIdenticalArraysAreEqual", AllTypes),
    family("twoIdenticalArraysButWithDifferentMemoryLayoutAreEqual", AllTypes),
    family("twoArraysWithDifferentItemsAreNotEqual", AllTypes),
    "twoIdenticalArraysButWithDifferentDataTypesAreEqual",
    family("twoArraysWithDifferentSizesAreNotEqual", AllTypes),
    family("twoArraysWithDifferentShapesButSameSizeAreEqual", AllTypes),
    family("arrayOfZerosIsEqualToScalarZero", AllTypes),
    family("arrayOfZerosIsDifferentToScalarOne", AllTypes),
    "rangeIsNeverEqualToScalar",
    "twoIdenticalArraysContainingStringsAreEqual",
    "twoIdenticalArraysContainingUnicodeStringsAreEqual",
    "arrayEqualToString",
    "arrayEqualToUnicodeString",
    "arrayDifferentToString",
    "numericalArrayDifferentToString",
    family("setArrayToScalar", AllTypes),
    family("setFromArrayConsideringAllTypes", AllTypes),
    "setFromArrayToRange",
    "catchErrorWhenAssigningWrongScalarType",
    "catchErrorWhenAssigningScalarToStringArray",
    family("addScalarConsideringAllTypes", NumericTypes),
    "addScalarToRange",
    "substractScalarToRange",
    family("multiplyScalarConsideringAllTypes", NumericTypes),
    "multiplyScalarToRange",
    "divideScalarToRangeOfIntegers",
    "divideScalarToRangeOfFloats",
    family("addFromArrayConsideringAllTypes", NumericTypes),
    "addFromArrayToRange",
    family("substractFromArrayConsideringAllTypes", NumericTypes),
    "substractFromArrayToRange",
    family("multiplyFromArrayConsideringAllTypes", NumericTypes),
    "multiplyFromArrayToRange",
    family("divideFromArrayConsideringAllTypes", NumericTypes),
    "divideFromArrayToRange",
    "assertSameSizeAsVector",
    "assertSameSizeAsArray",
    "assertSameSizeAsPyArray",
    family("mustHaveDataOfTypeAndDimensions", AllTypes),
    family("mustHaveDataOfType", AllTypes),
    "mustHaveDataOfTypeCatchExpectedError",
    "mustHaveDataOfDimensions",
    "mustHaveDataOfDimensionsCatchExpectedError",
    family("mustHaveValidDataTypeForSettingScalar", AllTypes),
    "mustHaveValidDataTypeForSettingScalarCatchExpectedError",
)

FACTORY = (
    family("from_carray_toArray1D", AllTypes),
    family("from_stdarray_toArray1D", AllTypes),
    family("from_vector_toArray1D", AllTypes),
    family("from_carray_toArray2D", AllTypes),
    family("from_stdarray_toArray2D", AllTypes),
    family("from_vector_toArray2D", AllTypes),
    family("from_carray_toArray3D", AllTypes),
    family("from_stdarray_toArray3D", AllTypes),
    family("from_vector_toArray3D", AllTypes),
    "arrayFromString",
    "arrayFromUnicodeString",
    family("uniformFromCount_positive_step", NumericTypes),
    family("uniformFromCount_negative_step", NumericTypes),
    "uniformFromCount_zero_step",
    "uniformFromCount_incoherent_step",
    family("uniformFromCount_endpoint_true", FloatingPointTypes),
    family("uniformFromCount_endpoint_false", FloatingPointTypes),
    family("uniformFromCount_num_zero", FloatingPointTypes),
    family("uniformFromCount_num_one", FloatingPointTypes),
    family("uniformFromCount_floating_point_values", FloatingPointTypes),
    family("zeros_c_order", NumericTypes),
    family("zeros_f_order", NumericTypes),
    family("ones_c_order", NumericTypes),
    family("ones_f_order", NumericTypes),
    family("full_c_order", NumericTypes),
    family("full_f_order", NumericTypes),
    family("empty_c_order", NumericTypes),
    family("empty_f_order", NumericTypes),
)

NODE = (
    "test_init",
    "test_name",
    "test_setName",
    "test_type",
    "test_setType",
    "test_binding_setNameAndTypeFromPython",
    "test_noData",
    "test_children_empty",
    "test_parent_empty",
    "test_root_itself",
    "test_level_0",
    "test_positionAmongSiblings_null",
    "test_getPath_itself",
    "test_attachTo",
    "test_attachTo_multiple_levels",
    "test_addChild",
    "test_addChildAsPointer",
    "test_detach_0",
    "test_detach_1",
    "test_detach_2",
    "test_detach_3",
    "test_delete_multiple_descendants",
    "test_getPath",
    "test_root",
    "test_level",
    "test_printTree",
    "test_children",
    "test_binding_addChildrenFromPython",
    "test_positionAmongSiblings",
)

DATA = ("hasString", "isNone", "isScalar", "expectedString")

NAVIGATION = ("childByName", "byName", "byNamePattern", "childByType", "byType", "byTypePattern")

LEARN_PYBIND11 = ("slicingReferences", "pointerAccess")


def _flatten(rows):
    names = []
    for row in rows:
        names.extend(row if isinstance(row, tuple) else (row,))
    return tuple(names)


# Submodule name -> the name of its table above, which a failure of the surface check names.
TABLE_NAMES = {
    "io": "IO",
    "array": "ARRAY",
    "array.factory": "FACTORY",
    "node": "NODE",
    "data": "DATA",
    "navigation": "NAVIGATION",
    "learn_pybind11": "LEARN_PYBIND11",
}

# Submodule name -> its function names in order of binding.
EXPECTED_SURFACE = {submodule: _flatten(globals()[table]) for submodule, table in TABLE_NAMES.items()}

# The typed families as (submodule, names of the family), for checks that a family is bound whole.
FAMILIES = tuple(
    (submodule, row)
    for submodule, rows in (("array", ARRAY), ("array.factory", FACTORY))
    for row in rows
    if isinstance(row, tuple)
)
