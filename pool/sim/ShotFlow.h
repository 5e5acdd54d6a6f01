// What the application does to the balls and the rules around a shot, without drawing,
// sound or waiting: start a game, judge the finished shot, put the cue ball back after a
// foul, re-spot balls clear of the others and clear the cushion flags. The frame adds its
// camera, banners and animations around these; tests play whole games through them.
#pragma once

#include "Ball.h"
#include "ShotResult.h"

#include <span>

namespace corvanta {

class GameRules;
class RandomSource;

inline constexpr float kFoulCueHeight = 3.0f; // the cue ball waits above the cloth after a foul
inline constexpr float kRespotShift = 1.78f;  // one ball diameter, toward x = 0

struct EndOfShotReport {
    int outcome = kOutcomeNone;
    bool gameOver = false;   // outcome 3, 4, 7 or 8: the caller starts the next game
    bool restart = false;    // the break was void: the caller starts the game again
    bool ballInHand = false; // the cue ball waits at (0, 3, 0) for PlaceCueBall
    int respotted = 0;       // balls put back on the table
};

// A new game: the first 16 records back in play at cloth height, still, with id = index;
// the rules reset and rack (the network rack when `network`); outcome and restart cleared.
void StartGame(GameRules& rules, std::span<Ball> balls, int& ballCount, RandomSource& random,
               bool network, ShotResult& result);

// After every ball rests: clears the re-spot count, judges, and after a foul or scratch puts
// the cue ball back (in hand when the rules allow) and re-spots; clears the cushion flags.
// `balls` is the whole array, `ballCount` the balls in play.
EndOfShotReport EndOfShot(GameRules& rules, TurnFlags& turn, std::span<Ball> balls, int ballCount,
                          ShotResult& result);

// Re-spots the balls listed in `result`, each shifted by a ball diameter toward x = 0 while
// it overlaps a ball on the table, at most twice; then the cue ball goes to (0, 0).
void RespotBalls(std::span<Ball> inPlay, const ShotResult& result);

void ClearCushionFlags(std::span<Ball> inPlay);

// Ends ball in hand: the cue ball dropped onto the cloth at (x, z). False, and the ball left
// as it was, for a non-finite position or one overlapping a ball on the table.
bool PlaceCueBall(std::span<Ball> inPlay, float x, float z);

} // namespace corvanta
