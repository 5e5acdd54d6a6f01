/*
 * Drives the Tarvo solo pool rules through GameScript and checks the scores, counters, messages,
 * outcomes and sequence texts each shot should leave. Pots builds a shot that only pockets balls.
 * The scoring tests play such shots in order, then read both the rules object and the game's
 * result, since both keep state across shots. Trial shots are checked to leave the running state
 * untouched between SaveState and RestoreState. The tournament form is checked for which received
 * racks it takes and for its letter and display texts.
 */
#include "GameScript.h"

#include "GameTypeTable.h"
#include "TarvoContestRules.h"
#include "TarvoPoolRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace corvanta::test {
namespace {

// A Tarvo Pool shot: only what was pocketed matters.
ScriptedShot Pots(Ids pocketed)
{
    // The three leading fields stay fixed, so the scripted shots differ only in their pocketed
    // list; the same values appear in the trial case named "touched, nothing pocketed".
    return {1, 1, 0, pocketed};
}

TEST(TarvoScoring, TheWorkedExample)
{
    TarvoNineRules rules;
    GameScript game(rules);
    // One row per shot gives the counters and texts the rules should hold after it; all rows are
    // checked against the same rules object, so each builds on the ones above.
    struct Step {
        Ids pocketed;
        int score;
        int successive;
        int sequential;
        const char* message;
        const char* sequence;
    };
    // The running score traces as 100 for the 1, then 1100 for the 2 following it in order (1200),
    // then minus 100 for the miss (1100), then 600 for the 3, which is one higher than the last
    // pot but comes after a miss (1700).
    const Step steps[] = {
        {{1, 2}, 1200, 1, 1, "Good Shot! ", "(1,2)"},
        {{}, 1100, 1, 1, "No ball pocketed .", "(1,2)  ("},
        {{3}, 1700, 1, 2, "Good Shot! ", "(1,2)  (3)"},
    };
    // The nine-ball form starts with 20 shots, and each shot, miss or pot, takes one, so the
    // pre-decrement compares 19, 18 and then 17.
    int shotsLeft = 20;
    for (const Step& step : steps) {
        const EndOfShotReport report = game.Shoot(Pots(step.pocketed));
        EXPECT_EQ(rules.RunningScore(), step.score);
        EXPECT_EQ(rules.SuccessivePots(), step.successive);
        EXPECT_EQ(rules.SequentialPots(), step.sequential);
        // After a miss the sequence text leaves a bracket open, as in "(1,2)  (", and the next pot
        // fills it.
        EXPECT_EQ(game.result.message, step.message);
        EXPECT_EQ(TarvoPoolRules::FormatSequenceText(rules.Sequence()), step.sequence);
        EXPECT_EQ(rules.ShotsLeft(), --shotsLeft);
        EXPECT_EQ(game.turn.one, 1); // one player: the turn never changes
        EXPECT_EQ(report.outcome, step.pocketed.empty() ? kOutcomeMiss : kOutcomeGoodShot);
    }
    EXPECT_EQ(rules.Score(), 0); // only the tournament form reports its score this way
}

TEST(TarvoScoring, EdgeRows)
{
    // Each row starts a fresh game, plays the `before` shots unchecked, then checks everything the
    // last shot leaves.
    struct Row {
        const char* name;
        std::vector<Ids> before;
        Ids shot;
        int outcome;
        int score;
        int successive;
        int sequential;
        const char* message;
    };
    // The rows expect 1100 for a ball one higher than the last within a run and 600 for one still
    // in the run but out of order. A ball one higher after a miss also earns 600 (100 - 100 +
    // 600), a ball after a miss that breaks order earns 100, and each miss costs 100. Clearing 1
    // to 8 in one shot gives 100 + 7 × 1100 = 7800, and the 9 next adds 1100 for 8900.
    const Row rows[] = {
        {"two misses: one separator, minus 200", {{}}, {}, 1, -200, 0, 0, "No ball pocketed ."},
        {"3 then 5: a run but not in order", {}, {3, 5}, 2, 700, 1, 0, "Good Shot! "},
        {"4, then 5 in the next shot", {{4}}, {5}, 2, 1200, 1, 1, "Good Shot! "},
        {"5 after a miss that followed the 4", {{4}, {}}, {5}, 2, 600, 0, 1, "Good Shot! "},
        {"a miss closes the run", {{1}, {}}, {3}, 2, 100, 0, 0, "Good Shot! "},
        // The scratch outweighs the cleared table whichever fell first.
        {"the last ball, then the cue ball",
         {{1, 2, 3, 4, 5, 6, 7, 8}},
         {9, 0},
         3,
         8900,
         8,
         8,
         "Game Over! "},
        {"the cue ball, then the last ball",
         {{1, 2, 3, 4, 5, 6, 7, 8}},
         {0, 9},
         3,
         8900,
         8,
         8,
         "Game Over! "},
        {"a scratch alone loses", {}, {0}, 3, 0, 0, 0, "Game Over! "},
        {"the table cleared",
         {{1, 2, 3, 4, 5, 6, 7, 8}},
         {9},
         4,
         8900,
         8,
         8,
         "Congratulations!  You scored 8900 !"},
    };
    for (const Row& row : rows) {
        TarvoNineRules rules;
        GameScript game(rules);
        for (const Ids& before : row.before)
            game.Shoot(Pots(before));
        const EndOfShotReport report = game.Shoot(Pots(row.shot));
        // In the two scratch rows the 9 still counts toward the 8900; only the outcome, message
        // and high-score fields differ from the cleared table.
        EXPECT_EQ(report.outcome, row.outcome) << row.name;
        EXPECT_EQ(rules.RunningScore(), row.score) << row.name;
        EXPECT_EQ(rules.SuccessivePots(), row.successive) << row.name;
        EXPECT_EQ(rules.SequentialPots(), row.sequential) << row.name;
        EXPECT_EQ(game.result.message, row.message) << row.name;
        EXPECT_EQ(game.result.respotCount, 0) << row.name;
        // Only the cleared-table outcome, 4 in these rows, records a high score: kind 0 for this
        // form and the final score in result.score. Every other ending leaves -1 and 0, and no row
        // respots a ball.
        EXPECT_EQ(game.result.highScoreKind, row.outcome == 4 ? 0 : -1) << row.name;
        EXPECT_EQ(game.result.score, row.outcome == 4 ? row.score : 0) << row.name;
    }
}

TEST(TarvoScoring, NoShotLeftEndsTheGameEvenOnAClearedTable)
{
    TarvoNineRules rules;
    GameScript game(rules);
    // Twenty misses at -100 each use up every shot and bring the running score to -2000.
    for (int shot = 0; shot < 20; ++shot)
        EXPECT_EQ(game.Shoot(Pots({})).outcome, kOutcomeMiss) << shot;
    EXPECT_EQ(rules.ShotsLeft(), 0);
    EXPECT_EQ(rules.RunningScore(), -2000);
    // Pocketing all nine with no shot left ends the game with kOutcomePlayerOneWins and "Game
    // Over! " rather than the cleared-table text, and records no high score.
    const EndOfShotReport report = game.Shoot(Pots({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(report.outcome, kOutcomePlayerOneWins);
    EXPECT_TRUE(report.gameOver);
    EXPECT_EQ(game.result.message, "Game Over! ");
    EXPECT_EQ(game.result.highScoreKind, -1);
    // A caller that judges past the end still gets the game ended, never a running game.
    EXPECT_EQ(game.Shoot(Pots({})).outcome, kOutcomePlayerOneWins);
}

TEST(TarvoScoring, FifteenBallsHaveTheirOwnTexts)
{
    // The fifteen-ball form racks 16 balls, the cue ball included, with 30 shots, and its won game
    // reports kOutcomePlayerTwoWins with high-score kind 1.
    TarvoFifteenRules rules;
    GameScript game(rules);
    EXPECT_EQ(game.count, 16);
    EXPECT_EQ(rules.ShotsLeft(), 30);
    game.Shoot(Pots({2, 1}));
    EXPECT_EQ(rules.RunningScore(), 700); // 1 after 2 continues the run, not in order
    const EndOfShotReport won = game.Shoot(Pots({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(won.outcome, kOutcomePlayerTwoWins);
    // The 3 continues the run after the 1 but is not one higher; 4 to 15 are.
    EXPECT_EQ(rules.RunningScore(), 700 + 600 + 12 * 1100);
    EXPECT_EQ(game.result.message, "Congratulations!  Your scored 14500 !");
    EXPECT_EQ(game.result.highScoreKind, 1);
    EXPECT_EQ(game.result.score, 14500);

    // A second script on the same rules object starts a new game. A lone scratch ends it with the
    // fifteen-ball loss text, which ends in two spaces where the nine-ball one has one.
    GameScript lost(rules);
    lost.Shoot(Pots({0}));
    EXPECT_EQ(lost.result.message, "Game Over!  ");
}

TEST(TarvoScoring, TrialShots)
{
    struct Case {
        const char* name;
        ScriptedShot shot;
        // The Outcome value that EvaluateSilently should leave for the shot.
        int silent;
    };
    const Case cases[] = {
        {"touched, nothing pocketed", {1, 1, 0, {}}, 1},
        {"nothing touched", {-1, 0, 0, {}}, 5},
        {"a scratch", {1, 1, 0, {2, 0}}, 6},
        {"the table cleared", {1, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, 8},
    };
    for (const Case& c : cases) {
        TarvoNineRules rules;
        GameScript game(rules);
        // SaveState comes before the shot is applied, so RestoreState can put the rack back.
        // Between them EvaluateSilently sets only the outcome, leaving the score, shots left and
        // pocketed list as they were.
        rules.SaveState();
        ApplyShot(rules, game.balls, c.shot);
        rules.EvaluateSilently(game.turn, game.balls);
        EXPECT_EQ(rules.Outcome(), c.silent) << c.name;
        EXPECT_EQ(rules.RunningScore(), 0) << c.name;
        EXPECT_EQ(rules.ShotsLeft(), 20) << c.name;
        EXPECT_TRUE(rules.Pocketed().empty()) << c.name;
        rules.RestoreState();
        // After RestoreState the full 1 to 9 set is back, even in the cases that pocketed some or
        // all of them.
        EXPECT_EQ(rules.Balls(), BallList::Range(1, 9)) << c.name;
    }
}

TEST(TarvoHud, SequenceAndCountersWithShadows)
{
    TarvoNineRules rules;
    GameScript game(rules);
    game.Shoot(Pots({1, 2}));
    game.Shoot(Pots({}));
    RecordingCanvas canvas;
    // The two shots leave the HUD a running score of 1100 and 18 shots left.
    rules.DrawHud(canvas, game.turn, game.result, 1024);
    const std::string potted = "Potted Balls: (1,2)  (";
    const std::string counters =
        "Successive Pots: 1    Sequential Pots: 1    Score: 1100    Shots Left: 18";
    // Each text is drawn twice: first with 0xFF000000 one unit right and down, then at the spot
    // itself in its own colour, so the second copy lies over the first.
    const std::vector<HudText> expected = {
        {328, 19, 1024, potted, 0xFF000000, 0},
        {327, 18, 1024, potted, 0xFFFFFF00, 0},
        {328, 61, 1024, counters, 0xFF000000, 0},
        {327, 60, 1024, counters, 0xFF00FF00, 0},
    };
    EXPECT_EQ(canvas.lines, expected);
}

TEST(TarvoRacks, NumericalOrderWithoutSwaps)
{
    struct Case {
        std::unique_ptr<GameRules> rules;
        int count;
        const char* listing;
    };
    // The nine-ball listing's rows hold 1, 2, 3, 2 and 1 balls and the fifteen-ball one's 1 to 5,
    // each in number order whatever the random source would give.
    Case cases[] = {
        {std::make_unique<TarvoNineRules>(), 10, "1 / 2, 3 / 4, 5, 6 / 7, 8 / 9"},
        {std::make_unique<TarvoFifteenRules>(), 16,
         "1 / 2, 3 / 4, 5, 6 / 7, 8, 9, 10 / 11, 12, 13, 14, 15"},
        // Without a received rack the tournament form racks like the nine-ball game.
        {std::make_unique<TarvoContestRules>(), 10, "1 / 2, 3 / 4, 5, 6 / 7, 8 / 9"},
    };
    for (Case& c : cases) {
        BallArray balls = MakeBalls();
        int count = 0;
        LcgRandom random;
        c.rules->Rack(balls, count, random);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(c.rules->BallCountField(), 0); // the count goes back through the pointer only
        EXPECT_EQ(RackListing(balls, count), c.listing);
        // In every form the cue ball sits at x -20, and each racked ball's rest position matches
        // where it was placed.
        EXPECT_EQ(balls[0].position.x, -20.0f);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(balls[static_cast<std::size_t>(i)].restPosition,
                      balls[static_cast<std::size_t>(i)].position);
    }
}

ContestInfo ValidContestRack()
{
    // Spot 0 goes at (-18, 2). Spots 1 to 9 step 2.5 along x from -7.5 to 12.5 and alternate z
    // between -4 (odd) and 4 (even), so any two spots are at least 5 apart and all lie inside ±29
    // by ±16.
    ContestInfo info;
    info.spots[0] = {-18.0f, 2.0f};
    for (int i = 1; i < ContestInfo::kSpots; ++i)
        info.spots[static_cast<std::size_t>(i)] = {-10.0f + 2.5f * static_cast<float>(i),
                                                   i % 2 ? -4.0f : 4.0f};
    return info;
}

TEST(TarvoContest, RackTakesOnlyASoundReceivedRack)
{
    TarvoContestRules rules;
    EXPECT_FALSE(rules.HasContestRack());
    EXPECT_FALSE(rules.SetContestRack(ContestInfo{})); // all ten on one spot

    const ContestInfo good = ValidContestRack();
    ASSERT_TRUE(rules.SetContestRack(good));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Bad {
        const char* name;
        int spot;
        ContestSpot at;
    };
    // Each bad row changes one spot of the accepted rack to a non-finite coordinate, a point just
    // past x 29 or z 16, or a place 1 from its neighbour, and each is refused.
    const Bad bad[] = {
        {"NaN x", 3, {nan, 0.0f}},
        {"infinite z", 0, {0.0f, -inf}},
        {"past the end rail", 9, {29.5f, 0.0f}},
        {"past the side rail", 4, {0.0f, 16.01f}},
        {"on another ball", 7, {good.spots[6].x + 1.0f, good.spots[6].z}},
    };
    for (const Bad& b : bad) {
        ContestInfo info = good;
        info.spots[static_cast<std::size_t>(b.spot)] = b.at;
        EXPECT_FALSE(rules.SetContestRack(info)) << b.name;
    }
    // Exactly ±29 in x and ±16 in z are accepted, so the bounds are inclusive; the good rack is
    // set again afterward so that Rack uses it.
    ContestInfo corners = good;
    corners.spots[1] = {29.0f, 16.0f}; // the bounds themselves are on the table
    corners.spots[2] = {-29.0f, -16.0f};
    EXPECT_TRUE(rules.SetContestRack(corners));
    ASSERT_TRUE(rules.SetContestRack(good));

    BallArray balls = MakeBalls();
    for (Ball& b : balls)
        b.position.y = 2.5f; // heights are the caller's
    int count = 0;
    LcgRandom random;
    // Rack copies x and z from each spot into balls 0 to 9, keeps the y already set, and makes the
    // rest position match.
    rules.Rack(balls, count, random);
    EXPECT_EQ(count, 10);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(balls[i].position, Vec3(good.spots[i].x, 2.5f, good.spots[i].z)) << i;
        EXPECT_EQ(balls[i].restPosition, balls[i].position) << i;
    }
    EXPECT_EQ(balls[10].position.x, MakeBalls()[10].position.x); // beyond the rack: untouched
}

struct Encoding {
    const char* name;
    std::vector<Ids> shots;
    const char* letters;
    const char* display;
};

TEST(TarvoContest, SequenceTextsFromPlayedShots)
{
    // In every row 'A' stands where the display opens a bracket and 'B' where it closes one, and
    // each ball is one lower-case letter, 'd' for 1 through 'l' for 9; a miss closes the open
    // group and opens the next.
    const Encoding rows[] = {
        {"the example", {{1, 2}, {}, {3}}, "AdeBAfB", "(1,2)  (3)"},
        {"ends with a miss", {{1, 2}, {}}, "AdeBA", "(1,2)  ("},
        {"nothing yet", {}, "A", "("},
        {"a miss first adds no separator", {{}, {9}}, "AlB", "(9)"},
        {"every ball alone",
         {{1}, {}, {2}, {}, {3}, {}, {4}, {}, {5}, {}, {6}, {}, {7}, {}, {8}, {}, {9}},
         "AdBAeBAfBAgBAhBAiBAjBAkBAlB",
         "(1)  (2)  (3)  (4)  (5)  (6)  (7)  (8)  (9)"},
    };
    for (const Encoding& row : rows) {
        // Each row takes the tournament rules from a fresh GameTypeTable, so no rack or sequence
        // carries over between rows.
        GameTypeTable types;
        TarvoContestRules& rules = types.contestRules();
        GameScript game(rules);
        for (const Ids& shot : row.shots)
            game.Shoot(Pots(shot));
        // Buffers of kTextCapacity hold even the longest row, where all nine balls go down in
        // separate shots.
        char letters[TarvoContestRules::kTextCapacity];
        char display[TarvoContestRules::kTextCapacity];
        rules.EncodeSequence(letters);
        rules.FormatSequence(display);
        EXPECT_STREQ(letters, row.letters) << row.name;
        EXPECT_STREQ(display, row.display) << row.name;
    }
}

TEST(TarvoContest, TextsAreCutToTheirBuffer)
{
    TarvoContestRules rules;
    GameScript game(rules);
    game.Shoot(Pots({1, 2}));
    game.Shoot(Pots({}));
    game.Shoot(Pots({3}));
    // Five chars prefilled with 'x' show that the texts stop at four characters and end with a
    // terminator inside the buffer; the one-char buffer gets only the terminator.
    char small[5];
    std::fill(std::begin(small), std::end(small), 'x');
    rules.EncodeSequence(small);
    EXPECT_STREQ(small, "AdeB");
    rules.FormatSequence(small);
    EXPECT_STREQ(small, "(1,2");
    char one[1] = {'x'};
    rules.EncodeSequence(one);
    EXPECT_EQ(one[0], '\0');
    rules.FormatSequence(std::span<char>()); // nothing to write into: nothing written
}

TEST(TarvoContest, AGamePlayedToTheTournamentRecord)
{
    GameTypeTable types;
    TarvoContestRules& rules = types.contestRules();
    ASSERT_TRUE(rules.SetContestRack(ValidContestRack()));
    // The table hands back the contest rules for kContestGameType. The letters read from `rules`
    // below follow the game played through `selected`, and the script racks from the received
    // rack, so ball 0 stands at spot 0's x of -18.
    GameRules& selected = types.rulesFor(kContestGameType);
    GameScript game(selected);
    EXPECT_EQ(game.InPlay()[0].position.x, -18.0f);

    EXPECT_EQ(game.Shoot(Pots({1, 2, 3})).outcome, kOutcomeGoodShot);
    EXPECT_EQ(game.Shoot(Pots({})).outcome, kOutcomeMiss);
    // The tournament form reports a miss with its own text, not the nine-ball "No ball pocketed
    // .".
    EXPECT_EQ(game.result.message, "Failed to pocket .");
    const EndOfShotReport report = game.Shoot(Pots({4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(report.gameOver);
    EXPECT_EQ(report.outcome, kOutcomePlayerTwoWins);
    // 1: 100, 2 and 3: 1100 each; after the miss 4 follows the 3: 600, then 5..9: 1100 each.
    const int expected = 100 + 2 * 1100 - 100 + 600 + 5 * 1100;
    EXPECT_EQ(selected.Score(), expected);
    EXPECT_EQ(game.result.highScoreKind, 2);
    EXPECT_EQ(game.result.score, expected);
    EXPECT_EQ(game.result.message,
              "Congratulations!  You scored " + std::to_string(expected) + " !");
    char letters[TarvoContestRules::kTextCapacity];
    rules.EncodeSequence(letters);
    EXPECT_STREQ(letters, "AdefBAghijklB");

    // The score stays readable after a lost game too.
    GameScript again(selected);
    again.Shoot(Pots({1}));
    again.Shoot(Pots({0}));
    EXPECT_EQ(again.result.message, "Game Over! ");
    // The new script's single 1 scores 100 before the scratch ends the game, and Score() still
    // reports it.
    EXPECT_EQ(selected.Score(), 100);
}

} // namespace
} // namespace corvanta::test
