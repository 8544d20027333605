#include "io_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace core_io {

namespace {

const char hdf5Signature[] = "\211HDF\r\n\032\n";
const size_t hdf5SignatureSize = sizeof(hdf5Signature) - 1;
// As many symbolic links as the system follows in one path.
const int maximumLinksFollowed = 40;

std::runtime_error cannotOpen(const std::string& filename, const char* purpose, int error)
{
    return std::runtime_error("cannot open " + quoted(filename) + " for " + purpose + ": " + std::strerror(error));
}

std::string kindOfFile(mode_t mode)
{
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a special file";
}

// Directories get the system's own words, as an open() of them would.
void refuseIfNotRegular(const std::string& filename, const char* purpose, mode_t mode)
{
    if (S_ISDIR(mode)) {
        throw cannotOpen(filename, purpose, EISDIR);
    }
    if (!S_ISREG(mode)) {
        throw std::runtime_error("cannot open " + quoted(filename) + " for " + purpose + ": " + kindOfFile(mode)
                                 + ", not a regular file");
    }
}

std::string directoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string readLink(const std::string& path, const std::string& filename)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            throw cannotOpen(filename, "writing", errno);
        }
        if (static_cast<size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The path of the file that `filename` names once the symbolic links of its last part are
// followed, as open() would follow them; the file need not exist.
std::string followLinks(const std::string& filename)
{
    std::string path = filename;
    for (int followed = 0;; ++followed) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) {
                return path;
            }
            throw cannotOpen(filename, "writing", errno);
        }
        if (!S_ISLNK(status.st_mode)) {
            return path;
        }
        if (followed == maximumLinksFollowed) {
            throw cannotOpen(filename, "writing", ELOOP);
        }
        const std::string linked = readLink(path, filename);
        path = !linked.empty() && linked.front() == '/' ? linked : directoryOf(path) + linked;
    }
}

// Calls `call` again for as long as a signal interrupts it before it does anything.
template <class Call>
auto unlessInterrupted(Call call) -> decltype(call())
{
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR) {
            return result;
        }
    }
}

// Copies the whole of `source` to the start of `destination`; 0, or the errno of the failure.
// `written` tells whether any write into `destination` was tried.
int copyContent(int source, int destination, off_t& copied, bool& written)
{
    std::vector<char> buffer(1 << 16);
    copied = 0;
    written = false;
    for (;;) {
        const ssize_t length = unlessInterrupted([&] { return ::read(source, buffer.data(), buffer.size()); });
        if (length < 0) {
            return errno;
        }
        if (length == 0) {
            return 0;
        }
        written = true;
        for (ssize_t done = 0; done < length;) {
            const ssize_t count = unlessInterrupted([&] {
                return ::pwrite(destination, buffer.data() + done, static_cast<size_t>(length - done), copied + done);
            });
            if (count < 0) {
                return errno;
            }
            done += count;
        }
        copied += length;
    }
}

}  // namespace

Descriptor::~Descriptor() { reset(-1); }

void Descriptor::reset(int replacement)
{
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    descriptor = replacement;
}

