// The compiled campaign levels: the keys the loader reads, files that exist, the hub's exits on
// the cells of the hub exit table, each level completable (a flood fill from the start reaches
// an exit, picking up keys before the doors and crates that need them) and the campaign
// finishable through its chain of completion keys.
#include "campaign_content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <regex>

namespace {

using namespace campaign_content;

// Returns the root tag name of the object file placed at (x, y), such as "wall", "door" or "exit",
// or an empty string when the cell holds no object, so callers can compare kinds without checking
// for empty cells first.
std::string KindAt(const Level& level, int x, int y)
{
    const std::string& file = level.At(x, y);
    return file.empty() ? "" : Object(file).name;
}

// A tile counts as walkable only when its "walkable" text is exactly "1"; a missing entry, "0" or
// any other text all count as blocking, and Passable relies on this to keep acid tiles out of the
// flood.
bool Walkable(const std::string& file)
{
    return Text(Object(file), "walkable") == "1";
}

// Plays a level on its map: what a player can reach from start 0, taking keys as it goes.
class Walk {
public:
    // Only the p1 start is used, so reachability is judged from the first player's cell. Each
    // dropindex entry is stored by its grid index; OpenSomething uses these entries when it opens
    // the container standing on that cell.
    explicit Walk(const Level& level) : level_(level)
    {
        const XXMLNode* start = level.xml->GetChild("startpos")->GetChild("pos");
        const XPoint p1 = XPoint::FromString(start->GetAttribute("p1")->value, ",");
        start_ = Index(p1.x, p1.y);
        for (const auto& drop : level.xml->GetChild("dropindex")->Children()) {
            const XPoint at = XPoint::FromString(drop->GetAttribute("pos")->value, ",");
            drops_[Index(at.x, at.y)] = drop->text;
        }
    }

    // Floods, opens what the keys in hand open, and floods again until nothing changes.
    void Run()
    {
        // Each round opens at most one door group or container, so this bound caps the number of
        // unlocks. The loop ends early as soon as a round opens nothing, which is the usual way
        // out.
        for (int round = 0; round < 1000; ++round) {
            Flood();
            if (!OpenSomething())
                return;
        }
    }

    bool Reached(int x, int y) const { return reached_.count(Index(x, y)) != 0; }
    bool ReachedExit() const
    {
        // Only cells the flood actually entered are checked, so an exit behind a door that is
        // never opened does not count.
        for (int cell : reached_)
            if (Kind(cell) == "exit")
                return true;
        return false;
    }
    // Every enemy and generator can be reached or shot at (bullets fly over acid).
    bool EveryEnemyWithinReach() const
    {
        // This starts from every cell the player can reach and spreads further over passable cells
        // and over any tile, walkable or not. A creature behind acid still counts as within reach,
        // while one behind a wall or a closed door does not.
        std::set<int> shootable = reached_;
        std::deque<int> queue(reached_.begin(), reached_.end());
        while (!queue.empty()) {
            const int cell = queue.front();
            queue.pop_front();
            for (int next : Neighbours(cell))
                if (shootable.count(next) == 0 && (Passable(next) || Kind(next) == "tile")) {
                    shootable.insert(next);
                    queue.push_back(next);
                }
        }
        // A single creature or generator outside the spread region is enough to fail the check.
        for (int cell = 0; cell < level_.width * level_.height; ++cell) {
            const std::string kind = Kind(cell);
            if ((kind == "creature" || kind == "generator") && shootable.count(cell) == 0)
                return false;
        }
        return true;
    }

private:
    // Row-major index: in a 40-wide map, (3, 2) becomes 2 * 40 + 3 = 83, and Kind turns 83 back
    // into 83 % 40 = 3 and 83 / 40 = 2.
    int Index(int x, int y) const { return y * level_.width + x; }
    std::string Kind(int cell) const
    {
        return KindAt(level_, cell % level_.width, cell / level_.width);
    }
    const std::string& File(int cell) const { return level_.objects[cell]; }

    // Only the four orthogonal neighbours are returned, and only those inside the map, so no cell
    // index ever wraps from one row into the next.
    std::vector<int> Neighbours(int cell) const
    {
        std::vector<int> out;
        const int x = cell % level_.width, y = cell / level_.width;
        if (x > 0)
            out.push_back(cell - 1);
        if (x + 1 < level_.width)
            out.push_back(cell + 1);
        if (y > 0)
            out.push_back(cell - level_.width);
        if (y + 1 < level_.height)
            out.push_back(cell + level_.width);
        return out;
    }

