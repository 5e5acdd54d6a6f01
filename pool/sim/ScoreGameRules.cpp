#include "ScoreGameRules.h"

#include "RackShuffle.h"
#include "SimServices.h"

#include <string>

namespace corvanta {

namespace {
constexpr int kFixedHudWidth = 1024;
constexpr float kRackX0 = 12.0f;
constexpr int kLastBall = 15;
} // namespace

ScoreGameRules::ScoreGameRules(const char* name, const Variant& variant)
    : GameRules(name), variant_(variant)
{
    Reset();
}

void ScoreGameRules::DrawHud(HudCanvas& font, const TurnFlags& turn, const ShotResult& result,
                             int width) const
{
    DrawTwoNames(font, turn, result, width, variant_.nameFlag);
    const HudLayout at = HudLayout::ForWidth(width);
    font.text(at.x1, at.y2, "Score:  " + std::to_string(scoreOne_),
              turn.one ? kHudTurnColour : kHudIdleColour, kHudPlain);
    font.text(at.x2, at.y2, "Score:  " + std::to_string(scoreTwo_),
              turn.two ? kHudTurnColour : kHudIdleColour, kHudPlain);
}

void ScoreGameRules::DrawHudFixed(HudCanvas& font, const TurnFlags& turn,
                                  const ShotResult& result) const
{
    DrawHud(font, turn, result, kFixedHudWidth);
}

void ScoreGameRules::Reset()
{
    breakFlag_ = 1;
    scoreOne_ = 0;
    scoreTwo_ = 0;
    balls_ = BallList::Range(1, kLastBall);
    ClearPocketed();
}

void ScoreGameRules::RaiseForClearedTable()
{
    RaiseOutcome(scoreTwo_ < scoreOne_ ? kOutcomePlayerOneWon : kOutcomePlayerTwoWon);
}

void ScoreGameRules::EvaluateShot(TurnFlags& turn, std::span<Ball> balls, ShotResult& result)
{
    BeginJudgement();
    const std::int32_t oneBefore = scoreOne_;
    const std::int32_t twoBefore = scoreTwo_;
    savedBalls_ = balls_;
    if (variant_.checksFirstContact)
        CheckFirstContact(turn, balls);
    if (pocketedCount_ == 0) {
        JudgeNothingPocketed(balls, result, variant_.nothingPocketed, kBreakMinimum);
    } else {
        for (const std::int8_t id : Pocketed()) {
            if (id == 0) {
                RaiseOutcome(kOutcomeScratch);
                continue;
            }
            if (JudgeBall(id, turn.one != 0))
                break;
        }
    }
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
    BeginJudgement();
    if (variant_.checksFirstContact)
        CheckFirstContact(turn, balls);
    if (pocketedCount_ == 0) {
        JudgeNothingPocketedSilently(balls, variant_.nothingPocketed);
    } else {
        for (const std::int8_t id : Pocketed()) {
            if (id == 0) {
                RaiseOutcome(kOutcomeScratch);
                continue;
            }
            if (JudgeBallSilently(id, turn.one != 0))
                break;
        }
    }
    ClearPocketed();
}

void ScoreGameRules::RackShuffled(std::span<Ball> balls, int& ballCount, RandomSource& random)
{
    ballCount = PlaceRows(balls, kRackX0, {1, 2, 3, 4, 5});
    ballCount_ = ballCount;
    SwapBalls(balls, 8, 5);
    SwapSolidsWithStripes(balls, random);
    CopyRestPositions(balls, ballCount);
}

void ScoreGameRules::RackStandard(std::span<Ball> balls, int& ballCount)
{
    RackFixed(balls, ballCount, kRackX0, {1, 2, 3, 4, 5}, {{10, 5}, {3, 8}, {2, 6}});
}

} // namespace corvanta
