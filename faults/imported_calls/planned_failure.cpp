#include "faults/imported_calls/planned_failure.hpp"

#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <iterator>
#include <map>

namespace imported_calls {

namespace {

struct Plan {
    std::string call;
    long nth = 0;  // from 1; 0 plans nothing
    Action action = Action::forward;
    int error = 0;
    bool fired = false;
};

Plan plan;
std::map<std::string, long> counts;
std::string record;
time_t frozenTime = 0;

const Call* findCall(const char* name)
{
    for (const auto* calls : {&cLibraryCalls(), &hdf5Calls(), &cgioCalls(), &pythonCalls()}) {
        for (const Call& call : *calls) {
            if (std::strcmp(call.name, name) == 0) {
                return &call;
            }
        }
    }
    return nullptr;
}

time_t frozenClock(time_t* result)
{
    if (result) {
        *result = frozenTime;
    }
    return frozenTime;
}

int frozenTimeOfDay(timeval* result, void*)
{
    if (result) {
        result->tv_sec = frozenTime;
        result->tv_usec = 0;
    }
    return 0;
}

}  // namespace

Action enter(const char* call, const std::string& argument)
{
    const long count = ++counts[call];
    if (findCall(call)->recorded) {
        record += std::string(call) + " " + argument + "\n";
    }
    if (plan.nth == count && plan.call == call) {
        plan.fired = true;
        if (plan.action == Action::freeDescriptor0) {
            ::close(0);
            return Action::forward;
        }
        return plan.action;
    }
    return Action::forward;
}

int plannedError() { return plan.error; }

size_t shortened(size_t count) { return count > 1 ? count / 2 : count; }

std::string pathOf(int descriptor)
{
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path);
    return length < 0 ? "fd " + std::to_string(descriptor) : std::string(path, static_cast<size_t>(length));
}

}  // namespace imported_calls

using namespace imported_calls;

extern "C" {

// Points the import slots of the calls above, in the loaded object whose file name contains
// `library`, at the wrappers. Returns the number of slots rewritten, or -1 without that object.
__attribute__((visibility("default"))) int imported_call_faults_install(const char* library)
{
    std::vector<Replacement> replacements;
    for (const auto* calls : {&cLibraryCalls(), &hdf5Calls(), &cgioCalls(), &pythonCalls()}) {
        for (const Call& call : *calls) {
            replacements.insert(replacements.end(), call.symbols.begin(), call.symbols.end());
        }
    }
    return rewriteImportSlots(library, replacements);
}

// Makes time() and gettimeofday() in the loaded object whose file name contains `library`
// give `seconds` always: HDF5 stores the time of every object it writes, and files written
// at another second would differ.
__attribute__((visibility("default"))) int imported_call_faults_freeze_clock(const char* library, long seconds)
{
    frozenTime = static_cast<time_t>(seconds);
    return rewriteImportSlots(library, {{"time", reinterpret_cast<void*>(frozenClock)},
                                        {"gettimeofday", reinterpret_cast<void*>(frozenTimeOfDay)}});
}

// Forgets the calls counted and recorded, and plans what the `nth` call (from 1) of `call`
// from now on does: `how` 0, fails with `error`; 1, transfers fewer bytes (read and pwrite);
// 2, comes with descriptor 0 closed just before it. An `nth` of 0 plans nothing. Returns -1
// for an unknown call, a call that cannot be shortened, or an unknown `how`.
__attribute__((visibility("default"))) int imported_call_faults_plan(const char* call, long nth, int how, int error)
{
    static const Action actions[] = {Action::fail, Action::shorten, Action::freeDescriptor0};
    const Call* known = findCall(call);
    if (nth != 0 && (!known || how < 0 || how >= static_cast<int>(std::size(actions)) || (actions[how] == Action::shorten && !known->canShorten))) {
        return -1;
    }
    counts.clear();
    record.clear();
    plan = Plan{call, nth, nth != 0 ? actions[how] : Action::forward, error, false};
    return 0;
}

// The C library calls made since the plan, one a line: the call and the path it acts on.
__attribute__((visibility("default"))) const char* imported_call_faults_record() { return record.c_str(); }

// Whether the planned call came.
__attribute__((visibility("default"))) int imported_call_faults_fired() { return plan.fired ? 1 : 0; }

}  // extern "C"
