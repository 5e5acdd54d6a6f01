/*
 * Implements the base rules' default operations and the helpers the game types combine into a
 * judgement: raising the outcome, querying ball lists, keeping the pocketed list, and the
 * first-contact and pot checks. RaiseTo keeps the greater of the stored and offered outcome, so a
 * later step cannot lower a foul set earlier. SaveState and RestoreState copy the outcome and ball
 * list around a trial shot.
 */
#include "GameRules.h"

#include <algorithm>

namespace corvanta {

GameRules::GameRules(const char* name) : name_(name)
{
    // The name is cut to kNameCapacity - 1 characters, which leaves room for the terminator
    // counted in kNameCapacity.
    if (name_.size() >= static_cast<std::size_t>(kNameCapacity))
        name_.resize(kNameCapacity - 1);
}

void GameRules::DrawHud(HudCanvas& font, const TurnFlags& turn, const ShotResult& result,
                        int width) const
{
    DrawTwoNames(font, turn, result, width, kHudFiltered);
}

void GameRules::DrawHudFixed(HudCanvas& font, const TurnFlags& turn, const ShotResult& result) const
{
    // DrawHud is virtual, so a game type's override is what gets drawn at the fixed width.
    DrawHud(font, turn, result, kFixedHudWidth);
}

void GameRules::SaveState()
{
    savedOutcome_ = outcome_;
    savedBalls_ = balls_;
}

int GameRules::TargetBall(const TurnFlags&) const
{
    // Walks the list in order and skips id 0. The first id still on the table is the target: with
    // balls 1..9 listed and 1 and 2 pocketed, it returns 3.
    for (int i = 0; i < balls_.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (balls_.onTable[k] && balls_.ids[k] != 0)
            return balls_.ids[k];
    }
    // When no listed ball remains, the count is returned, for example 9 for a list of nine balls.
    return balls_.count;
}

void GameRules::RestoreState()
{
    outcome_ = savedOutcome_;
    // SaveState does not keep the last legal pot, so RestoreState can only clear it.
    lastLegalPot_ = -1;
    balls_ = savedBalls_;
}

void GameRules::EvaluateSilently(const TurnFlags&, std::span<Ball>)
{
}

void GameRules::Rack(std::span<Ball> balls, int& ballCount, RandomSource&)
{
    RackForNetwork(balls, ballCount);
}

void GameRules::RackForNetwork(std::span<Ball>, int&)
{
}

void GameRules::RaiseOutcome(int value)
{
    RaiseTo(outcome_, value);
}

bool GameRules::AddPocketed(int id)
{
    // Rejects a bad count, a full list and any id outside 0..kBallRecords-1, so the write below
    // stays inside the array.
    if (pocketedCount_ < 0 || pocketedCount_ >= kPocketedCapacity || id < 0 || id >= kBallRecords)
        return false;
    pocketed_[static_cast<std::size_t>(pocketedCount_++)] = static_cast<std::int8_t>(id);
    return true;
}

int GameRules::RaiseTo(int& outcome, int value)
{
    outcome = std::max(outcome, value);
    // Returns the offered value, not the resulting outcome.
    return value;
}

bool GameRules::IsListed(int id, const BallList& list)
{
    for (int i = 0; i < list.count; ++i) {
        if (list.ids[static_cast<std::size_t>(i)] == id)
            return true;
    }
    return false;
}

int GameRules::PocketedCount(const BallList& list)
{
    int n = 0;
    for (int i = 0; i < list.count; ++i)
        n += list.onTable[static_cast<std::size_t>(i)] ? 0 : 1;
    return n;
}

bool GameRules::AllPocketed(const BallList& list)
{
    // An empty list counts as all pocketed, because 0 == 0.
    return PocketedCount(list) == list.count;
}

int GameRules::CountCushionBalls(std::span<const Ball> balls, int count)
{
    // A negative count is clamped to 0, and the count never runs past the span.
    const auto n = std::min(static_cast<std::size_t>(std::max(count, 0)), balls.size());
    return static_cast<int>(std::count_if(balls.begin(),
                                          balls.begin() + static_cast<std::ptrdiff_t>(n),
                                          [](const Ball& b) { return b.cushion != 0; }));
}

void GameRules::CheckFirstContact(const TurnFlags& turn, std::span<Ball> balls)
{
    if (balls.empty())
        return;
    if (balls[0].TakeFirstContact() != TargetBall(turn))
        RaiseTo(outcome_, kOutcomeFoul);
}

int GameRules::PotListed(int id, BallList& list, int& outcome)
{
    for (int i = 0; i < list.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (list.ids[k] == id) {
            // A match also records the ball as the last legal pot, which ComputerScore charges
            // travel for.
            RaiseTo(outcome, kOutcomeGoodShot);
            lastLegalPot_ = id;
            list.onTable[k] = 0;
            return kOutcomeGoodShot;
        }
    }
    // An id that is not in the list is a foul and marks nothing off.
    RaiseTo(outcome, kOutcomeFoul);
    return kOutcomeFoul;
}

void GameRules::PotInOrder(int id, BallList& list, int& outcome)
{
    // If no ball of the list is on the table, this call changes nothing.
    for (int i = 0; i < list.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!list.onTable[k])
            continue;
        if (list.ids[k] == id) {
            RaiseTo(outcome, kOutcomeGoodShot);
            lastLegalPot_ = id;
            list.onTable[k] = 0;
            return;
        }
        // A lower ball is still on the table.
        RaiseTo(outcome, kOutcomeFoul);
        // On a wrong-order pot the ball is still found further along and marked off. For example,
        // with 3 and 5 on the table, potting 5 fouls and clears 5.
        for (int j = i + 1; j < list.count; ++j) {
            const auto m = static_cast<std::size_t>(j);
            if (list.onTable[m] && list.ids[m] == id) {
                list.onTable[m] = 0;
                break;
            }
        }
        return;
    }
}

} // namespace corvanta
