// The eleven game types: their codes, display names and balls in play, and the table that
// owns one rules object per type for the life of the application. The objects are created
// once and reset at every game start, so a type's rules keep no state between games.
#pragma once

#include "GameRules.h"

#include <array>
#include <memory>

namespace corvanta {

class TarvoContestRules;

struct GameTypeInfo {
    int code;
    const char* displayName;
    int ballsInPlay; // cue ball included
};

inline constexpr int kGameTypeCount = 11;
inline constexpr int kContestGameType = 2;
inline constexpr int kEightBallGameType = 5; // the current rules until a type is chosen
inline constexpr std::array<GameTypeInfo, kGameTypeCount> kGameTypes = {{
    {0, "TARVO (9)", 10},
    {1, "TARVO (15)", 16},
    {2, "TARVO (9) TM", 10},
    {3, "THREE BALL", 4},
    {4, "STRAIGHT", 16},
    {5, "EIGHT BALL", 16},
    {6, "FIFTEEN BALL", 16},
    {7, "NINE BALL", 10},
    {8, "ROTATION", 16},
    {9, "TEN BALL", 11},
    {10, "BLACKJACK", 16},
}};

class GameTypeTable {
public:
    GameTypeTable();
    ~GameTypeTable();
    GameTypeTable(const GameTypeTable&) = delete;
    GameTypeTable& operator=(const GameTypeTable&) = delete;

    // The rules of game type `type`, clamped to 0..10.
    GameRules& rulesFor(int type);
    static int ClampType(int type);
    // The tournament rules, which also take the received rack and write the record texts.
    TarvoContestRules& contestRules() { return *contest_; }

private:
    std::array<std::unique_ptr<GameRules>, kGameTypeCount> rules_;
    TarvoContestRules* contest_ = nullptr; // owned by rules_
};

} // namespace corvanta
