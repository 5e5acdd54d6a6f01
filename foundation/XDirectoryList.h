// The file names in a folder that match a wildcard pattern, handed out one at a time.
// The whole folder is read at construction and sorted by name, so the order does not depend on
// the file system; matching is our own '*' and '?' matcher, case-insensitive for ASCII letters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whether name matches pattern ('*' any run, '?' any one character), ignoring ASCII case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

class XDirectoryList {
public:
    static constexpr int kModeFilesAndFolders = 1; // files handed out, folders noted apart
    static constexpr int kModeFilesOnly = 2;       // files handed out, folders dropped
    static constexpr int kModeFoldersOnly = 3;     // no files handed out, folders noted

    // folder: '\' or '/' separated; pattern: may be empty (= "*") and may hold a sub-folder.
    // A missing folder gives an empty listing.
    XDirectoryList(const std::string& folder, const std::string& pattern, int mode);

    // The next file name, after the folder (as given, with a separator, plus any sub-folder
    // the pattern names) when withFolder is true; "" when none is left. "." and ".." are never
    // handed out.
    std::string NextFile(bool withFolder);

    // Folders seen in modes 1 and 3, sorted by name.
    const std::vector<std::string>& GetFolderNames() const { return folderNames_; }

private:
    std::vector<std::string> fileNames_;
    std::vector<std::string> folderNames_;
    std::size_t fileCursor_ = 0;
    std::string folder_; // ends with a separator
    int mode_ = kModeFilesAndFolders;
};
