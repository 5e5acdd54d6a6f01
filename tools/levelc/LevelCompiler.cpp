// Building the level file and the map file from a parsed source. Object ids are given in the
// order files first appear in the legend, objects before floors, so the output is stable.
#include "LevelSource.h"

#include <algorithm>
#include <charconv>

namespace levelc {
namespace {

// Escapes the characters that matter inside double-quoted XML attributes and element text.
// Apostrophes pass through, which holds because every attribute here is written in double quotes.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// True only when all of text is a decimal number above 0. Empty text, 0, -3, 12a and values too
// large for int are refused.
bool PositiveNumber(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && value > 0;
}

std::string Cell(int x, int y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

// Checks and emits one level in four steps that must run in order. CheckSettings fills tileSize_,
// regionSize_ and hub_; CheckMap uses regionSize_ and fills the size and start cells; AssignIds
// fills files_; Emit reads all of them. It holds references to the source and to the caller's
// error string, so it must not outlive either.
class Compiler {
public:
    Compiler(const LevelSource& source, std::string& error) : source_(source), error_(error) {}

    bool Run(const std::string& name, CompiledLevel& out)
    {
        // Stops at the first failing step, leaving that step's message in error_. Only Emit, which
        // runs last, writes to out.
        return CheckSettings() && CheckMap() && AssignIds() && Emit(name, out);
    }

private:
    bool Fail(const std::string& message)
    {
        error_ = message;
        return false;
    }

    // A missing setting reads as empty text, which every caller treats as not given.
    std::string Setting(const std::string& key) const
    {
        const auto it = source_.settings.find(key);
        return it == source_.settings.end() ? "" : it->second;
    }

    // A linear search. ParseLevelSource refuses repeated symbols, so at most one entry matches;
    // the reserved map characters never reach the legend and return null.
    const LegendEntry* Entry(char symbol) const
    {
        for (const LegendEntry& entry : source_.legend)
            if (entry.symbol == symbol)
                return &entry;
        return nullptr;
    }

    bool CheckSettings()
    {
        // tilesize is required; regionsize may be left out, and then keeps its default of 4.
        if (!PositiveNumber(Setting("tilesize"), tileSize_))
            return Fail("\"tilesize\" must be a positive number");
        const std::string region = Setting("regionsize");
        if (!region.empty() && !PositiveNumber(region, regionSize_))
            return Fail("\"regionsize\" must be a positive number");
        const std::string limit = Setting("timelimit");
        int seconds = 0;
        // timelimit is only checked here; Emit copies its text as written.
        if (!limit.empty() && !PositiveNumber(limit, seconds))
            return Fail("\"timelimit\" must be a positive number of seconds");
        // Any non-empty hub value marks a hub.
        hub_ = !Setting("hub").empty();
        for (const LegendEntry& entry : source_.legend) {
            const std::string where = "legend line " + std::to_string(entry.line) + ": ";
            int id = 0;
            // info must be a positive number or exactly 0.
            if (!entry.info.empty() && !PositiveNumber(entry.info, id) && entry.info != "0")
                return Fail(where + "info must be a string id");
            if (!entry.startId.empty() && entry.exit.empty())
                return Fail(where + "startid belongs to an exit");
            // A floor-only entry (object -) may carry a floor, but nothing that needs an object at
            // its cell.
            if ((!entry.exit.empty() || !entry.drop.empty() || !entry.info.empty()) &&
                entry.object.empty())
                return Fail(where + "exit, drop and info need an object");
        }
        return true;
    }

    bool CheckMap()
    {
        if (source_.rows.empty())
            return Fail("the map is empty");
        // The first row fixes the width that every other row must match.
        width_ = static_cast<int>(source_.rows[0].size());
        height_ = static_cast<int>(source_.rows.size());
        bool hasExit = false;
        for (int y = 0; y < height_; ++y) {
            const std::string& row = source_.rows[y];
            if (static_cast<int>(row.size()) != width_)
                return Fail("map row " + std::to_string(y) + " is " + std::to_string(row.size()) +
                            " wide, the first is " + std::to_string(width_));
            for (int x = 0; x < width_; ++x) {
                const char c = row[x];
                // Start cells come from the map directly and get no object; a second occurrence of
                // either is refused.
                if (c == kStartP1 || c == kStartP2) {
                    Start& start = c == kStartP1 ? p1_ : p2_;
                    if (start.found)
                        return Fail(std::string("start '") + c + "' is in the map twice");
                    start = {true, x, y};
                } else if (c != kEmpty) {
                    const LegendEntry* entry = Entry(c);
                    if (entry == nullptr)
                        return Fail(std::string("map character '") + c + "' at " + Cell(x, y) +
                                    " is not in the legend");
                    hasExit = hasExit || !entry->exit.empty();
                }
            }
        }
        if (!p1_.found || !p2_.found)
            return Fail("the map needs both start cells '1' and '2'");
        // The map plus one border cell on each side must divide into whole regions. With region
        // size 4, a 14 x 6 map gives 16 x 8 and passes; a 15-wide map gives 17 and fails.
        if ((width_ + 2) % regionSize_ != 0 || (height_ + 2) % regionSize_ != 0)
            return Fail("map " + Cell(width_, height_) +
                        " plus its border is not a multiple of "
                        "the region size " +
                        std::to_string(regionSize_));
        if (!hub_ && !hasExit)
            return Fail("a level that is not a hub needs an exit");
        return true;
    }

    // Returns the 1-based position of file in files_, appending it when new, so ids follow first
    // appearance: objects wall, box, wall get 1, 2, 1. Empty text means no object and gives 0,
    // which is never stored.
    int IdOf(const std::string& file)
    {
        if (file.empty())
            return 0;
        const auto it = std::find(files_.begin(), files_.end(), file);
        if (it != files_.end())
            return static_cast<int>(it - files_.begin()) + 1;
        files_.push_back(file);
        return static_cast<int>(files_.size());
    }

    bool AssignIds()
    {
        for (const LegendEntry& entry : source_.legend)
            IdOf(entry.object);
        IdOf(Setting("floor"));
        for (const LegendEntry& entry : source_.legend)
            IdOf(entry.floor);
        // Ids are written as one byte per cell and 0 means empty, so 255 files is the limit.
        if (files_.size() > 255)
            return Fail("more than 255 object files");
        return true;
    }

    bool Emit(const std::string& name, CompiledLevel& out)
    {
        // Two layers of width x height bytes, objects first and then floors, each row-major from
        // the top row.
        const std::size_t cells = static_cast<std::size_t>(width_) * height_;
        out.mapBytes.assign(cells * 2, '\0');
        std::string exits, infos, drops;
        // AssignIds already added every file, so IdOf only looks ids up here and files_ does not
        // grow.
        const int defaultFloor = IdOf(Setting("floor"));
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
                const LegendEntry* entry = Entry(source_.rows[y][x]);
                int floor = defaultFloor;
                // Cells without an entry are empty or start cells; they keep object 0 and the
                // default floor.
                if (entry != nullptr) {
                    out.mapBytes[at] = static_cast<char>(IdOf(entry->object));
                    if (!entry->floor.empty())
                        floor = IdOf(entry->floor);
                    const std::string pos = "\"" + Cell(x, y) + "\"";
                    if (!entry->exit.empty()) {
                        exits += "\t\t<exit pos=" + pos;
                        if (!entry->startId.empty())
                            exits += " startid=\"" + Escape(entry->startId) + "\"";
                        exits += ">" + Escape(entry->exit) + "</exit>\n";
                    }
                    if (!entry->info.empty())
                        infos += "\t\t<string pos=" + pos + ">" + entry->info + "</string>\n";
                    if (!entry->drop.empty())
                        drops += "\t\t<drop pos=" + pos + ">" + Escape(entry->drop) + "</drop>\n";
                }
                out.mapBytes[cells + at] = static_cast<char>(floor);
            }

        std::string& xml = out.levelXml;
        xml = "<?xml version=\"1.0\" ?>\n<level";
        // Optional attributes are written only when set, in this fixed order.
        for (const char* key : {"friendlyname", "music", "messagefont"})
            if (!Setting(key).empty())
                xml += std::string(" ") + key + "=\"" + Escape(Setting(key)) + "\"";
        if (hub_)
            xml += " hub=\"1\"";
        if (!Setting("ignorepudifficulty").empty())
            xml += " ignorepudifficulty=\"1\"";
        xml += ">\n";
        for (const char* key : {"completionkey", "borderobject"})
            if (!Setting(key).empty())
                xml += std::string("\t<") + key + ">" + Escape(Setting(key)) + "</" + key + ">\n";
        xml += "\t<index>\n";
        for (std::size_t i = 0; i < files_.size(); ++i)
            xml += "\t\t<object id=\"" + std::to_string(i + 1) + "\" file=\"" + Escape(files_[i]) +
                   "\" />\n";
        xml += "\t</index>\n";
        xml += "\t<map width=\"" + std::to_string(width_) + "\" height=\"" +
               std::to_string(height_) + "\" tilesize=\"" + std::to_string(tileSize_) +
               "\" regionsize=\"" + std::to_string(regionSize_) + "\" layers=\"1\">maps\\" + name +
               ".map</map>\n";
        // exits and dropindex are written even when empty; infoitems only when some cell has info.
        xml += "\t<exits>\n" + exits + "\t</exits>\n";
        if (!infos.empty())
            xml += "\t<infoitems>\n" + infos + "\t</infoitems>\n";
        xml += "\t<dropindex>\n" + drops + "\t</dropindex>\n";
        if (!Setting("timelimit").empty())
            xml += "\t<timelimit>" + Setting("timelimit") + "</timelimit>\n";
        xml += "\t<startpos>\n\t\t<pos p1=\"" + Cell(p1_.x, p1_.y) + "\" p2=\"" +
               Cell(p2_.x, p2_.y) + "\" />\n\t</startpos>\n</level>\n";
        return true;
    }

    struct Start {
        bool found = false;
        int x = 0, y = 0;
    };

    const LevelSource& source_;
    std::string& error_;
    int tileSize_ = 0;
    int regionSize_ = 4;
    bool hub_ = false;
    int width_ = 0, height_ = 0;
    Start p1_, p2_;
    std::vector<std::string> files_; // object table: id = index + 1
};

} // namespace

bool CompileLevel(const LevelSource& source, const std::string& name, CompiledLevel& out,
                  std::string& error)
{
    // out is reset first, so nothing from an earlier level remains.
    out = CompiledLevel{};
    return Compiler(source, error).Run(name, out);
}

} // namespace levelc
