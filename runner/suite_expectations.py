"""Calls of registered functions that must raise: case id -> (exception class, exact message).
Every other call must return normally. A key is the call's case id (registered.Call.case_id):
its submodule, name and copy flag (for a function that takes it) separated by spaces,
"node test_detach_4", "array.factory from_carray_toArray1D_int32 copy=True"; not a node id nor
a --select name. A key that names no call fails runner/test_surface.py."""

from expected_surface import TYPE_SUFFIXES

EXPECTED_ERRORS = {}

# array.factory: the sources that cannot be shared refuse the sharing mode.
EXPECTED_ERRORS["array.factory from_vector_toArray1D_bool copy=False"] = (
    AttributeError,
    "Cannot share memory for std::vector<bool>, use int8_t or copy=true.",
)
for _suffix in TYPE_SUFFIXES["AllTypes"]:
    EXPECTED_ERRORS[f"array.factory from_vector_toArray2D_{_suffix} copy=False"] = (
        AttributeError,
        "cannot share memory for                 std::vector<std::vector> due to non-contiguity, please set copy=true",
    )
    EXPECTED_ERRORS[f"array.factory from_vector_toArray3D_{_suffix} copy=False"] = (
        AttributeError,
        "Cannot share memory for non-contiguous std::vector<std::vector<std::vector>>. Set copy=true.",
    )
