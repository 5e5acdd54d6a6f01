/*
 * Runs the shared Tarvo Pool scoring. Reset sets the counters and opens the sequence with a
 * separator. EvaluateShot scores each pocketed ball through ScorePot, closes the run on a miss and
 * takes a shot away, and DrawHud shows the sequence and counters. EvaluateSilently judges pots
 * without changing the score, the sequence or the shots. The nine- and fifteen-ball classes differ
 * only in their settings table and rack.
 */
#include "TarvoPoolRules.h"

#include "SimServices.h"

#include <cstdio>

namespace corvanta {

namespace {
constexpr std::uint32_t kShadowColour = 0xFF000000;
constexpr std::uint32_t kSequenceColour = 0xFFFFFF00;
constexpr std::uint32_t kCounterColour = 0xFF00FF00;

constexpr TarvoSettings kNineSettings = {
    .name = "TARVO (9)",
    .lastBall = 9,
    .shots = 20,
    .highScoreKind = 0,
    .nothingPocketed = "No ball pocketed .",
    .potted = "Good Shot! ",
    .clearedBeforeScore = "Congratulations!  You scored ",
    .lost = "Game Over! ",
};
constexpr TarvoSettings kFifteenSettings = {
    .name = "TARVO (15)",
    .lastBall = 15,
    .shots = 30,
    .highScoreKind = 1,
    .nothingPocketed = "No ball pocketed .",
    .potted = "Good Shot! ",
    .clearedBeforeScore = "Congratulations!  Your scored ",
    .lost = "Game Over!  ",
};
} // namespace

TarvoPoolRules::TarvoPoolRules(const TarvoSettings& settings)
    : GameRules(settings.name), settings_(settings)
{
    // Reset runs here so a new object starts with full shots and a sequence holding one separator.
    Reset();
}

void TarvoPoolRules::Reset()
{
    successivePots_ = 0;
    sequentialPots_ = 0;
    score_ = 0;
    shotsLeft_ = settings_.shots;
    ClearPocketed();
    sequenceLength_ = 0;
    // The opening separator makes the first pot start a run in ScorePot.
    Append(kSeparator);
    balls_ = BallList::Range(1, settings_.lastBall);
}

void TarvoPoolRules::Append(int entry)
{
    // A full sequence drops the entry, and the negative check keeps the index cast in range.
    if (sequenceLength_ < 0 || sequenceLength_ >= kSequenceCapacity)
        return;
    sequence_[static_cast<std::size_t>(sequenceLength_++)] = static_cast<std::int8_t>(entry);
}

void TarvoPoolRules::ScorePot(int id)
{
    // The last entry and, when that is the separator opening this run, the entry before it.
    const std::span<const std::int8_t> before = Sequence();
    // p is the entry just before this pot. q is the one before p, and it matters when p is the
    // separator that closed the previous run.
    const int p = before.empty() ? kSeparator : before.back();
    const int q = before.size() >= 2 ? before[before.size() - 2] : kSeparator;
    Append(id);
    score_ += kPotPoints;
    // With [-1,3], potting 4 scores 100, plus 500 for continuing the run, plus 500 for being one
    // higher: 1100. With [-1,3,-1] it scores 100 + 500 = 600, because the in-order bonus reaches
    // across a miss. The first pot after Reset sees q as a separator and scores 100.
    if (p != kSeparator) {
        score_ += kBonusPoints;
        ++successivePots_;
        if (id == p + 1) {
            score_ += kBonusPoints;
            ++sequentialPots_;
        }
    } else if (q != kSeparator && id == q + 1) {
        score_ += kBonusPoints;
        ++sequentialPots_;
    }
}

void TarvoPoolRules::EvaluateShot(TurnFlags&, std::span<Ball>, ShotResult& result)
{
    // balls_ is saved before the pots below change it.
    savedBalls_ = balls_;
    BeginJudgement();
    if (shotsLeft_ <= 0) // also below 0, so a game judged past its end can never resume
        RaiseOutcome(kOutcomeScratch);
    // A shot with no pot costs 100 and closes the run with one separator, never two in a row.
    if (pocketedCount_ == 0) {
        score_ += kMissPoints;
        if (Sequence().empty() || Sequence().back() != kSeparator)
            Append(kSeparator);
        RaiseOutcome(kOutcomeMiss);
    }
    for (const std::int8_t id : Pocketed()) {
        if (id == 0) {
            RaiseOutcome(kOutcomeScratch);
            continue;
        }
        PotListed(id, balls_, outcome_);
        ScorePot(id);
        // Clearing the last ball ends scoring at once; later pocketed ids are not scored.
        if (AllPocketed(balls_)) {
            RaiseOutcome(kOutcomePlayerTwoWins);
            break;
        }
    }
    // The clearing pot ends the loop, but a cue ball that fell after it still loses the game.
    for (const std::int8_t id : Pocketed()) {
        if (id == 0)
            RaiseOutcome(kOutcomeScratch);
    }

    result.outcome = outcome_;
    switch (outcome_) {
    case kOutcomeMiss:
        result.SetMessage("%s", settings_.nothingPocketed);
        break;
    case kOutcomeGoodShot:
        result.SetMessage("%s", settings_.potted);
        break;
    case kOutcomePlayerTwoWins:
    case kOutcomePlayerTwoWon:
        result.highScoreKind = settings_.highScoreKind;
        result.score = score_;
        result.SetMessage("%s%d !", settings_.clearedBeforeScore, score_);
        break;
    // A scratch, including one raised for having no shots left, is reported as player one winning.
    case kOutcomeScratch:
        result.SetMessage("%s", settings_.lost);
        outcome_ = kOutcomePlayerOneWins;
        result.outcome = kOutcomePlayerOneWins;
        break;
    default:
        break;
    }
    // The shot is counted after the message, so a shot judged with zero left drives shotsLeft_
    // negative.
    --shotsLeft_;
    ClearPocketed();
}

void TarvoPoolRules::EvaluateSilently(const TurnFlags&, std::span<Ball> balls)
{
    BeginJudgement();
    if (pocketedCount_ == 0) {
        // With nothing pocketed, the ball at index 0 having no contacts is a foul; otherwise it is
        // a miss.
        const bool touched = !balls.empty() && balls[0].contactCount != 0;
        RaiseOutcome(touched ? kOutcomeMiss : kOutcomeFoul);
    }
    for (const std::int8_t id : Pocketed()) {
        if (id == 0) {
            RaiseOutcome(kOutcomeScratch);
            continue;
        }
        PotListed(id, balls_, outcome_);
        if (AllPocketed(balls_)) {
            RaiseOutcome(kOutcomePlayerTwoWon);
            break;
        }
    }
    ClearPocketed();
}

std::string TarvoPoolRules::FormatSequenceText(std::span<const std::int8_t> sequence)
{
    std::string text;
    bool groupOpen = false;
    bool ballBefore = false;
    for (const std::int8_t entry : sequence) {
        // [-1,1,2,-1,3] gives "(1,2)  (3)": each later separator closes the open group and opens
        // the next.
        if (entry == kSeparator) {
            text += groupOpen ? ")  (" : "(";
            groupOpen = true;
            ballBefore = false;
            continue;
        }
        if (ballBefore)
            text += ',';
        text += std::to_string(entry);
        ballBefore = true;
    }
    if (!sequence.empty() && sequence.back() != kSeparator)
        text += ')';
    return text;
}

void TarvoPoolRules::DrawHud(HudCanvas& font, const TurnFlags&, const ShotResult&, int width) const
{
    const HudLayout at = HudLayout::ForWidth(width);
    const int x = static_cast<int>(0.32 * width);
    const std::string potted = "Potted Balls: " + FormatSequenceText(Sequence());
    // snprintf cuts the counters line to 159 characters.
    char counters[160];
    std::snprintf(counters, sizeof counters,
                  "Successive Pots: %d    Sequential Pots: %d    Score: %d    Shots Left: %d",
                  successivePots_, sequentialPots_, score_, shotsLeft_);
    // Each line is drawn twice, black one pixel down and right first, so the coloured text sits on
    // a shadow.
    font.text(x + 1, at.y1 + 1, width, potted, kShadowColour, kHudPlain);
    font.text(x, at.y1, width, potted, kSequenceColour, kHudPlain);
    font.text(x + 1, at.y2 + 1, width, counters, kShadowColour, kHudPlain);
    font.text(x, at.y2, width, counters, kCounterColour, kHudPlain);
}

int TarvoPoolRules::PlaceNineBallRack(std::span<Ball> balls)
{
    // Rows of 1, 2, 3, 2, 1 place nine object balls from x 10.
    const int count = PlaceRows(balls, 10.0f, {1, 2, 3, 2, 1});
    CopyRestPositions(balls, count);
    return count;
}

TarvoNineRules::TarvoNineRules() : TarvoPoolRules(kNineSettings)
{
}

void TarvoNineRules::Rack(std::span<Ball> balls, int& ballCount, RandomSource&)
{
    ballCount = PlaceNineBallRack(balls);
}

TarvoFifteenRules::TarvoFifteenRules() : TarvoPoolRules(kFifteenSettings)
{
}

void TarvoFifteenRules::Rack(std::span<Ball> balls, int& ballCount, RandomSource&)
{
    // Rows of 1 to 5 hold fifteen object balls, starting from x 12.
    ballCount = PlaceRows(balls, 12.0f, {1, 2, 3, 4, 5});
    CopyRestPositions(balls, ballCount);
}

} // namespace corvanta
