// Where corvanta's files live on Linux: a read-only data root beside the program and a user
// folder under XDG_DATA_HOME that receives everything the game writes. Names from data and code
// may use backslashes; every path passes ToSlashes at this boundary. Reads look in the user
// folder first so a player's copy overrides the bundled one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// "a\b\c" -> "a/b/c".
std::string ToSlashes(std::string_view name);

// $CORVANTA_DATA_DIR, else <program folder>/../share/corvanta when it exists, else the program
// folder (found through /proc/self/exe).
std::filesystem::path DataRoot();

// $XDG_DATA_HOME/corvanta (default ~/.local/share/corvanta). Not created here.
std::filesystem::path UserFolder();

// UserFolder(), created on demand; empty when it cannot be created.
std::filesystem::path EnsureUserFolder();

// The first of <user folder>/name and <data root>/name that is a regular file.
std::optional<std::filesystem::path> FindDataFile(std::string_view name);

// Reads at most maxBytes of a file; nullopt when it cannot be opened, is not a regular file or is
// larger than maxBytes (so a huge or endless file is never trusted as a buffer size).
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                       std::size_t maxBytes);

// Writes bytes to <path>.tmp-XXXXXX in the same folder and renames it over path, so a failed
// write leaves the old file intact. The file gets the given permission bits (0600 for files
// holding a password: the temporary file never has wider ones). Returns false (with errorText
// filled) on failure.
bool WriteFileAtomically(const std::filesystem::path& path, const void* bytes, std::size_t size,
                         std::string* errorText = nullptr, unsigned permissions = 0644);

// The user-folder path a name is written to (the folder is created on demand).
std::filesystem::path UserFilePath(std::string_view name);

} // namespace platform
