/*
 * Loads a level's map file and finds single cells in it. The file is laid out as width x height
 * byte blocks, one per object layer, followed by the floor block. Load opens the file on disk,
 * checks its length, reads exactly the bytes needed and passes them to LoadBytes. LoadBytes checks
 * the length again, trims the buffer and records the level's sizes. ObjectAt and FloorAt then read
 * one byte each and return 0 outside those sizes. Both loaders reset the map first, so a refused
 * load leaves it empty, and every refusal logs the map and level names through one helper.
 */
#include "level/LevelMapFile.h"

#include "KSystem.h"
#include "XFile.h"
#include "XLogManager.h"
#include "XString.h"
#include "level/LevelFile.h"

namespace {

// Row-major and computed in size_t, so a 1024-side map cannot overflow int: cell (3, 2) of a
// width-10 map gives 2 * 10 + 3 = 23.
std::size_t CellIndex(int x, int y, int width)
{
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
}

std::size_t BlockSize(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

bool Refuse(const LevelFile& level, const std::string& why)
{
    XLogManager::Instance()->Log(1, "Map file 'resources\\" + level.mapFile + "' of level '" +
                                        level.file + "' refused: " + why);
    return false;
}

} // namespace

// Each layer is one whole block: width 10, height 5, layer 2, cell (3, 1) gives 2 * 50 + 13 = 113.
std::size_t LevelMapFile::ObjectOffset(int layer, int x, int y, int width, int height)
{
    return static_cast<std::size_t>(layer) * BlockSize(width, height) + CellIndex(x, y, width);
}

// The floor block follows the last object block, so it is addressed as layer index `layers`.
std::size_t LevelMapFile::FloorOffset(int layers, int x, int y, int width, int height)
{
    return ObjectOffset(layers, x, y, width, height);
}

bool LevelMapFile::Load(const LevelFile& level)
{
    *this = LevelMapFile{};
    XFile file;
    if (!file.Open(KSystem::AppRelativePath("resources\\" + level.mapFile), XFile::kModeRead)) {
        return Refuse(level, "it cannot be opened");
    }
    // The length is checked before anything is read, so a short file is refused instead of being
    // read past its end.
    const std::size_t needed = level.MapFileLength();
    const std::size_t length = file.GetFileLength();
    if (length < needed) {
        return Refuse(level, "it holds " + std::to_string(length) + " bytes, the level needs " +
                                 std::to_string(needed) + " (" + IntToString(level.layers) +
                                 " layers of " + IntToString(level.width) + " x " +
                                 IntToString(level.height) +
                                 (level.floor.empty() ? " and a floor layer)" : ")"));
    }
    std::string bytes;
    if (!file.ReadRest(bytes, needed)) {
        return Refuse(level, "it could not be read");
    }
    return LoadBytes(level, std::move(bytes));
}

bool LevelMapFile::LoadBytes(const LevelFile& level, std::string bytes)
{
    *this = LevelMapFile{};
    const std::size_t needed = level.MapFileLength();
    // A zero length is refused too, because an empty buffer would report as not loaded.
    if (needed == 0 || bytes.size() < needed) {
        return Refuse(level, "it holds " + std::to_string(bytes.size()) +
                                 " bytes, the level needs " + std::to_string(needed));
    }
    bytes.resize(needed); // bytes past the blocks are not used
    bytes_ = std::move(bytes);
    width_ = level.width;
    height_ = level.height;
    layers_ = level.layers;
    // There is a floor layer exactly when the level has no floor picture, which matches the extra
    // block that MapFileLength counts.
    floorLayer_ = level.floor.empty();
    return true;
}

std::uint8_t LevelMapFile::ObjectAt(int layer, int x, int y) const
{
    // Because bytes_ holds exactly the promised blocks, checking the layer and cell ranges first
    // keeps every offset inside it.
    if (layer < 0 || layer >= layers_ || !Inside(x, y)) {
        return 0;
    }
    return static_cast<std::uint8_t>(bytes_[ObjectOffset(layer, x, y, width_, height_)]);
}

std::uint8_t LevelMapFile::FloorAt(int x, int y) const
{
    if (!floorLayer_ || !Inside(x, y)) {
        return 0;
    }
    return static_cast<std::uint8_t>(bytes_[FloorOffset(layers_, x, y, width_, height_)]);
}
