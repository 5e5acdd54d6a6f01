// Where files live on Linux: the read-only data root, the player data folder under XDG, the
// program's own file, and the one helper that turns design paths ("resources\x.xml") into
// native ones. User files are replaced atomically (temporary file, then rename).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Every '\' becomes '/'.
std::string ToNativePath(std::string_view path);

// $QUELLBAY_DATA_DIR when set and not empty; else <program folder>/../share/quellbay when that
// folder exists; else the program folder.
std::filesystem::path DataRoot();
// The same rule for a given program folder, when QUELLBAY_DATA_DIR is not set.
std::filesystem::path DataRootFrom(const std::filesystem::path& programFolder);

// $XDG_DATA_HOME/quellbay (XDG_DATA_HOME unset, empty or relative: ~/.local/share), created
// with its parents on every call; an empty path when it cannot be created.
std::filesystem::path PlayerDataFolder();

// Writes bytes to a temporary file beside target, flushes it to disk and renames it over
// target. A symbolic link is written through to the file it names, and a file that exists
// keeps its permission bits. On any failure the temporary file is removed, target is left as
// it was, and false is returned.
bool WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes);
// The same for a library that writes by file name: `write` fills the temporary file named to
// it and returns whether it succeeded; the file is then flushed and renamed over target.
bool WriteFileThroughTemporary(const std::filesystem::path& target,
                               const std::function<bool(const std::string& temporary)>& write);

// Moves a user file that does not read out of the way, to the first free one of path + ".bad",
// ".bad1", ".bad2", ... so that an earlier kept-aside file, maybe the only copy of older data,
// is never replaced. Returns the new name; empty with the reason in error when no name was free
// or the move failed (the file then stays where it was).
std::filesystem::path KeepFileAside(const std::filesystem::path& path, std::string& error);

// The program file's name from /proc/self/exe; "" when it cannot be read.
std::string GetExeFileName();
// The program's folder from /proc/self/exe, without a trailing '/'; "" when it cannot be read.
std::string GetExeDirectory();

// Creates one folder; false when it exists already or cannot be made.
bool CreateFolder(const std::string& path);