    // Cell kinds not named here, such as keys, exits, teleporters, creatures and empty cells, are
    // treated as open floor. A container stays blocking even after it is opened, and a door blocks
    // until it is in opened_.
    bool Passable(int cell) const
    {
        const std::string kind = Kind(cell);
        if (kind == "wall" || kind == "infocenter" || kind == "container")
            return false;
        if (kind == "tile")
            return Walkable(File(cell));
        if (kind == "door")
            return opened_.count(cell) != 0;
        return true;
    }

    // taken_ makes picking up idempotent, which matters because Flood visits every reached cell
    // again on each round. A key lying on the map and a key dropped from a container onto the same
    // cell are each counted once.
    void Take(int cell)
    {
        if (taken_.count(cell) != 0)
            return;
        if (Kind(cell) == "key") {
            ++keys_[File(cell)];
            taken_.insert(cell);
        }
        // items_ holds drops placed by opened containers. Only drops whose object file has the tag
        // "key" are added to the player's keys.
        const auto item = items_.find(cell);
        if (item != items_.end() && Object(item->second).name == "key") {
            ++keys_[item->second];
            taken_.insert(cell);
        }
    }

    // Each round, every cell already reached is queued again, not only the start. This lets Take
    // collect drops that fell onto cells reached earlier, and lets the search spread through doors
    // opened since the last round, because the flood walks back to the frontier. Queuing the start
    // twice on the first call is harmless, since insert refuses duplicates.
    void Flood()
    {
        std::deque<int> queue;
        if (reached_.insert(start_).second)
            queue.push_back(start_);
        for (int cell : reached_)
            queue.push_back(cell);
        while (!queue.empty()) {
            const int cell = queue.front();
            queue.pop_front();
            Take(cell);
            std::vector<int> next = Neighbours(cell);
            // A teleporter also links to its nearest other teleporter, so the flood can jump
            // across walls. The link is followed only when another teleporter exists.
            if (Kind(cell) == "teleporter")
                if (const int partner = NearestTeleporter(cell); partner >= 0)
                    next.push_back(partner);
            for (int n : next)
                if (Passable(n) && reached_.insert(n).second)
                    queue.push_back(n);
        }
    }

    // Nearest is measured by straight-line distance in cells. Because the test is a strict "<", a
    // tie goes to the teleporter with the lower index. The result is -1 when the level has no
    // other teleporter.
    int NearestTeleporter(int from) const
    {
        int best = -1;
        double bestDistance = 1e9;
        for (int cell = 0; cell < level_.width * level_.height; ++cell) {
            if (cell == from || Kind(cell) != "teleporter")
                continue;
            const double d = std::hypot(cell % level_.width - from % level_.width,
                                        cell / level_.width - from / level_.width);
            if (d < bestDistance)
                best = cell, bestDistance = d;
        }
        return best;
    }

    // A door or container can be opened only when one of its four neighbours has been reached. A
    // cell reached only diagonally does not count.
    bool NextToReached(int cell) const
    {
        for (int n : Neighbours(cell))
            if (reached_.count(n) != 0)
                return true;
        return false;
    }

    // An empty openkey means nothing is needed, and no key is spent. Otherwise one key of that
    // exact file name is used up, so two doors that each need the red key also need two red keys.
    bool UseKey(const std::string& name)
    {
        if (name.empty())
            return true;
        auto it = keys_.find(name);
        if (it == keys_.end() || it->second == 0)
            return false;
        --it->second;
        return true;
    }

    // Cells are scanned in index order, and the first door or container that can be opened is
    // opened. The function then returns, so Run floods again before the next unlock.
    bool OpenSomething()
    {
        for (int cell = 0; cell < level_.width * level_.height; ++cell) {
            const std::string kind = Kind(cell);
            if (kind == "door" && opened_.count(cell) == 0 && NextToReached(cell) &&
                UseKey(Text(Object(File(cell)), "openkey"))) {
                OpenConnected(cell);
                return true;
            }
            if (kind == "container" && opened_.count(cell) == 0 && NextToReached(cell) &&
                UseKey(Text(Object(File(cell)), "openkey"))) {
                opened_.insert(cell);
                const auto drop = drops_.find(cell);
                if (drop != drops_.end()) {
                    // The drop offset is rounded to the nearest tile by adding half a tile before
                    // dividing. With 32-pixel tiles, an offset of (0, 32) gives (0 + 16) / 32 = 0
                    // columns and (32 + 16) / 32 = 1 row, which is the cell directly below the
                    // container. That is the cell ContainersDropOntoFreeCells requires to be
                    // empty.
                    const XPoint offset = Object(File(cell)).GetChild("dropoffset")->GetPoint();
                    const int half = level_.tileSize / 2;
                    const int at = cell + (offset.y + half) / level_.tileSize * level_.width +
                                   (offset.x + half) / level_.tileSize;
                    items_[at] = drop->second;
                }
                return true;
            }
        }
        return false;
    }

