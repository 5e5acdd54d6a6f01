// The level file (.lvl) read into a plain record: every setting, table and position the level
// loader uses, checked against the bounds below before anything is built from it. A file that
// breaks a bound or lacks a required element is refused whole, with one log line naming it.
#pragma once

#include "XPoint.h"

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

class XXMLNode;

// One start position: the map cells of player 1 and player 2 (the grid cell is one more on
// each axis, past the border ring).
struct LevelStartPosition {
    XPoint player1;
    XPoint player2;
    friend bool operator==(const LevelStartPosition&, const LevelStartPosition&) = default;
};

// Key text ("x,y", as XPoint::ToString(",") writes it) to value; a key that appears again in
// the file keeps its first value.
using LevelKeyedList = std::map<std::string, std::string>;

struct LevelFile {
    static constexpr int kObjectTableSize = 256; // one entry per map byte; byte 0 = empty cell
    static constexpr int kMaxMapSide = 1024;     // cells, width and height without the ring
    static constexpr int kMaxLayers = 8;
    static constexpr int kMaxTileSize = 256;        // pixels
    static constexpr int kMaxTimeLimit = 24 * 3600; // seconds
    static constexpr int kDefaultRegionSize = 4;    // tiles

    std::string levelRef;     // as given to the reader
    std::string file;         // the reference's file part, under resources\ (kHubLevelFile for "")
    int startId = 0;          // the reference's start id; >= 0
    std::string friendlyName; // the file when the root has no "friendlyname"
    std::string music;        // under resources\; "" = the playlist's next song
    std::string messageFont;  // font stem under resources\; "" = none
    bool hub = false;
    bool ignorePowerUpDifficulty = false;
    std::string completionKey; // object file; "" = none
    bool borderWanted = false; // the root has a "borderobject" element
    std::string borderObject;  // its object file

    // Object file by map byte; entries without an "object" stay empty, entry 0 always does.
    std::array<std::string, kObjectTableSize> objectTable;

    std::string mapFile;                 // under resources\, the text of "map"
    int width = 0;                       // cells, 1..kMaxMapSide
    int height = 0;                      // cells, 1..kMaxMapSide
    int tileSize = 0;                    // pixels, 1..kMaxTileSize
    int regionSize = kDefaultRegionSize; // tiles, 1..min(grid width, grid height)
    int layers = 1;                      // object layers in the map file, 1..kMaxLayers
    std::string floor; // floor picture under resources\; "" = the map file's floor layer

    LevelKeyedList exits;     // map cell -> level reference ("startid:file"); empty in a hub
    LevelKeyedList infoItems; // map cell -> campaign string id in decimal
    LevelKeyedList drops;     // map cell -> object file the object there drops
    bool hasTimeLimit = false;
    int timeLimit = 0; // seconds, 0..kMaxTimeLimit; read whatever the game mode
    std::vector<LevelStartPosition> startPositions; // at least one, every cell inside the map

    int GridWidth() const { return width + 2; }
    int GridHeight() const { return height + 2; }
    // The start position the reference selects: its start id, or 0 when there is no such one.
    int StartIndex() const;
    // Bytes the map file must hold: the object layers, plus the floor layer without a floor
    // picture.
    std::size_t MapFileLength() const;
};

// Reads resources\ + the reference's file part (an empty one means the hub) from the data root.
// False, with a level-1 log line saying why, when the file cannot be parsed, a required element
// or attribute is missing, or a value is out of bounds; out is then unspecified.
bool ReadLevelFile(const std::string& levelRef, LevelFile& out);
// The same from a parsed document.
bool ReadLevelDocument(const XXMLNode& root, const std::string& levelRef, LevelFile& out);
