/*
 * Implements the path helpers on Linux with POSIX calls and std::filesystem. The program's
 * location comes from /proc/self/exe and the data folders from environment variables. The two
 * replacing writes share one path: they resolve symbolic links to the final file, create a unique
 * temporary beside it with O_EXCL, and copy the old permission bits. They then write and fsync the
 * temporary, rename it over the target, and fsync the folder so that the rename itself reaches the
 * disk.
 */
#include "XPaths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ProgramPath()
{
    std::error_code ec;
    // On error the result is "", so the program name and folder both come back empty.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

const char* NonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to the empty string is treated as unset.
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may take fewer bytes than asked, so the rest is written in a loop; an interrupted
        // call is retried, and any other error fails.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Opens a fresh temporary file beside target; -1 when none can be made.
int OpenTemporaryBeside(const fs::path& target, fs::path& temporary)
{
    // The process id keeps processes apart and the atomic counter keeps calls within one process
    // apart, giving names such as "save.xml.tmp1234-0".
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = target;
        temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL makes the open fail rather than reuse an existing file; only a name clash tries
        // the next number, and any other error returns -1 at once.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The file a write to target lands in: a symbolic link is followed to the file it names (a
// relative link from the link's folder), so that the link stays a link. Empty for a chain of
// links longer than the kernel itself follows, such as a loop.
fs::path FinalTarget(const fs::path& target)
{
    constexpr int kMaxLinks = 40;
    fs::path path = target;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        std::error_code ec;
        // symlink_status does not follow the link; a path that is not a link, including one that
        // does not exist yet, is the file to write.
        if (!fs::is_symlink(fs::symlink_status(path, ec))) {
            return path;
        }
        const fs::path link = fs::read_symlink(path, ec);
        if (ec) {
            return {};
        }
        // A relative link is read from the link's folder: /home/a/save.xml pointing to
        // "real/save.xml" gives /home/a/real/save.xml.
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return {};
}

// Gives the temporary file the permission bits of the file it replaces, so that a private
// file stays private; a new file keeps the bits it was made with.
bool KeepMode(const fs::path& target, const fs::path& temporary)
{
    struct stat old {};
    // No old file: the temporary keeps the 0666 it was created with, less the umask.
    if (::stat(target.c_str(), &old) != 0) {
        return true;
    }
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type bits.
    return ::chmod(temporary.c_str(), old.st_mode & 07777) == 0;
}

void SyncFolder(const fs::path& folder)
{
    // An empty parent, from a bare file name, means the current folder; a failed open or fsync is
    // ignored.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::string ToNativePath(std::string_view path)
{
    std::string native(path);
    // Only separators change; design paths use '\' and Linux uses '/'.
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

fs::path DataRoot()
{
    if (const char* dir = NonEmptyEnv("QUELLBAY_DATA_DIR")) {
        // The value is used as given, without checking that the folder exists.
        return fs::path(ToNativePath(dir));
    }
    return DataRootFrom(GetExeDirectory());
}

fs::path DataRootFrom(const fs::path& program)
{
    // For /opt/q/bin this tests /opt/q/bin/../share/quellbay and returns the normalised
    // /opt/q/share/quellbay; an empty program folder is skipped because the path would then be
    // relative to the working folder.
    const fs::path shared = program / ".." / "share" / "quellbay";
    std::error_code ec;
    if (!program.empty() && fs::is_directory(shared, ec)) {
        return shared.lexically_normal();
    }
    return program;
}

fs::path PlayerDataFolder()
{
    fs::path base;
    const char* xdg = NonEmptyEnv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, falling back to HOME.
    if (xdg != nullptr && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = NonEmptyEnv("HOME")) {
        base = fs::path(home) / ".local" / "share";
    } else {
        return {};
    }
    const fs::path folder = base / "quellbay";
    std::error_code ec;
    // create_directories leaves an existing folder alone; the is_directory test catches a file of
    // the same name.
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        return {};
    }
    return folder;
}

bool WriteFileReplacing(const fs::path& target, std::string_view bytes)
{
    // When the link chain cannot be resolved, this fails before any file is created.
    const fs::path native = FinalTarget(ToNativePath(target.string()));
    if (native.empty()) {
        return false;
    }
    fs::path temporary;
    const int fd = OpenTemporaryBeside(native, temporary);
    if (fd < 0) {
        return false;
    }
    // The calls short-circuit, so a failed chmod writes nothing; fsync comes before rename so that
    // the target name never points at unflushed data.
    const bool written = KeepMode(native, temporary) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // The close result is checked as well; until the rename succeeds the target is untouched, so
    // removing the temporary restores the state before the call.
    if (!written || !closed || ::rename(temporary.c_str(), native.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Once the rename has succeeded, the write counts as done even if the folder sync fails.
    SyncFolder(native.parent_path());
    return true;
}

bool WriteFileThroughTemporary(const fs::path& target,
                               const std::function<bool(const std::string& temporary)>& write)
{
    const fs::path native = FinalTarget(ToNativePath(target.string()));
    if (native.empty()) {
        return false;
    }
    fs::path temporary;
    const int created = OpenTemporaryBeside(native, temporary);
    if (created < 0) {
        return false;
    }
    ::close(created);
    // The mode is copied only when the callback reports success.
    bool written = write(temporary.string()) && KeepMode(native, temporary);
    if (written) {
        // The file is reopened because the callback wrote through its own descriptor; the fsync
        // and the close must both succeed.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CLOEXEC);
        written = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) {
            written = ::close(fd) == 0 && written;
        }
    }
    if (!written || ::rename(temporary.c_str(), native.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(native.parent_path());
    return true;
}

fs::path KeepFileAside(const fs::path& path, std::string& error)
{
    // Names tried in turn: path.bad, path.bad1 and so on up to path.bad999.
    constexpr int kMaxKeptAside = 1000;
    for (int number = 0; number < kMaxKeptAside; ++number) {
        fs::path aside = path;
        aside += number == 0 ? ".bad" : ".bad" + std::to_string(number);
        std::error_code ec;
        // symlink_status counts a dangling link as a taken name.
        if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) {
            continue;
        }
        // A hard link fails rather than replace a file made in the meantime; where the file
        // system has none, the name was free a moment ago and a rename does.
        fs::create_hard_link(path, aside, ec);
        // With the link made, removing the original name leaves the data under the aside name
        // only.
        if (!ec) {
            fs::remove(path, ec);
        } else if (ec == std::errc::file_exists) {
            continue;
        } else {
            // The hard-link error is cleared so that only the rename's outcome decides.
            ec.clear();
            fs::rename(path, aside, ec);
        }
        if (ec) {
            error = ec.message();
            return {};
        }
        return aside;
    }
    error = "no free name beside it";
    return {};
}

std::string GetExeFileName()
{
    const std::string path = ProgramPath();
    const std::size_t slash = path.rfind('/');
    // "/opt/q/bin/game" gives "game"; an empty path has no '/' and gives "".
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

std::string GetExeDirectory()
{
    const std::string path = ProgramPath();
    const std::size_t slash = path.rfind('/');
    // "/opt/q/bin/game" gives "/opt/q/bin"; a program in / gives "".
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool CreateFolder(const std::string& path)
{
    // Created with 0777 less the umask; missing parents are not created.
    return ::mkdir(ToNativePath(path).c_str(), 0777) == 0;
}
