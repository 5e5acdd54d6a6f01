// Feeds arbitrary level files to the level reader, the map reader and the level loader: the
// input is the level document, a NUL byte, then the map file's bytes. A level that reads must
// hold its values within the bounds the loader relies on, and its map must answer every cell
// from inside the bytes it kept; the loader then builds it from the bundled objects of a
// scratch data root, runs a few frames and deletes it.
#include "Game.h"
#include "XMLError.h"
#include "XXMLNode.h"
#include "level/Level.h"
#include "level/LevelFile.h"
#include "level/LevelMapFile.h"
#include "quellbay_root.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool InsideMap(const LevelFile& level, const XPoint& cell)
{
    return cell.x >= 0 && cell.x < level.width && cell.y >= 0 && cell.y < level.height;
}

void CheckLevel(const LevelFile& level)
{
    Check(level.width >= 1 && level.width <= LevelFile::kMaxMapSide);
    Check(level.height >= 1 && level.height <= LevelFile::kMaxMapSide);
    Check(level.tileSize >= 1 && level.tileSize <= LevelFile::kMaxTileSize);
    Check(level.layers >= 1 && level.layers <= LevelFile::kMaxLayers);
    Check(level.regionSize >= 1 && level.regionSize <= level.GridWidth() &&
          level.regionSize <= level.GridHeight());
    Check(level.timeLimit >= 0 && level.timeLimit <= LevelFile::kMaxTimeLimit);
    Check(level.objectTable[0].empty());
    Check(!level.startPositions.empty());
    for (const LevelStartPosition& start : level.startPositions)
        Check(InsideMap(level, start.player1) && InsideMap(level, start.player2));
    const int index = level.StartIndex();
    Check(index >= 0 && static_cast<std::size_t>(index) < level.startPositions.size());
    for (const LevelKeyedList* list : {&level.exits, &level.infoItems, &level.drops})
        for (const auto& entry : *list)
            (void)XPoint::FromString(entry.first, ",");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzroot::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view document = input.substr(0, nul);
    const std::string_view map =
        nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    XXMLNode root;
    try {
        root.Parse(document);
    } catch (const XMLError&) {
        return 0;
    }
    LevelFile level;
    if (!ReadLevelDocument(root, "1:maps\\fuzz.lvl", level))
        return 0;
    CheckLevel(level);

    LevelMapFile mapFile;
    if (!mapFile.LoadBytes(level, std::string(map))) {
        Check(!mapFile.IsLoaded());
        return 0;
    }
    Check(map.size() >= level.MapFileLength());
    unsigned sum = 0;
    for (int y = -1; y <= level.height; ++y) {
        for (int x = -1; x <= level.width; ++x) {
            for (int layer = -1; layer <= level.layers; ++layer)
                sum += mapFile.ObjectAt(layer, x, y);
            sum += mapFile.FloorAt(x, y);
        }
    }
    Check(mapFile.ObjectAt(level.layers, 0, 0) == 0 && mapFile.FloorAt(level.width, 0) == 0);
    (void)sum;

    // The loader reads the map file the level names; keep it to the scratch root's maps folder.
    if (level.mapFile != "maps\\fuzz.map")
        return 0;
    fuzzroot::WriteResource("maps\\fuzz.lvl", document);
    fuzzroot::WriteResource("maps\\fuzz.map", map);
    Game game(nullptr);
    game.SetLevel(std::make_unique<Level>(&game));
    if (game.GetLevel()->Load("1:maps\\fuzz.lvl", nullptr, nullptr, "", 0)) {
        for (int frame = 0; frame < 3; ++frame)
            game.GetLevel()->Update();
    }
    return 0;
}
