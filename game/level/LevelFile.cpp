/*
 * Reads a level's XML document into a LevelFile record, checking every bounded value and logging
 * one line for each refusal. ReadLevelFile finds the file from the level reference and parses it,
 * then ReadLevelDocument resets the record, takes the start id from the reference and runs
 * LevelFileReader. The reader fills the record section by section in a fixed order and stops at
 * the first step that refuses. Order matters: the hub flag must be read before the exits are
 * skipped, and width and height before the region size and start cells are checked against them.
 * XMLError from a missing element or attribute is caught and turned into a refusal.
 */
#include "level/LevelFile.h"

#include "KSystem.h"
#include "XLogManager.h"
#include "XString.h"
#include "XXMLNode.h"
#include "level/LevelRef.h"

#include <algorithm>

namespace {

// Range text for refusal messages, e.g. RangeText(1, 4) gives "1..4".
std::string RangeText(int low, int high)
{
    return IntToString(low) + ".." + IntToString(high);
}

// One pass over the document in the loader's order of use. Missing required elements and
// attributes throw XMLError from the accessors; bad values make Run return false.
class LevelFileReader {
public:
    LevelFileReader(const XXMLNode& root, LevelFile& out) : root_(root), out_(out) {}

    // Root settings cannot refuse. The && chain stops at the first false, so later fields keep the
    // values of the freshly reset record.
    bool Run()
    {
        ReadRootSettings();
        return ReadMap() && ReadExits() && ReadInfoItems() && ReadObjectTable() && ReadDrops() &&
               ReadTimeLimit() && ReadStartPositions();
    }

    // Always returns false, so a step can return its result directly. The file name comes from
    // out_.file, which ReadLevelDocument sets before the reader exists.
    bool Refuse(const std::string& why) const
    {
        XLogManager::Instance()->Log(1,
                                     "Level file 'resources\\" + out_.file + "' refused: " + why);
        return false;
    }

private:
    // Null when the attribute is absent, so optional attributes can be read without throwing.
    const std::string* Attribute(const XXMLNode& node, const char* name) const
    {
        return node.HasAttribute(name) ? &node.GetAttribute(name)->value : nullptr;
    }

    // The attribute read by the decimal-prefix rule, refused outside low..high.
    bool ReadBounded(const XXMLNode& node, const char* name, int low, int high, int& value) const
    {
        const std::string& text = node.GetAttribute(name)->value;
        // The text is kept for the message, e.g. a width of "0" with low 1 refuses with "... is
        // "0", not in 1..<max>".
        value = StringToInt(text);
        if (value < low || value > high) {
            return Refuse(std::string("\"") + name + "\" of \"" + node.name + "\" is \"" + text +
                          "\", not in " + RangeText(low, high));
        }
        return true;
    }

    void ReadRootSettings()
    {
        const std::string* friendly = Attribute(root_, "friendlyname");
        // Without "friendlyname" the level shows its file name.
        out_.friendlyName = friendly != nullptr ? *friendly : out_.file;
        if (const std::string* music = Attribute(root_, "music")) {
            out_.music = *music;
        }
        if (const std::string* font = Attribute(root_, "messagefont")) {
            out_.messageFont = *font;
        }
        // Only the presence of these attributes counts; their values are ignored.
        out_.hub = root_.HasAttribute("hub");
        out_.ignorePowerUpDifficulty = root_.HasAttribute("ignorepudifficulty");
        if (root_.HasChild("completionkey")) {
            out_.completionKey = root_.GetChild("completionkey")->text;
        }
        out_.borderWanted = root_.HasChild("borderobject");
        if (out_.borderWanted) {
            out_.borderObject = root_.GetChild("borderobject")->text;
        }
    }

