/*
 * Lines other than comments are loaded into memory once in the constructor. Every Find then walks
 * them from the top to the environment, then to the section, then to the key. GetString, GetInt
 * and GetHex each run one Find and convert the result, falling back to the default.
 */
#include "XIniReader.h"

#include "XFile.h"
#include "XIniFile.h"
#include "XString.h"

XIniReader::XIniReader(const std::string& path)
{
    XFile file;
    if (!file.Open(path, XFile::kModeRead)) {
        return;
    }
    // The reader counts as open even when the file holds no lines.
    opened_ = true;
    std::string line;
    // The loop ends once ReadSingleLine reports the end of the file.
    while (file.ReadSingleLine(line)) {
        if (!XIniLine::IsComment(line)) {
            lines_.push_back(line);
        }
    }
}

std::optional<std::string_view>
XIniReader::Find(std::string_view environment, std::string_view section, std::string_view key) const
{
    std::size_t cursor = 0;
    if (!environment.empty()) {
        while (cursor < lines_.size() && !XIniLine::IsEnvironment(lines_[cursor], environment)) {
            ++cursor;
        }
        // The post-increment steps past the environment header that was found; running off the end
        // means the environment is missing.
        if (cursor++ >= lines_.size()) {
            return std::nullopt;
        }
    }
    while (cursor < lines_.size() && !XIniLine::IsSection(lines_[cursor], section)) {
        // A section is searched for only inside its own environment.
        if (XIniLine::IsEnvironmentHeader(lines_[cursor])) {
            return std::nullopt;
        }
        ++cursor;
    }
    if (cursor >= lines_.size()) {
        return std::nullopt;
    }
    for (++cursor; cursor < lines_.size(); ++cursor) {
        const std::string_view line = lines_[cursor];
        if (const auto value = XIniLine::KeyValue(line, key)) {
            // The view points into lines_, so it stays valid only as long as this reader lives.
            return value;
        }
        if (XIniLine::IsSectionHeader(line) || XIniLine::IsEnvironmentHeader(line)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string XIniReader::GetString(std::string_view environment, std::string_view section,
                                  std::string_view key, std::string_view defaultValue) const
{
    const auto value = Find(environment, section, key);
    return std::string(value ? *value : defaultValue);
}

int XIniReader::GetInt(std::string_view environment, std::string_view section, std::string_view key,
                       int defaultValue) const
{
    const auto value = Find(environment, section, key);
    return value ? StringToInt(*value) : defaultValue;
}

unsigned XIniReader::GetHex(std::string_view environment, std::string_view section,
                            std::string_view key, unsigned defaultValue) const
{
    const auto value = Find(environment, section, key);
    return value ? HexStringToInt(*value) : defaultValue;
}
