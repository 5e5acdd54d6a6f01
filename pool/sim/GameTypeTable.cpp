#include "GameTypeTable.h"

#include "NineBallRules.h"
#include "ThreeBallRules.h"

#include <algorithm>

namespace corvanta {

namespace {
constexpr int kBreakMinimum = 4;
constexpr int kFixedHudWidth = 1024;
} // namespace

PlaceholderRules::PlaceholderRules(const char* name) : GameRules(name)
{
    Reset();
}

void PlaceholderRules::DrawHud(HudCanvas& font, const TurnFlags& turn, const ShotResult& result,
                               int width) const
{
    DrawTwoNames(font, turn, result, width, kHudFiltered);
}

void PlaceholderRules::DrawHudFixed(HudCanvas& font, const TurnFlags& turn,
                                    const ShotResult& result) const
{
    DrawTwoNames(font, turn, result, kFixedHudWidth, kHudPlain);
}

void PlaceholderRules::Reset()
{
    breakFlag_ = 1;
    balls_ = BallList::Range(1, 15);
    ClearPocketed();
}

void PlaceholderRules::EvaluateShot(TurnFlags& turn, std::span<Ball> balls, ShotResult& result)
{
    BeginJudgement();
    savedBalls_ = balls_;
    if (pocketedCount_ == 0)
        JudgeNothingPocketed(balls, result, ContactRule::Required, kBreakMinimum);
    for (const std::int8_t id : Pocketed()) {
        if (id == 0) {
            RaiseOutcome(kOutcomeScratch);
            continue;
        }
        PotListed(id, balls_, outcome_);
        if (AllPocketed(balls_))
            RaiseOutcome(turn.one ? kOutcomePlayerOneWon : kOutcomePlayerTwoWon);
    }
    if (RespotAfterFoul(result))
        balls_ = savedBalls_;
    Announce(turn, result);
    FinishJudgement();
}

void PlaceholderRules::Rack(std::span<Ball> balls, int& ballCount, RandomSource&)
{
    RackForNetwork(balls, ballCount);
}

void PlaceholderRules::RackForNetwork(std::span<Ball> balls, int& ballCount)
{
    RackFixed(balls, ballCount, 12.0f, {1, 2, 3, 4, 5}, {{10, 5}, {3, 8}, {2, 6}});
}

GameTypeTable::GameTypeTable()
{
    for (const GameTypeInfo& info : kGameTypes)
        rules_[static_cast<std::size_t>(info.code)] =
            std::make_unique<PlaceholderRules>(info.displayName);
    rules_[3] = std::make_unique<ThreeBallRules>();
    rules_[7] = std::make_unique<NineBallRules>();
    rules_[9] = std::make_unique<TenBallRules>();
}

int GameTypeTable::ClampType(int type)
{
    return std::clamp(type, 0, kGameTypeCount - 1);
}

GameRules& GameTypeTable::rulesFor(int type)
{
    return *rules_[static_cast<std::size_t>(ClampType(type))];
}

} // namespace corvanta
