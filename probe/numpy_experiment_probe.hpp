#pragma once

#include <pybind11/pybind11.h>

// The copy checks of the NumPy indexing experiment, run on arrays made in Python.
void defineNumpyExperimentProbes(pybind11::module_& module);
