#pragma once

#include <core_shared/api.hpp>

// Loads NumPy's C interface for the library's array factories. Idempotent; needs the
// interpreter lock. Returns true once the interface is ready.
CORE_API bool ensureFactoryInitialized();
