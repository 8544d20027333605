#include "faults/planted.hpp"

#include <dlfcn.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// In memory shared with the processes this one forks, which make the suite's calls for the
// runner: the count is theirs too, whether they ended well or crashed. Made as the object
// loads, before any fork.
std::atomic<long>* sharedCount()
{
    void* const page = mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        std::perror("planted faults: no shared page for the count of uses");
        std::abort();
    }
    return new (page) std::atomic<long>(0);
}

std::atomic<long>& uses = *sharedCount();

// This process's own count: a forked process counts on from its copy. The runner's call
// worker makes calls ahead of the items that report them, and reads it around each call, so
// that a call whose item never reports it counts nothing.
std::atomic<long> usesHere{0};

// Read at each use: a process forked after the faults were loaded, by a server of children
// that plant one fault each, names its own.
const char* plantedFault()
{
    const char* const fault = std::getenv("PLANTED_FAULT");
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
    ++usesHere;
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

// How often the planted fault changed what the library did, read by the test runner: in this
// process and those it forked, and in this process alone.
extern "C" __attribute__((visibility("default"))) long planted_fault_uses() { return uses.load(); }
extern "C" __attribute__((visibility("default"))) long planted_fault_uses_here() { return usesHere.load(); }
