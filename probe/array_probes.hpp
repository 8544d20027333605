#pragma once

#include <pybind11/pybind11.h>

// The checks of Array::Assertions that the module compiles, the patterns of the array tests
// that provoke errors, and the library's comparison, assignment, in-place arithmetic and
// printing, each applied to arrays and values given from Python.
void defineArrayProbes(pybind11::module_& module);
