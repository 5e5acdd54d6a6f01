// The headerless map file: block offsets, every cell of a small written map read back from the
// data root, and maps shorter than their level needs refused instead of read past their end.
#include "level/LevelFile.h"
#include "level/LevelMapFile.h"

#include "game_files_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One expected byte offset of an object cell in a map of width x height cells.
struct OffsetCase {
    int layer, x, y, width, height;
    std::size_t offset;
};

TEST(LevelMapFile, OffsetsFollowLayerRowColumnOrder)
{
    // Each layer is a block of width * height bytes stored row by row. For example, layer 1 at (3,
    // 2) of a 10 x 8 map is 80 + 2 * 10 + 3 = 103, and layer 3 at (1, 2) of a 3 x 5 map is 3 * 15
    // + 2 * 3 + 1 = 52.
    const OffsetCase cases[] = {
        {0, 0, 0, 10, 8, 0},     {0, 9, 0, 10, 8, 9},
        {0, 0, 1, 10, 8, 10},    {0, 9, 7, 10, 8, 79},
        {1, 0, 0, 10, 8, 80},    {1, 3, 2, 10, 8, 80 + 23},
        {2, 9, 7, 10, 8, 239},   {0, 1, 2, 3, 5, 7},
        {3, 1, 2, 3, 5, 45 + 7}, {7, 1023, 1023, 1024, 1024, 8u * 1024 * 1024 - 1},
    };
    for (const OffsetCase& c : cases) {
        EXPECT_EQ(LevelMapFile::ObjectOffset(c.layer, c.x, c.y, c.width, c.height), c.offset)
            << c.layer << ":" << c.x << "," << c.y;
    }
    // The floor block follows both 80-byte object layers, so floor cell (3, 2) lands at 160 + 23.
    EXPECT_EQ(LevelMapFile::FloorOffset(2, 3, 2, 10, 8), 160u + 23) << "after both layers";
}

// A level of the given size with a map file name; the rest is not used by the map reader.
LevelFile SizedLevel(int width, int height, int layers, const std::string& floor)
{
    LevelFile level;
    level.file = "maps\\t.lvl";
    level.mapFile = "maps\\t.map";
    level.width = width;
    level.height = height;
    level.layers = layers;
    level.floor = floor;
    return level;
}

// Byte of each cell: a value that differs for every layer and cell of a small map.
char CellByte(int block, int x, int y)
{
    // For blocks 0 to 2 of a 4 x 3 map this gives 1 to 124, every value distinct and nonzero, so a
    // zero read can only mean out of range. Example: block 2, cell (3, 2) is 100 + 20 + 3 + 1 =
    // 124.
    return static_cast<char>(block * 50 + y * 10 + x + 1);
}

TEST(LevelMapFile, ReadsEveryLayerAndTheFloorFromTheDataRoot)
{
    const gamefiles::ScratchDataRoot data;
    const LevelFile level = SizedLevel(4, 3, 2, "");
    std::string bytes;
    // Three blocks of 12 bytes: layers 0 and 1, then a floor block, because the floor picture name
    // is empty.
    for (int block = 0; block < 3; ++block) {
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                bytes += CellByte(block, x, y);
            }
        }
    }
    // Bytes past the last block must not make the file be refused.
    bytes += "trailing bytes are ignored";
    ASSERT_TRUE(data.Write("maps/t.map", bytes));

    LevelMapFile map;
    ASSERT_TRUE(map.Load(level));
    EXPECT_TRUE(map.HasFloorLayer());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(map.ObjectAt(0, x, y), static_cast<std::uint8_t>(CellByte(0, x, y)));
            EXPECT_EQ(map.ObjectAt(1, x, y), static_cast<std::uint8_t>(CellByte(1, x, y)));
            EXPECT_EQ(map.FloorAt(x, y), static_cast<std::uint8_t>(CellByte(2, x, y)));
        }
    }
    // Layers, columns and rows outside the map read as 0 instead of failing.
    EXPECT_EQ(map.ObjectAt(2, 0, 0), 0) << "no third layer";
    EXPECT_EQ(map.ObjectAt(0, 4, 0), 0) << "outside the map";
    EXPECT_EQ(map.ObjectAt(0, 0, -1), 0);
    EXPECT_EQ(map.FloorAt(-1, 0), 0);
}

TEST(LevelMapFile, FloorPictureLeavesNoFloorLayer)
{
    const LevelFile level = SizedLevel(2, 2, 1, "floor.tga");
    LevelMapFile map;
    // One 4-byte layer, and no floor block because a floor picture is named.
    ASSERT_TRUE(map.LoadBytes(level, std::string("\x01\x02\x03\x04\x05", 5)));
    EXPECT_FALSE(map.HasFloorLayer());
    // Cell (1, 1) is offset 1 * 2 + 1 = 3, which is the fourth byte.
    EXPECT_EQ(map.ObjectAt(0, 1, 1), 4);
    EXPECT_EQ(map.FloorAt(0, 0), 0) << "the fifth byte is past the blocks";
}

struct ShortCase {
    const char* label;
    int layers;
    const char* floor;
    std::size_t bytes;
    bool accepted;
};

TEST(LevelMapFile, ShorterThanTheBlocksIsRefused)
{
    // A 4 x 3 map needs 12 bytes per layer, plus one more block when the floor name is empty. Each
    // case checks the exact size against one byte less.
    const ShortCase cases[] = {
        {"TwoLayersAndFloorExact", 2, "", 3 * 12, true},
        {"TwoLayersAndFloorOneShort", 2, "", 3 * 12 - 1, false},
        {"TwoLayersWithFloorPicture", 2, "f.tga", 2 * 12, true},
        {"TwoLayersWithFloorPictureShort", 2, "f.tga", 2 * 12 - 1, false},
        {"Empty", 1, "", 0, false},
    };
    for (const ShortCase& c : cases) {
        // A fresh log and data root per case, so a message or file from one case cannot satisfy
        // the next.
        const gamefiles::LogCapture log;
        const gamefiles::ScratchDataRoot data;
        const LevelFile level = SizedLevel(4, 3, c.layers, c.floor);
        ASSERT_TRUE(data.Write("maps/t.map", std::string(c.bytes, '\x01')));
        LevelMapFile map;
        EXPECT_EQ(map.Load(level), c.accepted) << c.label;
        EXPECT_EQ(map.IsLoaded(), c.accepted) << c.label;
        if (!c.accepted) {
            EXPECT_TRUE(log.Has("Map file 'resources\\maps\\t.map' of level 'maps\\t.lvl' "
                                "refused: it holds " +
                                std::to_string(c.bytes) + " bytes"))
                << c.label << log.Text();
            // A refused map reads as all zero.
            EXPECT_EQ(map.ObjectAt(0, 0, 0), 0) << c.label;
        }
    }
}

TEST(LevelMapFile, MissingFileIsRefused)
{
    const gamefiles::LogCapture log;
    const gamefiles::ScratchDataRoot data;
    LevelMapFile map;
    // Nothing was written, so the map file is absent.
    EXPECT_FALSE(map.Load(SizedLevel(4, 3, 1, "")));
    EXPECT_TRUE(log.Has("refused: it cannot be opened")) << log.Text();
}

} // namespace