    // Doors of one key standing side by side open together.
    void OpenConnected(int cell)
    {
        // Opening spreads through orthogonally adjacent doors with the same openkey, all paid for
        // by the single key UseKey already spent. Doors that need a different key stop the spread.
        const std::string key = Text(Object(File(cell)), "openkey");
        std::deque<int> queue = {cell};
        opened_.insert(cell);
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            for (int n : Neighbours(at))
                if (Kind(n) == "door" && Text(Object(File(n)), "openkey") == key &&
                    opened_.insert(n).second)
                    queue.push_back(n);
        }
    }

    const Level& level_;
    int start_ = 0;
    std::set<int> reached_, taken_, opened_;
    std::map<int, std::string> drops_, items_;
    std::map<std::string, int> keys_;
};

// Checks seven levels and the structure each one needs. The regex accepts "x,y" pairs of
// non-negative decimal numbers with no leading zeros, such as "0,12", and rejects "01,2" and
// "-1,2".
TEST(CampaignLevels, EveryLevelHasWhatTheLoaderReadsAndNamesFilesThatExist)
{
    ASSERT_EQ(Levels().size(), 7u);
    const std::regex cell("^(0|[1-9][0-9]*),(0|[1-9][0-9]*)$");
    const auto campaign = LoadXml("campaign.xml");
    ASSERT_TRUE(campaign);
    const XXMLNode* strings = campaign->GetChild("strings");
    for (const Level& level : Levels()) {
        SCOPED_TRACE(level.file);
        const XXMLNode& root = *level.xml;
        EXPECT_TRUE(root.HasAttribute("friendlyname"));
        for (const char* child : {"index", "map", "dropindex", "startpos", "exits"})
            EXPECT_TRUE(root.HasChild(child)) << child;
        EXPECT_EQ(level.tileSize, 32);
        // The width plus two and the height plus two must each be a whole multiple of the region
        // size.
        EXPECT_EQ((level.width + 2) % level.regionSize, 0);
        EXPECT_EQ((level.height + 2) % level.regionSize, 0);
        ASSERT_EQ(level.objects.size(), static_cast<std::size_t>(level.width * level.height));
        // The map file must hold two bytes for each cell of the grid.
        EXPECT_EQ(std::filesystem::file_size(ResourcePath(root.GetChild("map")->text)),
                  2u * level.width * level.height);
        for (const auto& object : root.GetChild("index")->Children())
            EXPECT_EQ(Objects().count(object->GetAttribute("file")->value), 1u)
                << object->GetAttribute("file")->value;
        for (const char* child : {"completionkey", "borderobject"})
            if (root.HasChild(child)) {
                EXPECT_EQ(Objects().count(root.GetChild(child)->text), 1u) << child;
            }
        if (root.HasAttribute("music")) {
            EXPECT_TRUE(ResourceExists(root.GetAttribute("music")->value));
        }
        for (const auto& exit : root.GetChild("exits")->Children()) {
            EXPECT_TRUE(std::regex_match(exit->GetAttribute("pos")->value, cell));
            EXPECT_TRUE(ResourceExists(exit->text)) << exit->text;
            const XPoint at = XPoint::FromString(exit->GetAttribute("pos")->value, ",");
            EXPECT_EQ(KindAt(level, at.x, at.y), "exit");
        }
        for (const auto& drop : root.GetChild("dropindex")->Children()) {
            EXPECT_TRUE(std::regex_match(drop->GetAttribute("pos")->value, cell));
            EXPECT_EQ(Objects().count(drop->text), 1u) << drop->text;
        }
        if (root.HasChild("infoitems"))
            for (const auto& info : root.GetChild("infoitems")->Children()) {
                EXPECT_TRUE(std::regex_match(info->GetAttribute("pos")->value, cell));
                EXPECT_TRUE(strings->HasChildWithAttribute("string", "id", info->text))
                    << info->text;
                const XPoint at = XPoint::FromString(info->GetAttribute("pos")->value, ",");
                EXPECT_EQ(KindAt(level, at.x, at.y), "infocenter");
            }
        const XXMLNode* start = root.GetChild("startpos")->GetChild("pos");
        for (const char* player : {"p1", "p2"}) {
            EXPECT_TRUE(std::regex_match(start->GetAttribute(player)->value, cell));
            const XPoint at = XPoint::FromString(start->GetAttribute(player)->value, ",");
            // Both start cells must be empty, which is a stricter test than being merely walkable.
            EXPECT_EQ(level.At(at.x, at.y), "") << player << " starts on an object";
        }
    }
}

