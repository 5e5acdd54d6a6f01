/*
 * Judges eight-ball shots. Solids live in balls_ and stripes in savedBalls_, and GroupOf maps a
 * player to one of them through oneHasSolids_. While openTable_ is set, contacts are free and the
 * first object ball potted assigns the groups. EvaluateShot copies both lists, checks the first
 * contact, judges the pocketed balls, respots the shooter's balls after a foul and announces.
 * EvaluateSilently does the same judgement with plain raises and without respot or announcement.
 * SaveState and RestoreState bracket trial shots.
 */
#include "EightBallRules.h"

#include "RackShuffle.h"
#include "SimServices.h"

namespace corvanta {

namespace {
// Passed to JudgeNothingPocketed on a real shot; the silent path takes no such value.
constexpr int kBreakMinimum = 4;
// The rack's starting x, shared by Rack and RackForNetwork.
constexpr float kRackX0 = 10.0f;
// The place Rack swaps with the eight ball.
constexpr int kMiddleOfRowThree = 5;

bool AnyPocketed(const BallList& list)
{
    return GameRules::PocketedCount(list) != 0;
}
} // namespace

EightBallRules::EightBallRules() : GameRules("EIGHT BALL")
{
    Reset();
}

const BallList& EightBallRules::GroupOf(bool playerOne) const
{
    // Player one gets balls_ exactly when oneHasSolids_ is set. With oneHasSolids_ = 0,
    // GroupOf(true) is savedBalls_ and GroupOf(false) is balls_.
    return (playerOne == (oneHasSolids_ != 0)) ? balls_ : savedBalls_;
}

BallList& EightBallRules::GroupOf(bool playerOne)
{
    return (playerOne == (oneHasSolids_ != 0)) ? balls_ : savedBalls_;
}

void EightBallRules::DrawHud(HudCanvas& font, const TurnFlags& turn, const ShotResult& result,
                             int width) const
{
    // Before groups are set, both names are drawn the shared way with no group labels.
    if (openTable_) {
        DrawTwoNames(font, turn, result, width, kHudFiltered);
        return;
    }
    const HudLayout at = HudLayout::ForWidth(width);
    const std::uint32_t one = turn.one ? kHudTurnColour : kHudIdleColour;
    const std::uint32_t two = turn.two ? kHudTurnColour : kHudIdleColour;
    const char* const labelOne = oneHasSolids_ ? "Solids" : "Stripes";
    const char* const labelTwo = oneHasSolids_ ? "Stripes" : "Solids";
    // Each name is coloured by its turn flag. The name line is filtered for player one only while
    // player one holds solids.
    font.text(at.x1, at.y1, at.right1, result.playerOneName, one,
              oneHasSolids_ ? kHudFiltered : kHudPlain);
    font.text(at.x1, at.y2, at.right1, labelOne, one, kHudPlain);
    font.text(at.x2, at.y1, at.right2, result.playerTwoName, two, kHudPlain);
    font.text(at.x2, at.y2, at.right2, labelTwo, two, kHudPlain);
}

void EightBallRules::Reset()
{
    ResetForBreak(7); // the solids; the stripes take the second list
    openTable_ = 1;
    oneHasSolids_ = 1;
    // The stripes' list holds ids 9 to 15.
    savedBalls_ = BallList::Range(9, 15);
    lastLegalPot_ = -1;
}

void EightBallRules::SaveState()
{
    // lastLegalPot_ is not saved; RestoreState always resets it to -1.
    savedOutcome_ = outcome_;
    solidsCopy_ = balls_;
    stripesCopy_ = savedBalls_;
    savedOpenTable_ = openTable_;
    savedOneHasSolids_ = oneHasSolids_;
}

void EightBallRules::RestoreState()
{
    outcome_ = savedOutcome_;
    balls_ = solidsCopy_;
    savedBalls_ = stripesCopy_;
    openTable_ = savedOpenTable_;
    oneHasSolids_ = savedOneHasSolids_;
    lastLegalPot_ = -1;
}

int EightBallRules::TargetBall(const TurnFlags& turn) const
{
    // On an open table the search runs over balls_ whatever the turn; otherwise it runs over the
    // shooter's group. The first listed ball still on the table with a nonzero id is the target.
    const BallList& group = openTable_ ? balls_ : GroupOf(turn.one != 0);
    for (int i = 0; i < group.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (group.onTable[k] && group.ids[k] != 0)
            return group.ids[k];
    }
    // If no such ball is found, the open table returns balls_.count and a set table returns the
    // eight ball.
    return openTable_ ? balls_.count : kEightBall;
}

void EightBallRules::RaiseOutcome(int value)
{
    const bool storedFoul = IsFoulOrScratch(outcome_);
    const bool storedWin = outcome_ == kOutcomePlayerOneWins || outcome_ == kOutcomePlayerTwoWins;
    const bool valueFoul = IsFoulOrScratch(value);
    const bool valueWin = value == kOutcomePlayerOneWins || value == kOutcomePlayerTwoWins;
    // A foul and a win in the same shot hand the game to the other side. A stored scratch followed
    // by kOutcomePlayerOneWins becomes kOutcomePlayerTwoWon, and a stored win followed by a foul
    // flips the same way.
    if (storedFoul && valueWin)
        outcome_ = value == kOutcomePlayerOneWins ? kOutcomePlayerTwoWon : kOutcomePlayerOneWon;
    else if (valueFoul && storedWin)
        outcome_ = outcome_ == kOutcomePlayerOneWins ? kOutcomePlayerTwoWon : kOutcomePlayerOneWon;
    else
        RaiseTo(outcome_, value);
}

void EightBallRules::Raise(int value, bool plain)
{
    // The plain raise skips the foul-and-win flip; the silent judgement uses it.
    if (plain)
        RaiseTo(outcome_, value);
    else
        RaiseOutcome(value);
}

void EightBallRules::CheckEightBallContact(const TurnFlags& turn, std::span<Ball> balls)
{
    if (balls.empty())
        return;
    // The cue ball's first contact, -1 when it touched nothing. No contact at all is a foul.
    const int contact = balls[0].TakeFirstContact();
    if (contact == -1) {
        RaiseTo(outcome_, kOutcomeFoul);
        return;
    }
    // On an open table any first contact is legal.
    if (openTable_)
        return;
    for (const bool playerOne : {true, false}) {
        if (!(playerOne ? turn.one : turn.two))
            continue;
        const BallList& group = GroupOf(playerOne);
        // The eight is a legal first contact only once the shooter's group is all down; any other
        // contact must be in the shooter's own group.
        const bool legal = contact == kEightBall ? AllPocketed(group) : IsListed(contact, group);
        if (!legal)
            RaiseTo(outcome_, kOutcomeFoul);
    }
}

void EightBallRules::JudgePocketed(const TurnFlags& turn, bool plain)
{
    // Balls are judged in pocketing order, so an early pot can set the groups that judge a later
    // one.
    for (const std::int8_t id : Pocketed()) {
        if (id == 0) {
            Raise(kOutcomeScratch, plain);
            // A scratch with the own group already down loses.
            if (turn.one && AllPocketed(GroupOf(true)))
                Raise(kOutcomePlayerTwoWon, plain);
            if (turn.two && AllPocketed(GroupOf(false)))
                Raise(kOutcomePlayerOneWon, plain);
        } else if (id == kEightBall) {
            // The eight on an open table loses for the shooter.
            if (openTable_) {
                Raise(turn.one ? kOutcomePlayerTwoWon : kOutcomePlayerOneWon, plain);
                continue;
            }
            if (turn.one)
                Raise(AllPocketed(GroupOf(true)) ? kOutcomePlayerOneWins : kOutcomePlayerTwoWon,
                      plain);
            if (turn.two)
                Raise(AllPocketed(GroupOf(false)) ? kOutcomePlayerTwoWins : kOutcomePlayerOneWon,
                      plain);
        } else {
            if (openTable_) {
                // Player one potting a solid, or player two potting a stripe, gives player one
                // solids. For example, player two pots 11: oneHasSolids_ = 1 and player two takes
                // stripes.
                if (turn.one)
                    oneHasSolids_ = id < kEightBall ? 1 : 0;
                if (turn.two)
                    oneHasSolids_ = id > kEightBall ? 1 : 0;
                openTable_ = 0;
            }
            int forOne = kOutcomeNone;
            int forTwo = kOutcomeNone;
            const int a = PotListed(id, GroupOf(true), forOne);
            const int b = PotListed(id, GroupOf(false), forTwo);
            // Both groups are updated through PotListed; only the shooter's result is raised.
            Raise(turn.one ? a : b, plain);
        }
    }
}

void EightBallRules::RespotShootersBalls(const TurnFlags& turn, ShotResult& result)
{
    if (!IsFoulOrScratch(outcome_))
        return;
    BallList& own = GroupOf(turn.one != 0);
    // The pre-shot copy matching the shooter's group.
    const BallList& ownCopy = &own == &balls_ ? solidsCopy_ : stripesCopy_;
    for (const std::int8_t id : Pocketed()) {
        if (id != 0 && IsListed(id, own)) {
            result.AddRespot(id);
            // Any own ball pocketed during a foul puts back the whole group list as it stood
            // before the shot.
            own = ownCopy;
        }
    }
    // If neither group had a ball down before the shot, the table opens again.
    if (!AnyPocketed(solidsCopy_) && !AnyPocketed(stripesCopy_))
        openTable_ = 1;
}

void EightBallRules::EvaluateShot(TurnFlags& turn, std::span<Ball> balls, ShotResult& result)
{
    BeginJudgement();
    // Copies of both lists taken before judging, for RespotShootersBalls.
    solidsCopy_ = balls_;
    stripesCopy_ = savedBalls_;
    CheckEightBallContact(turn, balls);
    // The first contact has already been judged by CheckEightBallContact above, so the shared
    // judgement is passed ContactRule::Ignored.
    if (pocketedCount_ == 0)
        JudgeNothingPocketed(balls, result, ContactRule::Ignored, kBreakMinimum);
    else
        JudgePocketed(turn, false);
    RespotShootersBalls(turn, result);
    Announce(turn, result);
    FinishJudgement();
}

void EightBallRules::EvaluateSilently(const TurnFlags& turn, std::span<Ball> balls)
{
    BeginJudgement();
    CheckEightBallContact(turn, balls);
    if (pocketedCount_ == 0)
        JudgeNothingPocketedSilently(balls, ContactRule::Ignored);
    else
        JudgePocketed(turn, true);
    // Leaves the pocketed list empty for the next trial.
    ClearPocketed();
}

void EightBallRules::Rack(std::span<Ball> balls, int& ballCount, RandomSource& random)
{
    // Rows of 1 to 5 from x = 10; the count placed goes both to the caller and to ballCount_.
    ballCount = PlaceRows(balls, kRackX0, {1, 2, 3, 4, 5});
    ballCount_ = ballCount;
    SwapBalls(balls, kEightBall, kMiddleOfRowThree);
    // The only generator use in racking. RackForNetwork replaces it with fixed swaps.
    SwapSolidsWithStripes(balls, random);
    CopyRestPositions(balls, ballCount);
}

void EightBallRules::RackForNetwork(std::span<Ball> balls, int& ballCount)
{
    // Takes no generator: the same rows, with a fixed list of pairs given to RackFixed.
    RackFixed(balls, ballCount, kRackX0, {1, 2, 3, 4, 5}, {{10, 5}, {3, 8}, {2, 6}});
}

} // namespace corvanta
