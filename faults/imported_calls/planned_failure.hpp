#pragma once

// The one failure planned for the calls that the library imports, and the record of the calls
// it made since the plan. Every wrapper asks enter() what to do before it forwards its call.

#include "faults/imported_calls/import_slots.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace imported_calls {

// freeDescriptor0 closes descriptor 0 and then forwards the call, as another thread closing
// standard input would: the call's new descriptor, if it makes one, is then 0.
enum class Action { forward, fail, shorten, freeDescriptor0 };

// A call that the library imports, by the name the tests give it (such as "open" for both
// open and open64), with the symbols it stands for.
struct Call {
    const char* name;
    std::vector<Replacement> symbols;
    bool canShorten;  // read and pwrite: may transfer fewer bytes than asked
    bool recorded;    // C library calls are recorded; HDF5 calls only counted
};

const std::vector<Call>& cLibraryCalls();
const std::vector<Call>& hdf5Calls();
const std::vector<Call>& cgioCalls();
const std::vector<Call>& pythonCalls();

// Counts one call of `call`, records it with `argument` (the path it acts on) when the call
// is recorded, and tells what to do: forward it, fail it, or shorten it.
Action enter(const char* call, const std::string& argument);
// The errno of the planned failure; for HDF5 calls, how many messages the error stack holds;
// for cgio calls, the error code returned.
int plannedError();
// A count of bytes that a shortened read or write transfers instead of `count`.
size_t shortened(size_t count);
// The path of an open file, as /proc tells it ("(deleted)" after a removed one).
std::string pathOf(int descriptor);

}  // namespace imported_calls
