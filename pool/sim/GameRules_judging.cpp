/*
 * Holds the judgement steps the game types call in order. BeginJudgement clears the outcome, and
 * the later steps raise it. Announce turns the outcome into a message, a turn change and a win
 * count. FinishJudgement empties the pocketed list and ends the break. The silent variant leaves
 * ShotResult alone so trial shots can use it.
 */
#include "GameRules.h"

namespace corvanta {

void GameRules::ResetForBreak(int lastBall)
{
    breakFlag_ = 1;
    balls_ = BallList::Range(1, lastBall);
    ClearPocketed();
}

void GameRules::JudgeNothingPocketed(std::span<const Ball> balls, ShotResult& result,
                                     ContactRule rule, int breakMinimum)
{
    // Touched means the cue ball made any contact. Under ContactRule::Ignored, a shot that hits
    // nothing is still a miss rather than a foul.
    const bool touched = !balls.empty() && balls[0].contactCount != 0;
    RaiseTo(outcome_, rule == ContactRule::Ignored || touched ? kOutcomeMiss : kOutcomeFoul);
    // Counts cushion contacts over the balls the rack placed, using ballCount_.
    const int reached = CountCushionBalls(balls, ballCount_);
    if (breakFlag_) {
        // On the break, too few balls reaching a cushion restarts the game: with a minimum of 4,
        // three balls restart it. The outcome drops to none, so Announce neither passes the turn
        // nor overwrites the message.
        if (reached < breakMinimum) {
            result.restart = 1;
            result.SetMessage("Invalid shot ! Game will restart .");
            outcome_ = kOutcomeNone;
        }
    } else if (reached == 0) {
        // After the break, a shot where no ball reached a cushion is a foul even if it touched a
        // ball.
        RaiseOutcome(kOutcomeFoul);
    }
}

void GameRules::JudgeNothingPocketedSilently(std::span<const Ball> balls, ContactRule rule)
{
    const bool touched = !balls.empty() && balls[0].contactCount != 0;
    RaiseTo(outcome_, rule == ContactRule::Ignored || touched ? kOutcomeMiss : kOutcomeFoul);
    // The silent variant never restarts, so a short break stays a miss or a foul.
    if (!breakFlag_ && CountCushionBalls(balls, ballCount_) == 0)
        RaiseOutcome(kOutcomeFoul);
}

void GameRules::JudgeNothingPocketedOrSilently(std::span<const Ball> balls, ShotResult* result,
                                               ContactRule rule, int breakMinimum)
{
    if (result)
        JudgeNothingPocketed(balls, *result, rule, breakMinimum);
    else
        JudgeNothingPocketedSilently(balls, rule);
}

bool GameRules::RespotAfterFoul(ShotResult& result)
{
    // Only fouls and scratches re-spot, and the cue ball (id 0) is never added.
    if (!IsFoulOrScratch(outcome_))
        return false;
    for (const std::int8_t id : Pocketed()) {
        if (id != 0)
            result.AddRespot(id);
    }
    return true;
}

void GameRules::Announce(TurnFlags& turn, ShotResult& result) const
{
    result.outcome = outcome_;
    switch (outcome_) {
    case kOutcomeMiss:
        // A miss, foul or scratch passes the turn; a good shot or a win keeps it.
        turn.Invert();
        result.SetMessage("Miss the shot . Next player . . .");
        break;
    case kOutcomeGoodShot:
        result.SetMessage("Good Shot! Shoot again .");
        break;
    case kOutcomePlayerOneWins:
    case kOutcomePlayerOneWon:
        result.SetMessage("Game over! %s is the winner!", result.playerOneName.c_str());
        ++result.winsOne;
        break;
    case kOutcomePlayerTwoWins:
    case kOutcomePlayerTwoWon:
        result.SetMessage("Game over! %s is the winner!", result.playerTwoName.c_str());
        ++result.winsTwo;
        break;
    case kOutcomeFoul:
        turn.Invert();
        result.SetMessage("Foul! Next Player . . .");
        break;
    case kOutcomeScratch:
        turn.Invert();
        result.SetMessage("Scratch! Next Player . . .");
        break;
    default:
        break;
    }
}

void GameRules::FinishJudgement()
{
    ClearPocketed();
    // Clearing the flag here means only the first judged shot after ResetForBreak is treated as a
    // break.
    breakFlag_ = 0;
}

} // namespace corvanta
