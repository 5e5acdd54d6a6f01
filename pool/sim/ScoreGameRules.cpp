/*
 * Runs the judging frame shared by the two-score games. EvaluateShot snapshots both scores and the
 * balls list, JudgePots walks the pocketed balls and hands each to the game's JudgeBall, and a
 * foul that re-spots restores the snapshot. The silent path for trial shots calls
 * JudgeBallSilently and skips the snapshot, the announcement and FinishJudgement. Racks are either
 * a shuffled layout driven by the shared generator or the virtual network rack.
 */
#include "ScoreGameRules.h"

#include "RackShuffle.h"
#include "SimServices.h"

#include <string>

namespace corvanta {

namespace {
constexpr float kRackX0 = 12.0f;
constexpr int kLastBall = 15;
} // namespace

ScoreGameRules::ScoreGameRules(const char* name, const Variant& variant)
    : GameRules(name), variant_(variant)
{
    // Reset is final here, so the call from the constructor reaches this class's version.
    Reset();
}

void ScoreGameRules::DrawHud(HudCanvas& font, const TurnFlags& turn, const ShotResult& result,
                             int width) const
{
    DrawTwoNames(font, turn, result, width, variant_.nameFlag);
    const HudLayout at = HudLayout::ForWidth(width);
    font.text(at.x1, at.y2, at.right1, "Score:  " + std::to_string(scoreOne_),
              turn.one ? kHudTurnColour : kHudIdleColour, kHudPlain);
    font.text(at.x2, at.y2, at.right2, "Score:  " + std::to_string(scoreTwo_),
              turn.two ? kHudTurnColour : kHudIdleColour, kHudPlain);
}

void ScoreGameRules::Reset()
{
    ResetForBreak(kLastBall);
    scoreOne_ = 0;
    scoreTwo_ = 0;
}

bool ScoreGameRules::RaiseIfTableCleared()
{
    if (!AllPocketed(balls_))
        return false;
    // A tie goes to player two: at 8 to 8, scoreTwo_ < scoreOne_ is false.
    RaiseOutcome(scoreTwo_ < scoreOne_ ? kOutcomePlayerOneWon : kOutcomePlayerTwoWon);
    return true;
}

void ScoreGameRules::JudgePots(const TurnFlags& turn, std::span<Ball> balls, ShotResult* result)
{
    BeginJudgement();
    if (variant_.checksFirstContact)
        CheckFirstContact(turn, balls);
    if (pocketedCount_ == 0) {
        // With nothing pocketed, the variant's contact rule and the break minimum are handed on
        // and no JudgeBall is called.
        JudgeNothingPocketedOrSilently(balls, result, variant_.nothingPocketed, kBreakMinimum);
        return;
    }
    const bool playerOneShoots = turn.one != 0;
    for (const std::int8_t id : Pocketed()) {
        // The cue ball raises a scratch but the loop goes on, so object balls potted on the same
        // shot are still judged.
        if (id == 0) {
            RaiseOutcome(kOutcomeScratch);
            continue;
        }
        const bool decided =
            result ? JudgeBall(id, playerOneShoots) : JudgeBallSilently(id, playerOneShoots);
        if (decided)
            break;
    }
}

void ScoreGameRules::EvaluateShot(TurnFlags& turn, std::span<Ball> balls, ShotResult& result)
{
    const std::int32_t oneBefore = scoreOne_;
    const std::int32_t twoBefore = scoreTwo_;
    savedBalls_ = balls_;
    JudgePots(turn, balls, &result);
    // When the foul re-spots, the points and the balls list go back to how they stood before the
    // shot.
    if (RespotAfterFoul(result)) {
        scoreOne_ = oneBefore;
        scoreTwo_ = twoBefore;
        balls_ = savedBalls_;
    }
    Announce(turn, result);
    FinishJudgement();
}

void ScoreGameRules::EvaluateSilently(const TurnFlags& turn, std::span<Ball> balls)
{
    JudgePots(turn, balls, nullptr);
    ClearPocketed();
}

void ScoreGameRules::Rack(std::span<Ball> balls, int& ballCount, RandomSource& random)
{
    if (variant_.shuffledRack)
        RackShuffled(balls, ballCount, random);
    else
        RackForNetwork(balls, ballCount);
}

void ScoreGameRules::RackForNetwork(std::span<Ball> balls, int& ballCount)
{
    RackStandard(balls, ballCount);
}

void ScoreGameRules::RackShuffled(std::span<Ball> balls, int& ballCount, RandomSource& random)
{
    ballCount = PlaceRows(balls, kRackX0, {1, 2, 3, 4, 5});
    ballCount_ = ballCount;
    // Balls 8 and 5 trade places before the shuffle; the shuffle only moves balls 1..7 and 9..15,
    // so the 8 stays where it was put.
    SwapBalls(balls, 8, 5);
    SwapSolidsWithStripes(balls, random);
    CopyRestPositions(balls, ballCount);
}

void ScoreGameRules::RackStandard(std::span<Ball> balls, int& ballCount)
{
    RackFixed(balls, ballCount, kRackX0, {1, 2, 3, 4, 5}, {{10, 5}, {3, 8}, {2, 6}});
}

} // namespace corvanta
