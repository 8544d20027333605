#pragma once

#include <pybind11/pybind11.h>

// The checks of the factory tests, run on arrays given from Python, and the std::vector
// conversions, run on sources given from Python.
void defineFactoryProbes(pybind11::module_& module);