// Hub checks. The hub must be at least 39 by 24 cells and hold exactly six exit objects. Every
// entry in kHubExits must be an exit that the player can reach.
TEST(CampaignLevels, HubExitsStandOnTheTableCellsWithFreeNeighbours)
{
    const Level& hub = LevelByFile("maps\\thehub.lvl");
    EXPECT_TRUE(hub.xml->HasAttribute("hub"));
    EXPECT_GE(hub.width, 39);
    EXPECT_GE(hub.height, 24);
    int exits = 0;
    for (int y = 0; y < hub.height; ++y)
        for (int x = 0; x < hub.width; ++x)
            exits += KindAt(hub, x, y) == "exit";
    EXPECT_EQ(exits, 6) << "every hub exit leads somewhere";
    Walk walk(hub);
    walk.Run();
    for (const HubExit& exit : kHubExits) {
        SCOPED_TRACE(exit.level);
        EXPECT_EQ(KindAt(hub, exit.x, exit.y), "exit");
        EXPECT_TRUE(walk.Reached(exit.x, exit.y));
        // Players coming back are placed on the eight cells around the exit.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                const int x = exit.x + dx, y = exit.y + dy;
                // The exit's whole 3x3 ring must lie inside the map. That is why ASSERT is used
                // here: an exit on the map edge stops the test before At is called out of range.
                ASSERT_TRUE(x >= 0 && y >= 0 && x < hub.width && y < hub.height);
                EXPECT_EQ(hub.At(x, y), "") << x << "," << y;
            }
    }
}

// Each hub destination must let the player reach an exit, collecting keys along the way. When one
// of its exits unlocks with "alldead", every enemy must also be reachable or within bullet range
// of the reached area.
TEST(CampaignLevels, EachLevelCanBeCompletedWithKeysFoundBeforeTheirDoors)
{
    for (const HubExit& exit : kHubExits) {
        SCOPED_TRACE(exit.level);
        const Level& level = LevelByFile(exit.level);
        Walk walk(level);
        walk.Run();
        EXPECT_TRUE(walk.ReachedExit());
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x)
                if (KindAt(level, x, y) == "exit" &&
                    Text(Object(level.At(x, y)), "unlockkey") == "alldead") {
                    EXPECT_TRUE(walk.EveryEnemyWithinReach());
                }
    }
}

TEST(CampaignLevels, CompletionKeysUnlockEveryHubExitInTurn)
{
    // Exits of the hub by level file, with the permanent key each needs.
    const Level& hub = LevelByFile("maps\\thehub.lvl");
    // Maps each hub exit's target level to the key that unlocks that exit. An empty string means
    // the exit is open from the start.
    std::map<std::string, std::string> needs;
    for (const HubExit& exit : kHubExits) {
        const XXMLNode& file = Object(hub.At(exit.x, exit.y));
        needs[exit.level] = Text(file, "unlockkey");
        if (!needs[exit.level].empty()) {
            EXPECT_EQ(Text(Object(needs[exit.level]), "keytype"), "permanent") << exit.level;
        }
    }
    std::set<std::string> held, completed;
    // Repeats until a full pass completes nothing new. Each completed level adds its completionkey
    // to held, which can open further exits on the next pass. Levels whose keys never turn up
    // remain uncompleted, and the count check below catches that.
    for (bool progress = true; progress;) {
        progress = false;
        for (const auto& [level, key] : needs)
            if (completed.count(level) == 0 && (key.empty() || held.count(key) != 0)) {
                completed.insert(level);
                const XXMLNode& root = *LevelByFile(level).xml;
                if (root.HasChild("completionkey"))
                    held.insert(root.GetChild("completionkey")->text);
                progress = true;
            }
    }
    EXPECT_EQ(completed.size(), 6u);
    EXPECT_EQ(needs.at("maps\\tut_1.lvl"), "") << "the tutorial is open from the start";
}

