#pragma once

// Rewriting the import slots of a loaded shared object: the entries of its global offset
// table through which it calls the functions of other objects. A call of the object then
// reaches the function that the slot names now; the other objects' calls do not change.

#include <vector>

namespace imported_calls {

struct Replacement {
    const char* symbol;  // as the object imports it, such as "open64"
    void* function;      // what its calls reach from now on
};

// Points every import slot of the loaded object whose file name contains `library` at the
// replacement of its symbol, where there is one. Returns the number of slots rewritten, or
// -1 when no loaded object matches.
int rewriteImportSlots(const char* library, const std::vector<Replacement>& replacements);

}  // namespace imported_calls
