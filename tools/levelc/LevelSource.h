// A level as text: settings, a legend that gives each map character an object (and what that
// object carries: floor, drop, info text, exit target) and the ASCII map itself. The compiler
// turns it into the game's level file and headerless map file; positions never appear in the
// source, they follow from where the characters stand in the map.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace levelc {

// One legend line: `X = object [floor=file] [drop=file] [info=id] [exit=level] [startid=n]`.
// An object of "-" places nothing (a floor-only character).
struct LegendEntry {
    char symbol = 0;
    std::string object;
    std::string floor;
    std::string drop;
    std::string info;
    std::string exit;
    std::string startId;
    int line = 0; // source line, for messages
};

struct LevelSource {
    std::map<std::string, std::string> settings; // the [level] section
    std::vector<LegendEntry> legend;
    std::vector<std::string> rows; // the [map] section, top row first
};

// Map characters with a fixed meaning: empty floor and the two players' start cells.
inline constexpr char kEmpty = '.';
inline constexpr char kStartP1 = '1';
inline constexpr char kStartP2 = '2';

// Reads the three sections. False with a message naming the line for anything it cannot read:
// unknown sections or keys, a legend line without "=", a character given twice or reserved.
bool ParseLevelSource(std::string_view text, LevelSource& out, std::string& error);

struct CompiledLevel {
    std::string levelXml; // the .lvl document
    std::string mapBytes; // object layer then floor layer, width x height bytes each
};

// Checks the level for what the game relies on and builds both files; `name` is the file
// stem, so the level file names "maps\<name>.map". False with a message when the source is
// refused: ragged or empty map, a character without a legend entry, start cells missing or
// repeated, a map whose size plus the border is not a multiple of the region size, more than
// 255 object files, a level that is not a hub without an exit.
bool CompileLevel(const LevelSource& source, const std::string& name, CompiledLevel& out,
                  std::string& error);

} // namespace levelc
