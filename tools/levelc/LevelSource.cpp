// Reading the level source text: sections, "key = value" settings and legend lines.
#include "LevelSource.h"

#include <set>
#include <sstream>

namespace levelc {
namespace {

// Strips spaces, tabs and carriage returns from both ends; text made only of those becomes empty.
std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Splits on any whitespace and drops empty pieces.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Every key the [level] section accepts; any other key is refused by name.
const std::set<std::string> kSettings = {
    "friendlyname",  "music",        "hub",   "tilesize",    "regionsize",        "timelimit",
    "completionkey", "borderobject", "floor", "messagefont", "ignorepudifficulty"};

bool Fail(int line, const std::string& message, std::string& error)
{
    error = "line " + std::to_string(line) + ": " + message;
    return false;
}

// Reads one trimmed legend line: "# = wall.obj floor=stone.obj exit=level2" gives symbol '#',
// object wall.obj, floor stone.obj and exit level2. Fewer than 3 characters cannot hold a symbol,
// an = and an object.
bool ParseLegend(const std::string& text, int line, LevelSource& out, std::string& error)
{
    // The symbol is the first character, so "=" and "#" can be legend characters too.
    if (text.size() < 3)
        return Fail(line, "legend line needs \"X = object\"", error);
    const char symbol = text[0];
    const std::string rest = Trim(std::string_view(text).substr(1));
    if (rest.empty() || rest[0] != '=')
        return Fail(line, "legend line needs \"X = object\"", error);
    if (symbol == kEmpty || symbol == kStartP1 || symbol == kStartP2 || symbol == ' ')
        return Fail(line, std::string("'") + symbol + "' is reserved in the map", error);
    for (const LegendEntry& other : out.legend)
        if (other.symbol == symbol)
            return Fail(line, std::string("'") + symbol + "' is given twice", error);
    // The words after the '=' are the object first, then key=value options.
    const std::vector<std::string> words = Words(rest.substr(1));
    if (words.empty())
        return Fail(line, "legend line names no object", error);
    LegendEntry entry;
    entry.symbol = symbol;
    entry.object = words[0] == "-" ? "" : words[0];
    entry.line = line;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const auto eq = words[i].find('=');
        const std::string key = words[i].substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : words[i].substr(eq + 1);
        // An option given twice keeps its last value; an unknown key, or one with nothing after
        // '=', is refused.
        std::string* field = key == "floor"     ? &entry.floor
                             : key == "drop"    ? &entry.drop
                             : key == "info"    ? &entry.info
                             : key == "exit"    ? &entry.exit
                             : key == "startid" ? &entry.startId
                                                : nullptr;
        if (field == nullptr || value.empty())
            return Fail(line, "unknown legend option \"" + words[i] + "\"", error);
        *field = value;
    }
    out.legend.push_back(entry);
    return true;
}

} // namespace

bool ParseLevelSource(std::string_view text, LevelSource& out, std::string& error)
{
    // out is cleared first; on failure it keeps whatever was read before the failing line.
    out = LevelSource{};
    enum class Section { None, Level, Legend, Map } section = Section::None;
    std::size_t start = 0;
    int line = 0;
    // Loops while start <= size so that the last line is read even without a final newline; once
    // no newline is left, start jumps past the end to stop.
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        std::string raw(
            text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++line;
        // Removes the CR of a CRLF line ending.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        const std::string trimmed = Trim(raw);
        // Inside the map, '#' and // lines are rows, because this runs before the comment check
        // below; only a '[' line leaves the map, by falling through to the section handling.
        if (section == Section::Map) {
            // Map rows are taken as written; a blank line or a new section ends the map.
            if (trimmed.empty())
                continue;
            if (trimmed.front() != '[') {
                out.rows.push_back(trimmed);
                continue;
            }
        }
        // '#' starts a comment everywhere but the legend, where it may be a symbol; // is a
        // comment in every section but the map.
        if (trimmed.empty() || (trimmed[0] == '#' && section != Section::Legend) ||
            trimmed.starts_with("//"))
            continue;
        if (trimmed[0] == '[') {
            if (trimmed == "[level]")
                section = Section::Level;
            else if (trimmed == "[legend]")
                section = Section::Legend;
            else if (trimmed == "[map]")
                section = Section::Map;
            else
                return Fail(line, "unknown section " + trimmed, error);
            continue;
        }
        if (section == Section::Level) {
            const auto eq = trimmed.find('=');
            if (eq == std::string::npos)
                return Fail(line, "setting needs \"key = value\"", error);
            // Key and value are both trimmed, so "tilesize = 16" stores 16 under tilesize; a
            // repeated key is refused.
            const std::string key = Trim(std::string_view(trimmed).substr(0, eq));
            if (kSettings.count(key) == 0)
                return Fail(line, "unknown setting \"" + key + "\"", error);
            if (out.settings.count(key) != 0)
                return Fail(line, "setting \"" + key + "\" is given twice", error);
            out.settings[key] = Trim(std::string_view(trimmed).substr(eq + 1));
        } else if (section == Section::Legend) {
            if (!ParseLegend(trimmed, line, out, error))
                return false;
        } else {
            // Lines before the first section header are refused.
            return Fail(line, "text outside a section", error);
        }
    }
    return true;
}

} // namespace levelc
