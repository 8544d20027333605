#pragma once

#include <pybind11/pybind11.h>

// The element-by-element checks of the flat-index and accessor tests and the pointer check of
// the data pointer tests, run on arrays made in Python, and the library's flat index, element
// views and typed accessors applied to such arrays.
void defineArrayAccessProbes(pybind11::module_& module);
