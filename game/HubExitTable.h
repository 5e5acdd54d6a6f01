// The hub's fixed exit table: which hub cells lead anywhere, where each leads, and where the
// players reappear when they come back from that level (beside its exit).
#pragma once

#include <array>

struct HubExit {
    const char* cell; // map cell key "x,y"
    const char* file; // level file, start id 0
};

inline constexpr std::array<HubExit, 6> kHubExitTable = {{{"1,3", "maps\\z1_7.lvl"},
                                                          {"1,6", "maps\\z1_3.lvl"},
                                                          {"14,11", "maps\\z1_2.lvl"},
                                                          {"14,3", "maps\\z1_5.lvl"},
                                                          {"24,23", "maps\\tut_1.lvl"},
                                                          {"38,10", "maps\\z1_10.lvl"}}};
