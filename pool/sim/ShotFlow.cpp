/*
 * Drives the rules around a shot without drawing. StartGame resets and racks; EndOfShot clears the
 * re-spot list and has the rules judge. After a foul or scratch, EndOfShot puts the cue ball back
 * and calls RespotBalls, then clears the cushion flags. RespotBalls and PlaceCueBall test overlaps
 * only against balls whose onTable flag is set, which is why the cue ball is taken off the table
 * while balls are re-spotted.
 */
#include "ShotFlow.h"

#include "GameRules.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

namespace {

constexpr std::size_t kRackedRecords = 16;

bool OverlapsAnyOnTable(std::span<const Ball> inPlay, std::size_t self)
{
    for (std::size_t j = 0; j < inPlay.size(); ++j) {
        if (j != self && inPlay[j].onTable && inPlay[self].Overlaps(inPlay[j]))
            return true;
    }
    return false;
}

void ShiftTowardCentre(Ball& ball)
{
    // x = 0.5 becomes -1.28; x = 0 moves to +1.78.
    ball.position.x += ball.position.x > 0.0f ? -kRespotShift : kRespotShift;
}

} // namespace

void StartGame(GameRules& rules, std::span<Ball> balls, int& ballCount, RandomSource& random,
               bool network, ShotResult& result)
{
    for (std::size_t i = 0; i < balls.size(); ++i) {
        Ball& b = balls[i];
        // Every record gets id = index, but only the first 16 are put back in play.
        b.id = static_cast<std::int32_t>(i);
        if (i >= kRackedRecords)
            continue;
        b.position.y = kClothHeight;
        b.onTable = 1;
        b.falling = 0;
        b.velocity = {};
        b.spin = {};
    }
    rules.Reset();
    if (network)
        rules.RackForNetwork(balls, ballCount);
    else
        rules.Rack(balls, ballCount, random);
    result.outcome = kOutcomeNone;
    result.restart = 0;
}

EndOfShotReport EndOfShot(GameRules& rules, TurnFlags& turn, std::span<Ball> balls, int ballCount,
                          ShotResult& result)
{
    const auto inPlay =
        balls.first(std::min(balls.size(), static_cast<std::size_t>(std::max(ballCount, 0))));
    EndOfShotReport report;
    // Cleared first so the list holds only the balls the rules add while judging this shot.
    result.respotCount = 0;
    rules.EvaluateShot(turn, balls, result);
    report.outcome = result.outcome;
    report.gameOver = IsGameOver(result.outcome);
    report.restart = result.restart != 0;

    if (IsFoulOrScratch(result.outcome) && !inPlay.empty()) {
        Ball& cue = inPlay[0];
        cue.velocity = {};
        cue.position.y = kFoulCueHeight;
        cue.onTable = 1;
        // Without ball in hand the cue ball keeps its x and z at the foul height, unless balls are
        // re-spotted below.
        if (rules.BallInHandAfterFoul()) {
            cue.position.x = 0.0f;
            cue.position.z = 0.0f;
            report.ballInHand = true;
        }
        RespotBalls(inPlay, result);
        report.respotted = result.respotCount;
    }
    ClearCushionFlags(inPlay);
    return report;
}

void RespotBalls(std::span<Ball> inPlay, const ShotResult& result)
{
    if (result.respotCount <= 0 || inPlay.empty())
        return;
    // The count is capped at the list's 30 entries. Ids of 0 or beyond the span are skipped, so
    // the cue ball is never re-spotted from the list.
    const int count = std::min(result.respotCount, ShotResult::kRespotCapacity);
    const auto listed = [&](int k) -> Ball* {
        const int id = result.respot[static_cast<std::size_t>(k)];
        if (id <= 0 || static_cast<std::size_t>(id) >= inPlay.size())
            return nullptr;
        return &inPlay[static_cast<std::size_t>(id)];
    };

    Ball& cue = inPlay[0];
    cue.onTable = 0; // off the table while the balls come back
    // Pass 0 re-spots each ball and shifts it once if it overlaps. Pass 1 tests every listed ball
    // again once the whole list is placed and may shift it a second time.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < count; ++k) {
            Ball* ball = listed(k);
            if (!ball)
                continue;
            if (pass == 0)
                ball->Respot();
            if (OverlapsAnyOnTable(inPlay, static_cast<std::size_t>(ball - inPlay.data())))
                ShiftTowardCentre(*ball);
        }
    }
    for (int k = 0; k < count; ++k) {
        if (Ball* ball = listed(k))
            ball->position.y = kClothHeight; // where the drop animation leaves it
    }
    cue.onTable = 1;
    cue.position.x = 0.0f;
    cue.position.z = 0.0f;
}

void ClearCushionFlags(std::span<Ball> inPlay)
{
    for (Ball& b : inPlay)
        b.cushion = 0;
}

bool PlaceCueBall(std::span<Ball> inPlay, float x, float z)
{
    if (inPlay.empty() || !std::isfinite(x) || !std::isfinite(z))
        return false;
    Ball& cue = inPlay[0];
    const Vec3 before = cue.position;
    cue.position = {x, kClothHeight, z};
    // The position is written before the test because OverlapsAnyOnTable reads it from the span;
    // the old one is put back on failure.
    if (OverlapsAnyOnTable(inPlay, 0)) {
        cue.position = before;
        return false;
    }
    cue.onTable = 1;
    cue.velocity = {};
    cue.restPosition = cue.position;
    return true;
}

} // namespace corvanta
