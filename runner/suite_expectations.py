"""Calls of registered functions that must raise: pytest id -> (exception class, exact message).
Every other call must return normally."""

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
