// The C library calls of the library's file layer, each forwarded to what the process's own
// lookup finds for it (the sanitizer's interceptor where one is loaded, else the C library's)
// unless the plan fails or shortens it. A failed call does nothing but set errno; a failed
// close closes all the same, as Linux does.

#include "faults/imported_calls/planned_failure.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

namespace imported_calls {

namespace {

// Asks the plan about this call and its argument. Only on a planned failure does it set errno to
// the plan's error and return true, so each caller just returns its own failure value.
bool failsNow(const char* call, const std::string& argument)
{
    if (enter(call, argument) != Action::fail) {
        return false;
    }
    errno = plannedError();
    return true;
}

int failingOpen(const char* path, int flags, ...)
{
    mode_t mode = 0;
    // open reads a mode argument only when it may create a file. O_TMPFILE includes the
    // O_DIRECTORY bits, so all its bits are compared. The mode is read as int because a variadic
    // mode_t is promoted.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    // Forwards to open64 whichever name the library imported. The mode is 0 when none was passed.
    return failsNow("open", path) ? -1 : ::open64(path, flags, mode);
}

ssize_t failingRead(int descriptor, void* buffer, size_t count)
{
    // The descriptor is turned into its path, so the plan can single out a file by name even for
    // calls that take a descriptor.
    const Action action = enter("read", pathOf(descriptor));
    if (action == Action::fail) {
        errno = plannedError();
        return -1;
    }
    // A shortened read asks the real read for shortened(count) bytes instead of count, and returns
    // what that read gives.
    return ::read(descriptor, buffer, action == Action::shorten ? shortened(count) : count);
}

ssize_t failingPwrite(int descriptor, const void* buffer, size_t count, off64_t offset)
{
    const Action action = enter("pwrite", pathOf(descriptor));
    if (action == Action::fail) {
        errno = plannedError();
        return -1;
    }
    // Shortening works as for read, at the same offset.
    return ::pwrite64(descriptor, buffer, action == Action::shorten ? shortened(count) : count, offset);
}

int failingFsync(int descriptor) { return failsNow("fsync", pathOf(descriptor)) ? -1 : ::fsync(descriptor); }

int failingFtruncate(int descriptor, off64_t length)
{
    return failsNow("ftruncate", pathOf(descriptor)) ? -1 : ::ftruncate64(descriptor, length);
}

int failingFallocate(int descriptor, int mode, off64_t offset, off64_t length)
{
    return failsNow("fallocate", pathOf(descriptor)) ? -1 : ::fallocate64(descriptor, mode, offset, length);
}

int failingRename(const char* from, const char* to)
{
    // rename's two paths are joined with a space into one argument for the plan.
    return failsNow("rename", std::string(from) + " " + to) ? -1 : ::rename(from, to);
}

int failingUnlink(const char* path) { return failsNow("unlink", path) ? -1 : ::unlink(path); }

int failingRmdir(const char* path) { return failsNow("rmdir", path) ? -1 : ::rmdir(path); }

// A planned failure returns a null pointer without calling mkdtemp, so the pattern is left as it
// was.
char* failingMkdtemp(char* pattern) { return failsNow("mkdtemp", pattern) ? nullptr : ::mkdtemp(pattern); }

int failingChmod(const char* path, mode_t mode) { return failsNow("chmod", path) ? -1 : ::chmod(path, mode); }

int failingChown(const char* path, uid_t owner, gid_t group)
{
    return failsNow("chown", path) ? -1 : ::chown(path, owner, group);
}

int failingLstat(const char* path, struct stat64* status)
{
    return failsNow("lstat", path) ? -1 : ::lstat64(path, status);
}

int failingStat(const char* path, struct stat64* status) { return failsNow("stat", path) ? -1 : ::stat64(path, status); }

int failingFstat(int descriptor, struct stat64* status)
{
    return failsNow("fstat", pathOf(descriptor)) ? -1 : ::fstat64(descriptor, status);
}

ssize_t failingReadlink(const char* path, char* buffer, size_t size)
{
    return failsNow("readlink", path) ? -1 : ::readlink(path, buffer, size);
}

int failingClose(int descriptor)
{
    // The planned errno is saved before the real close, which may overwrite it. The descriptor is
    // closed in every case, and the planned error is restored afterwards.
    const bool fails = failsNow("close", pathOf(descriptor));
    const int error = errno;
    const int result = ::close(descriptor);
    if (fails) {
        errno = error;
        return -1;
    }
    return result;
}

// Pairs the imported symbol name with the function's address as a void pointer, the form a
// Replacement holds.
template <class Function>
Replacement replacing(const char* symbol, Function function)
{
    return {symbol, reinterpret_cast<void*>(function)};
}

}  // namespace

// Both names of each call with a 64-bit variant: which one the library imports depends on
// _FILE_OFFSET_BITS, which HDF5's flags set. On x86-64 the two take the same arguments.
const std::vector<Call>& cLibraryCalls()
{
    // Each entry holds the call's plan name, one replacement per imported symbol, and two flags.
    // read and pwrite are the only entries whose first flag is true. Every entry sets the second
    // flag.
    static const std::vector<Call> calls{
        {"open", {replacing("open", failingOpen), replacing("open64", failingOpen)}, false, true},
        {"read", {replacing("read", failingRead)}, true, true},
        {"pwrite", {replacing("pwrite", failingPwrite), replacing("pwrite64", failingPwrite)}, true, true},
        {"fsync", {replacing("fsync", failingFsync)}, false, true},
        {"ftruncate", {replacing("ftruncate", failingFtruncate), replacing("ftruncate64", failingFtruncate)}, false, true},
        {"fallocate", {replacing("fallocate", failingFallocate), replacing("fallocate64", failingFallocate)}, false, true},
        {"rename", {replacing("rename", failingRename)}, false, true},
        {"unlink", {replacing("unlink", failingUnlink)}, false, true},
        {"rmdir", {replacing("rmdir", failingRmdir)}, false, true},
        {"mkdtemp", {replacing("mkdtemp", failingMkdtemp)}, false, true},
        {"chmod", {replacing("chmod", failingChmod)}, false, true},
        {"chown", {replacing("chown", failingChown)}, false, true},
        {"lstat", {replacing("lstat", failingLstat), replacing("lstat64", failingLstat)}, false, true},
        {"stat", {replacing("stat", failingStat), replacing("stat64", failingStat)}, false, true},
        {"fstat", {replacing("fstat", failingFstat), replacing("fstat64", failingFstat)}, false, true},
        {"readlink", {replacing("readlink", failingReadlink)}, false, true},
        {"close", {replacing("close", failingClose)}, false, true},
    };
    // The function-local static builds the table on the first call only. Later calls return the
    // same vector.
    return calls;
}

}  // namespace imported_calls
