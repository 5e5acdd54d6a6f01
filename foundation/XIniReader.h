// A read-only settings file held in memory: all lines but comments are read once, then every
// lookup walks them from the top. Cheap for the hundreds of lookups of one font description;
// the file is not watched, so later changes to it are not seen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class XIniReader {
public:
    // Reads the file (backslashes allowed); a file that does not open leaves no lines.
    explicit XIniReader(const std::string& path);

    bool IsOpen() const { return opened_; }

    // The same rules and results as XIniFile; the default when anything is missing.
    std::string GetString(std::string_view environment, std::string_view section,
                          std::string_view key, std::string_view defaultValue) const;
    int GetInt(std::string_view environment, std::string_view section, std::string_view key,
               int defaultValue) const;
    // HexStringToInt of the value ("ff00ff" gives 16711935).
    unsigned GetHex(std::string_view environment, std::string_view section, std::string_view key,
                    unsigned defaultValue) const;
    // The value as written (trailing blanks cut); nullopt when the key or its section is
    // missing. For callers that check the form of a value before they take it.
    std::optional<std::string_view> GetRaw(std::string_view environment, std::string_view section,
                                           std::string_view key) const
    {
        return Find(environment, section, key);
    }

private:
    std::optional<std::string_view> Find(std::string_view environment, std::string_view section,
                                         std::string_view key) const;

    bool opened_ = false;
    std::vector<std::string> lines_; // the file's lines without comment lines
};
