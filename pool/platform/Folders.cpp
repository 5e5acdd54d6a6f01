/*
 * Resolves corvanta's data and user folders from environment variables and /proc/self/exe, finds
 * named files with user-folder copies taking precedence, and reads and writes whole files through
 * POSIX descriptors. FileDescriptor closes each descriptor on every return path; the write path
 * hands it over through release before closing, so the close result can be checked and the
 * descriptor is not closed twice. Filesystem queries use the error_code overloads, and failures
 * come back as empty paths, nullopt or false.
 */
#include "Folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace platform {
namespace {

std::filesystem::path ProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the working directory is used instead; if that fails too, the
    // error_code overload returns an empty path.
    if (ec)
        return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::string EnvOrEmpty(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Closes a POSIX descriptor when the scope ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor back and stores -1, so the destructor no longer closes it.
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

} // namespace

std::string ToSlashes(std::string_view name)
{
    std::string result(name);
    for (char& c : result) {
        if (c == '\\')
            c = '/';
    }
    return result;
}

std::filesystem::path DataRoot()
{
    const std::string fromEnv = EnvOrEmpty("CORVANTA_DATA_DIR");
    if (!fromEnv.empty())
        return fromEnv;
    const std::filesystem::path program = ProgramFolder();
    // The '..' stays in the joined path and is folded away by lexically_normal only when this
    // folder is returned.
    const std::filesystem::path installed = program / ".." / "share" / "corvanta";
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec))
        return installed.lexically_normal();
    return program;
}

std::filesystem::path UserFolder()
{
    std::string base = EnvOrEmpty("XDG_DATA_HOME");
    if (base.empty() || base.front() != '/') {
        // The XDG rules ignore relative values.
        const std::string home = EnvOrEmpty("HOME");
        // An empty HOME falls back to '.', so the user folder then lies relative to the working
        // directory.
        base = (std::filesystem::path(home.empty() ? "." : home) / ".local" / "share").string();
    }
    return std::filesystem::path(base) / "corvanta";
}

std::filesystem::path EnsureUserFolder()
{
    const std::filesystem::path folder = UserFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Errors from create_directories are ignored; this check decides, so an already existing
    // folder also succeeds.
    if (!std::filesystem::is_directory(folder, ec))
        return {};
    return folder;
}

std::optional<std::filesystem::path> FindDataFile(std::string_view name)
{
    const std::string relative = ToSlashes(name);
    if (relative.empty())
        return std::nullopt;
    std::error_code ec;
    // A name that starts with a slash after conversion, such as "\tmp\x" becoming "/tmp/x", is
    // taken as an absolute path and not searched in either folder.
    if (!relative.empty() && relative.front() == '/') {
        if (std::filesystem::is_regular_file(relative, ec))
            return std::filesystem::path(relative);
        return std::nullopt;
    }
    // The user folder is tried before the data root, and both are recomputed on every call.
    for (const std::filesystem::path& folder : {UserFolder(), DataRoot()}) {
        const std::filesystem::path candidate = folder / relative;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                       std::size_t maxBytes)
{
    // O_CLOEXEC keeps the descriptor from leaking into child processes.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return std::nullopt;
    struct stat info {};
    // Checking through fstat on the opened descriptor means the type and size belong to the file
    // actually being read, not to whatever the path names later.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // the file shrank while we read it
        done += static_cast<std::size_t>(got);
    }
    // A file that shrank is trimmed to the bytes actually read; one that grew is read only up to
    // its size at fstat.
    bytes.resize(done);
    return bytes;
}

bool WriteFileAtomically(const std::filesystem::path& path, const void* bytes, std::size_t size,
                         std::string* errorText, unsigned permissions)
{
    auto fail = [&](const std::string& what) {
        if (errorText != nullptr)
            *errorText = what + ": " + std::strerror(errno);
        return false;
    };
    // mkstemp replaces the six X's in place, so pattern must be a writable string; creating it
    // beside the target keeps the later rename within one filesystem.
    std::string pattern = path.string() + ".tmp-XXXXXX";
    FileDescriptor fd(::mkstemp(pattern.data()));
    if (fd.get() < 0)
        return fail("cannot create " + pattern);
    const auto* cursor = static_cast<const std::uint8_t*>(bytes);
    std::size_t left = size;
    while (left > 0) {
        const ssize_t wrote = ::write(fd.get(), cursor, left);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // fail reads errno first, so the unlink after it cannot change the reported error.
            const bool result = fail("cannot write " + pattern);
            ::unlink(pattern.c_str());
            return result;
        }
        cursor += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
    ::fchmod(fd.get(), static_cast<mode_t>(permissions & 07777));
    // fsync puts the data on disk before the rename can expose it; release gives close the
    // descriptor so its result is checked and the destructor does not close it again.
    if (::fsync(fd.get()) != 0 || ::close(fd.release()) != 0) {
        const bool result = fail("cannot write " + pattern);
        ::unlink(pattern.c_str());
        return result;
    }
    // rename swaps the new file in as one step; on failure the temporary is removed and the old
    // file stays.
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        const bool result = fail("cannot replace " + path.string());
        ::unlink(pattern.c_str());
        return result;
    }
    return true;
}

std::filesystem::path UserFilePath(std::string_view name)
{
    const std::filesystem::path folder = EnsureUserFolder();
    // If the folder cannot be created the path under UserFolder is still returned, so the caller's
    // own write reports the failure.
    return (folder.empty() ? UserFolder() : folder) / ToSlashes(name);
}

} // namespace platform