TEST(CampaignLevels, ContainersDropOntoFreeCells)
{
    for (const Level& level : Levels())
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x)
                if (KindAt(level, x, y) == "container") {
                    SCOPED_TRACE(level.file + " " + std::to_string(x) + "," + std::to_string(y));
                    // A container on the bottom row has no cell to drop onto, so the test stops
                    // there.
                    ASSERT_LT(y + 1, level.height);
                    EXPECT_EQ(level.At(x, y + 1), "");
                }
}

// The centre of an object's collision box when its top-left corner is at (0, 0).
XPoint BoxCentre(const XXMLNode& root, const std::string& animation)
{
    // When the animation is missing, an empty rectangle string is parsed. The centre uses integer
    // halves: a box at (4, 2) of size 24 by 30 gives the centre (16, 17).
    const XXMLNode* first = Animation(root, animation);
    const XRect box = XRect::FromString(first != nullptr ? Text(*first, "collisionrect") : "", ",");
    return {box.x + box.w / 2, box.y + box.h / 2};
}

// An enemy acts only while a player is within its activation range: the distance from a
// creature's centre, or from a generator's top-left corner, to the player's centre. One placed
// within reach of a start sets upon a player who has just arrived, and again after each restart.
TEST(CampaignLevels, NoEnemyThatActsStartsWithinItsActivationRangeOfAStart)
{
    // The player's centre is taken from the idle_s box of tessaclamp.xml and is added to each
    // start cell's corner.
    const XPoint player = BoxCentre(Object("tessaclamp.xml"), "idle_s");
    const std::set<std::string> idle = {"none", "invisispecial"}; // behaviours that never act
    for (const Level& level : Levels()) {
        const XXMLNode* start = level.xml->GetChild("startpos")->GetChild("pos");
        const int t = level.tileSize;
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x) {
                const std::string kind = KindAt(level, x, y);
                if (kind != "creature" && kind != "generator")
                    continue;
                const XXMLNode& enemy = Object(level.At(x, y));
                if (kind == "creature" && idle.count(Text(enemy, "ai")) != 0)
                    continue;
                const std::string range = Text(enemy, "activationrange");
                // Creatures stand on their cell's corner, generators are centred on their cell.
                const XPoint box = BoxCentre(enemy, kind == "creature" ? "idle_s" : "idle");
                // With 32-pixel tiles and a box centre of (16, 16) at cell (2, 3), a creature
                // measures from (64 + 16, 96 + 16) = (80, 112). A generator measures from (64 + 16
                // - 16, 96 + 16 - 16) = (64, 96).
                const XPoint from = kind == "creature"
                                        ? XPoint{x * t + box.x, y * t + box.y}
                                        : XPoint{x * t + t / 2 - box.x, y * t + t / 2 - box.y};
                for (const char* slot : {"p1", "p2"}) {
                    const XPoint cell = XPoint::FromString(start->GetAttribute(slot)->value, ",");
                    const double distance =
                        std::hypot(cell.x * t + player.x - from.x, cell.y * t + player.y - from.y);
                    // A distance exactly equal to the range fails. An empty activationrange is
                    // checked against 400.
                    EXPECT_GT(distance, range.empty() ? 400 : std::stoi(range))
                        << level.file << ": " << level.At(x, y) << " at " << x << "," << y
                        << " against the start of " << slot;
                }
            }
    }
}

TEST(CampaignLevels, CampaignAndPlaylistNameWhatExists)
{
    const auto campaign = LoadXml("campaign.xml");
    ASSERT_TRUE(campaign);
    const std::string hub = campaign->GetChild("hub")->text;
    // Anything up to and including the first ':' is stripped from the hub entry. If there is no
    // ':', find returns npos, npos + 1 wraps to 0, and the whole text is checked.
    EXPECT_TRUE(ResourceExists(hub.substr(hub.find(':') + 1))) << hub;
    const XXMLNode* strings = campaign->GetChild("strings");
    for (const char* id : {"0", "5", "100"})
        EXPECT_TRUE(strings->HasChildWithAttribute("string", "id", id)) << id;
    const auto playlist = LoadXml("playlist.pl");
    ASSERT_TRUE(playlist);
    int rotating = 0;
    for (const auto& song : playlist->Children()) {
        EXPECT_TRUE(ResourceExists(song->text)) << song->text;
        // At least one song must lack the "norot" attribute.
        rotating += !song->HasAttribute("norot");
    }
    EXPECT_GE(rotating, 1);
}

} // namespace
