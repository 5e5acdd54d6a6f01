// The INI-style document: section headers in square brackets and key=value lines, held wholly
// in memory and edited in place; only Save writes it back (to the user folder, through a
// temporary file). Lookups compare exactly and a key search runs on past the end of its own
// section, which callers of the settings document rely on. Written lines always end in CR LF;
// LF-only files are read as if each LF were CR LF.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
public:
    // GetInt's answer for a section or key that is not there.
    static constexpr int MissingInt = -99999999;
    // Keys are read for comparison up to this many bytes; longer names are refused by the setters.
    static constexpr std::size_t MaxNameLength = 255;
    // Anything larger is not a settings document; it is left alone and the document starts empty.
    // A file that exists but could not be read is never saved over: its content would be lost.
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;

    IniFile() = default;
    explicit IniFile(const std::string& path);

    // Reads the named file (user folder first, then the data root; an absolute path as it is).
    // A missing file gives an empty document.
    void Open(const std::string& path);
    // The same from bytes already in memory; path is kept for messages and Save.
    void OpenBytes(const std::string& path, std::string_view bytes);
    void Close();

    // Writes the bytes to path (empty: the path the document was read from); a relative path
    // lands in the user folder. On failure shows "Can't save <path> " and returns false, and
    // the file on disc keeps its old content. Saving to the path of a file that could not be
    // read fails the same way.
    bool Save(const std::string& path = {});
    // Permission bits of the file Save writes (0644 unless set; 0600 for a document that
    // holds a password).
    void SetFileMode(unsigned mode) { fileMode_ = mode; }

    // The value, or "" after the not-found message.
    std::string GetString(std::string_view section, std::string_view key);
    // The leading decimal number of the value (as atoi, clamped to int), or MissingInt after the
    // not-found message.
    int GetInt(std::string_view section, std::string_view key);

    // Adds or changes the entry in memory. The value is cut at the first byte a lookup would stop
    // at (tab, CR, LF, ";" or "]"), so it reads back as written and cannot inject lines. Returns
    // false, changing nothing, for a section or key that could never be found again.
    bool SetString(std::string_view section, std::string_view key, std::string_view value);
    bool SetInt(std::string_view section, std::string_view key, int value);

    // The index after the header's "[", or -1.
    int FindSection(std::string_view name) const;
    // From a section position: the index after the "=" of the first entry with this key, in
    // this section or any later one, or -1.
    int FindKey(int start, std::string_view key) const;

    const std::string& Path() const { return path_; }
    const std::string& Bytes() const { return data_; }

private:
    void IndexSections();
    std::filesystem::path Destination(const std::string& path) const;
    std::string ReadValueAt(std::size_t position) const;
    std::size_t ValueEnd(std::size_t position) const;
    std::string ReadSectionNameAt(std::size_t position) const;

    std::string path_;
    bool unreadable_ = false;           // path_ names a file whose bytes could not be read
    unsigned fileMode_ = 0644;          // permission bits Save gives the file
    std::string data_;                  // the document's bytes
    std::vector<std::size_t> sections_; // index after each header's "[", in document order
};
