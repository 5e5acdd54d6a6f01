/*
 * Lists a folder once, at construction. The pattern is split into a search folder and a name
 * pattern, and each entry whose name passes the case-insensitive wildcard matcher is sorted into
 * files or folders by mode. Both lists are then sorted, and NextFile walks the file list with a
 * cursor.
 */
#include "XDirectoryList.h"

#include "XPaths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    // Greedy matching with one back-track point: the last '*' seen.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t starName = 0;
    // Each step consumes one name character or backtracks to the last star. Pattern "a*c" on
    // "abbc": the star is noted at name index 1; 'c' fails on each 'b', so the star absorbs one
    // more character each time until 'c' meets 'c'.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starName = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Once the name is used up, only trailing stars may remain, so "abc*" matches "abc" but "abc?"
    // does not.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

XDirectoryList::XDirectoryList(const std::string& folder, const std::string& pattern, int mode)
    : folder_(folder), mode_(mode)
{
    if (!folder_.empty() && folder_.back() != '/' && folder_.back() != '\\') {
        folder_ += '/';
    }
    // The pattern may name a sub-folder ("maps\*.lvl"): search there for its last part, and
    // hand names out behind that sub-folder.
    const std::string combined = folder_ + (pattern.empty() ? "*" : pattern);
    // folder_ keeps the separators as given, up to the last '/' or '\'; folder "data" with pattern
    // "maps\*.lvl" makes it "data/maps\".
    folder_ = combined.substr(0, combined.find_last_of("/\\") + 1);
    const std::string search = ToNativePath(combined);
    const std::size_t slash = search.rfind('/');
    // With no '/' in the native path, the search runs in the current directory.
    const std::string searchFolder = slash == std::string::npos ? "." : search.substr(0, slash + 1);
    const std::string namePattern = slash == std::string::npos ? search : search.substr(slash + 1);

    std::error_code ec;
    fs::directory_iterator entries(searchFolder, ec);
    if (ec) {
        return;
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!WildcardMatch(namePattern, name)) {
            continue;
        }
        std::error_code typeError;
        // An entry whose type cannot be read counts as a file.
        if (entry.is_directory(typeError)) {
            if (mode_ != kModeFilesOnly) {
                folderNames_.push_back(name);
            }
        } else if (mode_ != kModeFoldersOnly) {
            fileNames_.push_back(name);
        }
    }
    // std::string ordering is byte order, so upper-case names sort before lower-case ones.
    std::sort(fileNames_.begin(), fileNames_.end());
    std::sort(folderNames_.begin(), folderNames_.end());
}

std::string XDirectoryList::NextFile(bool withFolder)
{
    if (fileCursor_ >= fileNames_.size()) {
        return {};
    }
    const std::string& name = fileNames_[fileCursor_++];
    return withFolder ? folder_ + name : name;
}
