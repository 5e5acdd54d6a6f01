// The hub's fixed exits: which map cell leads to which level file. In the hub this table, not
// the level file, decides where each exit goes and where returning players appear.
#pragma once

#include <array>

struct HubExit {
    const char* cell;      // map cell "x,y"
    const char* levelFile; // a level reference with start id 0
};

inline constexpr std::array<HubExit, 6> kHubExitTable = {{
    {"1,3", "maps\\z1_7.lvl"},
    {"1,6", "maps\\z1_3.lvl"},
    {"14,11", "maps\\z1_2.lvl"},
    {"14,3", "maps\\z1_5.lvl"},
    {"24,23", "maps\\tut_1.lvl"},
    {"38,10", "maps\\z1_10.lvl"},
}};
