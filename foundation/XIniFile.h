// Settings files of environments ("<<<name>>>"), sections ("[name]") and "key=value" lines,
// read and written by key. Every call reads the file afresh and a change rewrites it whole
// through a temporary file: no cache, but nothing half-written and nothing stale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The line rules both settings readers share. Names match without regard to ASCII case and
// only from column 0; comment lines begin with "//" or ";".
struct XIniLine {
    static bool IsComment(std::string_view line);
    // Any "<<<...>>>" line, which ends a section and an environment.
    static bool IsEnvironmentHeader(std::string_view line);
    // Any "[...]" line, which ends a section.
    static bool IsSectionHeader(std::string_view line);
    static bool IsEnvironment(std::string_view line, std::string_view name);
    static bool IsSection(std::string_view line, std::string_view name);
    // The value of a "key=value" line with trailing blanks and tabs removed; nothing when the
    // line is not that key's (a blank before "=" or a longer name does not match).
    static std::optional<std::string_view> KeyValue(std::string_view line, std::string_view key);
};

class XIniFile {
public:
    // An empty path makes every lookup return its default and every change fail.
    explicit XIniFile(std::string path);

    // The empty environment is the top of the file, before the first environment header.
    std::string GetString(std::string_view environment, std::string_view section,
                          std::string_view key, std::string_view defaultValue) const;
    // StringToInt of the value when the key is found (0 for a value that is no number).
    int GetInt(std::string_view environment, std::string_view section, std::string_view key,
               int defaultValue) const;
    // Replaces the key's line, or inserts the key (and its section and environment) where the
    // search for it ended; creates the file only when it does not exist. False when the path
    // is empty, any part holds a line break, or the file cannot be read or replaced; the file
    // is then left as it was.
    bool SetString(std::string_view environment, std::string_view section, std::string_view key,
                   std::string_view value);
    // Leaves the file empty.
    void Clear();

    const std::string& GetPath() const { return path_; }

private:
    // The whole new content through a temporary file; logs a failure.
    bool WriteReplacing(std::string_view bytes) const;

    std::string path_;
};
