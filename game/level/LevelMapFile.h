// The headerless map file of a level: `layers` object blocks of width x height bytes, one byte
// per map cell (0 = empty, else an object table id), then, for a level without a floor
// picture, one floor block. Only the blocks the level file promises are read; a shorter file
// is refused rather than read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct LevelFile;

class LevelMapFile {
public:
    // Offset of map cell (x, y) of object layer `layer`, and of the floor layer's cell.
    static std::size_t ObjectOffset(int layer, int x, int y, int width, int height);
    static std::size_t FloorOffset(int layers, int x, int y, int width, int height);

    // Reads resources\ + level.mapFile from the data root, sized by the level's width, height,
    // layers and floor. False, with a level-1 log line, when the file cannot be opened or is
    // shorter than those blocks; the map is then empty.
    bool Load(const LevelFile& level);
    // The same from bytes already in memory (the level's sizes must be within their bounds).
    bool LoadBytes(const LevelFile& level, std::string bytes);

    bool IsLoaded() const { return !bytes_.empty(); }
    bool HasFloorLayer() const { return floorLayer_; }
    // The byte of a map cell; 0 for a cell, layer or floor layer the map does not have.
    std::uint8_t ObjectAt(int layer, int x, int y) const;
    std::uint8_t FloorAt(int x, int y) const;

private:
    bool Inside(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }

    std::string bytes_; // exactly the blocks used
    int width_ = 0;
    int height_ = 0;
    int layers_ = 0;
    bool floorLayer_ = false;
};