namespace {

// The length of the UTF-8 sequence that begins at `at`, or 0 where none does: what Python's
// strict decoder takes (no overlong forms, no surrogates, nothing past U+10FFFF).
size_t utf8SequenceAt(const std::string& text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : low;
        high = lead == 0xed ? 0x9f : high;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : low;
        high = lead == 0xf4 ? 0x8f : high;
    } else {
        return 0;
    }
    if (text.size() - at < length) {
        return 0;
    }
    for (size_t next = 1; next < length; ++next) {
        const auto byte = static_cast<unsigned char>(text[at + next]);
        if (byte < (next == 1 ? low : 0x80) || byte > (next == 1 ? high : 0xbf)) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string quoted(const std::string& text)
{
    std::string result = "'";
    for (size_t at = 0; at < text.size();) {
        const char byte = text[at];
        const auto code = static_cast<unsigned char>(byte);
        const size_t sequence = utf8SequenceAt(text, at);
        if (code >= 0x80 && sequence > 0) {
            result.append(text, at, sequence);
            at += sequence;
            continue;
        }
        if (code >= 0x20 && code < 0x7f) {
            result += byte;
        } else if (byte == '\0') {
            result += "\\0";
        } else if (byte == '\t') {
            result += "\\t";
        } else if (byte == '\n') {
            result += "\\n";
        } else if (byte == '\r') {
            result += "\\r";
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", code);
            result += escape;
        }
        ++at;
    }
    return result + "'";
}

void refuseUnfitFileName(const std::string& filename, const char* verb)
{
    // An empty name would otherwise be refused as a directory, which it is not.
    if (filename.empty()) {
        throw std::invalid_argument(std::string("cannot ") + verb + " '': the file name is empty");
    }
    if (filename.find('\0') != std::string::npos) {
        throw std::invalid_argument(std::string("cannot ") + verb + " " + quoted(filename)
                                    + ": the file name holds a NUL byte, which the system would cut it at");
    }
}

void checkReadable(const std::string& filename)
{
    // Asked before opening: opening a FIFO blocks, and opening a device may act on it.
    struct stat status {};
    if (::stat(filename.c_str(), &status) != 0) {
        throw cannotOpen(filename, "reading", errno);
    }
    refuseIfNotRegular(filename, "reading", status.st_mode);
    const Descriptor file(unlessInterrupted([&] { return ::open(filename.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
    if (file.get() < 0) {
        throw cannotOpen(filename, "reading", errno);
    }
    if (::fstat(file.get(), &status) != 0) {
        throw cannotOpen(filename, "reading", errno);
    }
    refuseIfNotRegular(filename, "reading", status.st_mode);
    // The size that the system reports is 0 for files such as those of /proc: the first
    // bytes say whether there is anything to read.
    char signature[hdf5SignatureSize] = {};
    size_t count = 0;
    while (count < sizeof signature) {
        const ssize_t length = unlessInterrupted([&] { return ::read(file.get(), signature + count, sizeof signature - count); });
        if (length < 0) {
            throw std::runtime_error("cannot read " + quoted(filename) + ": " + std::strerror(errno));
        }
        if (length == 0) {
            break;
        }
        count += static_cast<size_t>(length);
    }
    if (count == 0) {
        throw std::runtime_error("cannot read " + quoted(filename) + ": the file is empty");
    }
    if (count < sizeof signature || std::memcmp(signature, hdf5Signature, sizeof signature) != 0) {
        throw std::runtime_error("cannot read " + quoted(filename) + ": not an HDF5 file");
    }
}

FileReplacement::FileReplacement(const std::string& filename) : filename(filename), target(followLinks(filename))
{
    if (target.empty() || target.back() == '/') {
        throw cannotOpen(filename, "writing", EISDIR);
    }
    if (::lstat(target.c_str(), &existing) == 0) {
        exists = true;
        // Asked before opening, so that a FIFO or a device is never opened for writing.
        refuseIfNotRegular(filename, "writing", existing.st_mode);
        // Opened without truncating: this only asks whether the file may be written.
        opened.reset(unlessInterrupted(
            [&] { return ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC); }));
        if (opened.get() < 0) {
            throw cannotOpen(filename, "writing", errno);
        }
        struct stat status {};
        if (::fstat(opened.get(), &status) != 0) {
            throw cannotOpen(filename, "writing", errno);
        }
        if (status.st_dev != existing.st_dev || status.st_ino != existing.st_ino) {
            throw std::runtime_error("cannot write " + quoted(filename) + ": the file was replaced while it was opened");
        }
    } else if (errno != ENOENT) {
        throw cannotOpen(filename, "writing", errno);
    }
    // A directory of our own, so that nobody can put a link where cgio creates the file.
    std::string pattern = directoryOf(target) + ".cgns-write-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        const int error = errno;
        if (!exists) {
            throw cannotOpen(filename, "writing", error);
        }
        const std::string directory = directoryOf(target);
        throw std::runtime_error("cannot write " + quoted(filename) + ": no new file can be made in "
                                 + quoted(directory.empty() ? "." : directory) + " to replace it: " + std::strerror(error));
    }
    stagingDirectory = pattern;
    staged = stagingDirectory + "/new.cgns";
    probe = stagingDirectory + "/space";
}

FileReplacement::~FileReplacement()
{
    // What the system refuses to remove stays.
    if (probeLeft) {
        ::unlink(probe.c_str());
    }
    if (!renamed) {
        ::unlink(staged.c_str());
    }
    ::rmdir(stagingDirectory.c_str());
}

void FileReplacement::reserve(unsigned long long bytes)
{
    const Descriptor file(
        unlessInterrupted([&] { return ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); }));
    if (file.get() < 0) {
        fail("", errno);
    }
    const off_t size = bytes > static_cast<unsigned long long>(std::numeric_limits<off_t>::max())
                           ? std::numeric_limits<off_t>::max()
                           : static_cast<off_t>(bytes);
    const int error = unlessInterrupted([&] { return ::fallocate(file.get(), 0, 0, size); }) == 0 ? 0 : errno;
    // Space that stays reserved would make cgio's write fail, which HDF5 does not recover from.
    probeLeft = ::unlink(probe.c_str()) != 0;
    const int removalError = errno;
    // Where the file system cannot reserve space, nothing is known before writing.
    if (error != 0 && error != EOPNOTSUPP && error != ENOSYS) {
        fail("cannot reserve " + std::to_string(bytes) + " bytes for the new file: ", error);
    }
    if (probeLeft) {
        fail("cannot give back the space reserved for the new file: ", removalError);
    }
}

void FileReplacement::fail(const std::string& cause, int error) const
{
    throw std::runtime_error("cannot write " + quoted(filename) + ": " + cause + std::strerror(error));
}

void FileReplacement::commit()
{
    // Written through to the disk first: a full disk may only show here, and the old file
    // must not be replaced by one that is not there.
    {
        const Descriptor file(unlessInterrupted([&] { return ::open(staged.c_str(), O_RDONLY | O_CLOEXEC); }));
        if (file.get() < 0 || ::fsync(file.get()) != 0) {
            fail("", errno);
        }
    }
    if (exists && existing.st_nlink > 1) {
        copyIntoPlace();
    } else {
        renameIntoPlace();
    }
}

void FileReplacement::renameIntoPlace()
{
    if (exists) {
        // Only root may give the file back to its owner; anybody else becomes its owner, as
        // with any program that replaces files. The owner first: a change of owner may clear
        // mode bits.
        if (::geteuid() == 0) {
            [[maybe_unused]] const int ignored = ::chown(staged.c_str(), existing.st_uid, existing.st_gid);
        }
        if (::chmod(staged.c_str(), existing.st_mode & 07777) != 0) {
            fail("", errno);
        }
    }
    if (::rename(staged.c_str(), target.c_str()) != 0) {
        fail("", errno);
    }
    renamed = true;
    // The new file is in place: a failure to make the rename durable is the system's.
    const std::string directory = directoryOf(target);
    const Descriptor parent(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.get() >= 0) {
        ::fsync(parent.get());
    }
}

// Every hard link of the old file must see the new content: it is copied into the old file.
// The space is reserved first, so that a full disk refuses the copy before it begins.
void FileReplacement::copyIntoPlace()
{
    const Descriptor source(unlessInterrupted([&] { return ::open(staged.c_str(), O_RDONLY | O_CLOEXEC); }));
    struct stat status {};
    if (source.get() < 0 || ::fstat(source.get(), &status) != 0) {
        fail("", errno);
    }
    if (unlessInterrupted([&] { return ::fallocate(opened.get(), FALLOC_FL_KEEP_SIZE, 0, status.st_size); }) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS) {
        fail("", errno);
    }
    off_t copied = 0;
    bool written = false;
    int error = copyContent(source.get(), opened.get(), copied, written);
    if (error != 0 && !written) {
        fail("", error);
    }
    const std::string inPlace = "the file, which has " + std::to_string(existing.st_nlink) + " hard links, ";
    // The old content may be longer than the new one: its bytes past the new end go.
    if (error == 0 && unlessInterrupted([&] { return ::ftruncate(opened.get(), copied); }) != 0) {
        error = errno;
    }
    if (error != 0) {
        fail(inPlace + "was being written in place and is left incomplete: ", error);
    }
    if (::fsync(opened.get()) != 0) {
        fail(inPlace + "holds the new content, but the system cannot put it on the disk: ", errno);
    }
}

}  // namespace core_io
