#pragma once

#include <pybind11/pybind11.h>

// The conversion protocol's checks of element count and sharing, run on arrays given from
// Python after the caller has written into their sources.
void defineConversionProbes(pybind11::module_& module);