    bool ReadMap()
    {
        const XXMLNode& map = *root_.GetChild("map");
        out_.mapFile = map.text;
        if (!ReadBounded(map, "width", 1, LevelFile::kMaxMapSide, out_.width) ||
            !ReadBounded(map, "height", 1, LevelFile::kMaxMapSide, out_.height) ||
            !ReadBounded(map, "tilesize", 1, LevelFile::kMaxTileSize, out_.tileSize)) {
            return false;
        }
        // Read after width, height and tile size, because the region size may not exceed the
        // smaller grid side. Without the attribute the record's default region size stands.
        const int largestRegion = std::min(out_.GridWidth(), out_.GridHeight());
        if (map.HasAttribute("regionsize") &&
            !ReadBounded(map, "regionsize", 1, largestRegion, out_.regionSize)) {
            return false;
        }
        if (map.HasAttribute("layers") &&
            !ReadBounded(map, "layers", 1, LevelFile::kMaxLayers, out_.layers)) {
            return false;
        }
        if (const std::string* floor = Attribute(map, "floor")) {
            out_.floor = *floor;
        }
        return true;
    }

    bool ReadExits()
    {
        if (out_.hub) {
            return true; // a hub's exits come from the hub's exit table
        }
        // A non-hub level must have an "exits" child; other child names are skipped.
        for (const auto& exit : root_.GetChild("exits")->Children()) {
            if (exit->name != "exit") {
                continue;
            }
            const std::string& key = exit->GetAttribute("pos")->value;
            const std::string* startId = Attribute(*exit, "startid");
            // Each entry is stored as "startid:target", e.g. startid "2" and text "lvl3.xml" give
            // "2:lvl3.xml"; a missing startid gives "0:lvl3.xml".
            const std::string startText = startId != nullptr ? *startId : "0";
            if (StringToInt(startText) < 0) {
                return Refuse("the exit at \"" + key + "\" has the start id \"" + startText +
                              "\"; start ids are 0 or more");
            }
            out_.exits.emplace(key, startText + ":" + exit->text); // the first of a key wins
        }
        return true;
    }

    // An error here costs only the remaining info items, as it always has.
    bool ReadInfoItems()
    {
        if (!root_.HasChild("infoitems")) {
            return true;
        }
        try {
            for (const auto& item : root_.GetChild("infoitems")->Children()) {
                // Only "string" children count; a repeated pos keeps its first text.
                if (item->name == "string") {
                    out_.infoItems.emplace(item->GetAttribute("pos")->value, item->text);
                }
            }
        } catch (const XMLError& error) {
            XLogManager::Instance()->Log(1, "Failed to load infoitems: " + error.GetErrorText());
        }
        return true;
    }

    bool ReadObjectTable()
    {
        for (const auto& object : root_.GetChild("index")->Children()) {
            if (object->name != "object") {
                continue;
            }
            const std::string& idText = object->GetAttribute("id")->value;
            const std::string& file = object->GetAttribute("file")->value;
            const int id = StringToInt(idText);
            // Ids are bounded so they can index objectTable directly. A refusal here fails the
            // whole level, unlike a bad info item.
            if (id < 0 || id >= LevelFile::kObjectTableSize) {
                return Refuse("object id \"" + idText + "\" (" + file + ") is not in " +
                              RangeText(0, LevelFile::kObjectTableSize - 1));
            }
            if (id == 0) {
                XLogManager::Instance()->Log(1, "Level file 'resources\\" + out_.file +
                                                    "': object id 0 (" + file +
                                                    ") ignored, byte 0 is an empty cell");
                continue;
            }
            out_.objectTable[static_cast<std::size_t>(id)] = file; // a later id replaces
        }
        return true;
    }

    bool ReadDrops()
    {
        for (const auto& drop : root_.GetChild("dropindex")->Children()) {
            if (drop->name == "drop") {
                // The key is rebuilt from the parsed point, so it has the same "x,y" form ToString
                // gives wherever it is looked up. A repeated cell keeps its first drop.
                const XPoint cell = XPoint::FromString(drop->GetAttribute("pos")->value, ",");
                out_.drops.emplace(cell.ToString(","), drop->text);
            }
        }
        return true;
    }

    bool ReadTimeLimit()
    {
        if (!root_.HasChild("timelimit")) {
            return true;
        }
        const XXMLNode* limit = root_.GetChild("timelimit");
        out_.hasTimeLimit = true;
        // hasTimeLimit is set before the range check, but a refused value fails the whole read
        // anyway. The value is in seconds, as the message says.
        out_.timeLimit = StringToInt(limit->text);
        if (out_.timeLimit < 0 || out_.timeLimit > LevelFile::kMaxTimeLimit) {
            return Refuse("\"timelimit\" is \"" + limit->text + "\", not in " +
                          RangeText(0, LevelFile::kMaxTimeLimit) + " seconds");
        }
        return true;
    }

