#pragma once

#include <pybind11/pybind11.h>

// The checks of the factory tests, run on arrays given from Python, the std::vector
// conversions, run on sources given from Python, and the library's two range factories.
void defineFactoryProbes(pybind11::module_& module);
