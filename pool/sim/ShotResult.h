// Outcome codes of a judged shot, the list of ball numbers the rules keep, and the record
// the rules hand back to the application after a shot. Plain records: the application, the
// screens and the network code read them directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace corvanta {

// A shot's outcome; during a judgement it only ever rises. 3/7 and 4/8 mean the same to the
// application; the single-player games use 3 for "game over, no result" and 4 for a cleared
// table.
enum ShotOutcome : std::int32_t {
    kOutcomeNone = 0,
    kOutcomeMiss = 1,
    kOutcomeGoodShot = 2,
    kOutcomePlayerOneWins = 3,
    kOutcomePlayerTwoWins = 4,
    kOutcomeFoul = 5,
    kOutcomeScratch = 6,
    kOutcomePlayerOneWon = 7,
    kOutcomePlayerTwoWon = 8,
};

inline constexpr bool IsGameOver(std::int32_t o)
{
    return o == kOutcomePlayerOneWins || o == kOutcomePlayerTwoWins || o == kOutcomePlayerOneWon ||
           o == kOutcomePlayerTwoWon;
}
inline constexpr bool IsFoulOrScratch(std::int32_t o)
{
    return o == kOutcomeFoul || o == kOutcomeScratch;
}

// Up to 20 ball numbers, each with an on-table flag (1 = still to be played).
struct BallList {
    static constexpr int kCapacity = 20;
    std::int32_t count = 0;
    std::array<std::int8_t, kCapacity> ids{};
    std::array<std::uint8_t, kCapacity> onTable{};

    // The balls first..last, all on the table.
    static BallList Range(int first, int last);
    bool operator==(const BallList&) const = default;
};

// Whose turn it is; in two-player play exactly one flag is set.
struct TurnFlags {
    std::uint8_t one = 1;
    std::uint8_t two = 0;

    void Invert()
    {
        one = !one;
        two = !two;
    }
};

// What the rules hand back after a shot.
struct ShotResult {
    static constexpr int kRespotCapacity = 30;
    static constexpr int kMessageCapacity = 100; // bytes of the message field, terminator included

    std::int32_t outcome = kOutcomeNone;
    std::string message; // shown in the middle of the screen after the shot
    std::int32_t respotCount = 0;
    std::array<std::int32_t, kRespotCapacity> respot{};
    std::string playerOneName; // set by the application
    std::string playerTwoName;
    // -1 nothing to record, 0 / 1 the Tarvo Pool (9) / (15) top players, 2 the tournament.
    std::int32_t highScoreKind = -1;
    std::int32_t score = 0;
    std::uint8_t restart = 0; // the break was void: the game restarts
    std::int32_t winsOne = 0; // games won since the match began
    std::int32_t winsTwo = 0;

    // Appends to the re-spot list; false when the list is full or the id is not a ball.
    bool AddRespot(int id);
    // Writes a printf-style message, cut to the field's 99 bytes.
    void SetMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

} // namespace corvanta