    bool InsideMap(const XPoint& cell) const
    {
        // Map coordinates without any border: 0..width-1 and 0..height-1.
        return cell.x >= 0 && cell.x < out_.width && cell.y >= 0 && cell.y < out_.height;
    }

    bool ReadStartPositions()
    {
        const XXMLNode& start = *root_.GetChild("startpos");
        // Either a list of "pos" entries with p1 and p2, or, without any "pos", the first two
        // "player" children with x and y.
        if (start.HasChild("pos")) {
            for (const auto& pos : start.Children()) {
                if (pos->name == "pos") {
                    out_.startPositions.push_back(
                        {XPoint::FromString(pos->GetAttribute("p1")->value, ","),
                         XPoint::FromString(pos->GetAttribute("p2")->value, ",")});
                }
            }
        } else {
            const XXMLNode& first = *start.GetNthChild("player", 0);
            const XXMLNode& second = *start.GetNthChild("player", 1);
            const auto cellOf = [](const XXMLNode& player) {
                return XPoint{StringToInt(player.GetAttribute("x")->value),
                              StringToInt(player.GetAttribute("y")->value)};
            };
            out_.startPositions.push_back({cellOf(first), cellOf(second)});
        }
        for (const LevelStartPosition& position : out_.startPositions) {
            // Both players' cells are checked; the first one outside the map refuses the level.
            for (const XPoint& cell : {position.player1, position.player2}) {
                if (!InsideMap(cell)) {
                    return Refuse("start cell " + cell.ToString(",") + " is outside the " +
                                  IntToString(out_.width) + " x " + IntToString(out_.height) +
                                  " map");
                }
            }
        }
        return true;
    }

    const XXMLNode& root_;
    LevelFile& out_;
};

} // namespace

int LevelFile::StartIndex() const
{
    // A start id beyond the list falls back to the first position, e.g. startId 3 with 2 positions
    // gives 0.
    return startId < static_cast<int>(startPositions.size()) ? startId : 0;
}

std::size_t LevelFile::MapFileLength() const
{
    // One block per layer, plus one more when no floor is named. For example, 2 layers, no floor
    // and a 10 x 8 map give 3 * 80 = 240.
    const std::size_t blocks = static_cast<std::size_t>(layers) + (floor.empty() ? 1 : 0);
    return blocks * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

bool ReadLevelDocument(const XXMLNode& root, const std::string& levelRef, LevelFile& out)
{
    // Reset so nothing from an earlier read survives in a reused record.
    out = LevelFile{};
    out.levelRef = levelRef;
    // SplitLevelRef writes the file part and returns the start id; an empty file part means the
    // hub level.
    out.startId = SplitLevelRef(out.file, levelRef);
    if (out.file.empty()) {
        out.file = kHubLevelFile;
    }
    LevelFileReader reader(root, out);
    // A negative start id is refused before any section is read.
    if (out.startId < 0) {
        return reader.Refuse("the reference \"" + levelRef + "\" has a negative start id");
    }
    try {
        return reader.Run();
    } catch (const XMLError& error) {
        return reader.Refuse(error.GetErrorText());
    }
}

bool ReadLevelFile(const std::string& levelRef, LevelFile& out)
{
    std::string file;
    // Only the file part is needed here; ReadLevelDocument splits the reference again for the
    // start id.
    SplitLevelRef(file, levelRef);
    if (file.empty()) {
        file = kHubLevelFile;
    }
    XXMLNode root;
    // Read relative to the application's folder under "resources\"; a read or parse failure logs
    // and returns false without touching out.
    if (!root.Load(KSystem::AppRelativePath("resources\\" + file))) {
        XLogManager::Instance()->Log(1, "Level file 'resources\\" + file +
                                            "' could not be read or parsed");
        return false;
    }
    return ReadLevelDocument(root, levelRef, out);
}
