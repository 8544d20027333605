#pragma once

// Private to the library: the file-system side of tree files. Reading opens only regular
// files, never blocking; writing makes the new file beside the old one and puts it in place
// only once it is complete, so that a refused or failed write leaves an existing file as it was.

#include <sys/stat.h>

#include <string>

namespace core_io {

// `text` between single quotes, with control bytes written as escapes (\0, \t, \n, \r,
// \xHH), so that a message shows them and is not cut at a NUL, and bytes that are no UTF-8 as
// \xHH, so that Python receives the message whole.
std::string quoted(const std::string& text);

// Refuses, with std::invalid_argument, a file name that is empty or holds a NUL byte, which
// the system would cut it at; `verb` is "read" or "write".
void refuseUnfitFileName(const std::string& filename, const char* verb);

// Checks that `filename` names a regular file that begins like an HDF5 file, without
// blocking on a FIFO or a device; std::runtime_error names the file and the cause.
void checkReadable(const std::string& filename);

// A file descriptor, closed by the destructor.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();
    void reset(int replacement);
    int get() const { return descriptor; }

private:
    int descriptor;
};

// The file that a write creates or replaces, and the new file beside it that cgio writes.
// The constructor follows symbolic links to the file they name, refuses what is not a regular
// file, checks that an existing file may be written, and makes a private directory for the
// new file beside it. commit() puts the new file in place: by renaming it over the old one,
// which keeps the old one's permissions, or, when the old one has several hard links, by
// copying it into the old one so that every link sees it. Until then the old file is not
// touched; the destructor removes whatever was staged and not committed.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& filename);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    // Asks the file system for `bytes` beside the target and gives them back, so that a full
    // disk or a file size limit refuses the write before cgio begins it: HDF5 does not recover
    // from a write that fails (it crashes when it closes its files at the process's exit).
    void reserve(unsigned long long bytes);
    // Where cgio writes the new file.
    const std::string& stagedPath() const { return staged; }
    void commit();

private:
    void copyIntoPlace();
    void renameIntoPlace();
    [[noreturn]] void fail(const std::string& cause, int error) const;

    const std::string filename;  // as the caller gave it, for messages
    std::string target;          // the file itself, symbolic links followed
    bool exists = false;
    struct stat existing {};
    Descriptor opened;  // the existing file, open for writing
    std::string stagingDirectory;
    std::string staged;
    std::string probe;  // the file that reserves the space
    bool probeLeft = false;
    bool renamed = false;
};

}  // namespace core_io
