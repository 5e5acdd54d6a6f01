// One player's counters for the level being played: kills, crystals and the exit bonuses that
// the summary and the side bar show. A plain record owned by the level, all 0 on entry.
#pragma once

struct PlayerLevelStats {
    int killPoints = 0; // points of every credited kill
    int totalBonus = 0; // the four bonuses added up when the player leaves
    int generatorsKilled = 0;
    int generatorBonus = 0;
    int creaturesKilled = 0;
    int creatureBonus = 0;
    int crystalsCollected = 0;
    int crystalBonus = 0;
    int allCrystalsBonus = 0;

    friend bool operator==(const PlayerLevelStats&, const PlayerLevelStats&) = default;
};
