#pragma once

#include <pybind11/pybind11.h>

// The module body: creates the seven submodules and binds every test function, in order.
void defineTestsModule(pybind11::module_& module);

// Creates `array` and, in the middle of its names, `array.factory`, and binds both.
void defineArrayTests(pybind11::module_& module);

// Binds the range tests of `array.factory`, whose names begin with "uniformFromCount_".
void defineUniformFromCountTests(pybind11::module_& factory);
