// One entry of a high-score table, a plain value copied in and out of the tables.
// The score id ties the entry to one player's run so that later saves update it.
#pragma once

#include <cstdint>
#include <string>

struct ScoreRecord {
    int score = 0;             // points
    std::uint32_t scoreId = 0; // unique per player of a game; written in hexadecimal
    std::string name;          // the player's name as first recorded
    std::string zone;          // kept with the entry; empty for new players

    friend bool operator==(const ScoreRecord&, const ScoreRecord&) = default;
};
