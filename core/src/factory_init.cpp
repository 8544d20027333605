#include <core_shared/factory.hpp>

#include <pybind11/numpy.h>

bool ensureFactoryInitialized()
{
    // Loads NumPy's C interface once; a missing NumPy raises here, at import time.
    pybind11::detail::npy_api::get();
    return true;
}
