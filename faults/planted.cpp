#include "faults/planted.hpp"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> uses{0};

const char* plantedFault()
{
    static const char* const fault = std::getenv("PLANTED_FAULT");
    return fault ? fault : "";
}

}  // namespace

namespace planted {

bool is(const char* fault)
{
    if (std::strcmp(fault, plantedFault()) != 0) {
        return false;
    }
    ++uses;
    return true;
}

void* librarySymbol(const char* symbol)
{
    void* const definition = dlsym(RTLD_NEXT, symbol);
    if (!definition) {
        std::fprintf(stderr, "planted faults: no library definition of %s\n", symbol);
        std::abort();
    }
    return definition;
}

const void* objectOf(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) ? info.dli_fbase : nullptr;
}

}  // namespace planted

// How often the planted fault changed what the library did, read by the test runner.
extern "C" __attribute__((visibility("default"))) long planted_fault_uses() { return uses.load(); }
