/*
 * Tests the path from a stored contest record and three typed texts to the address handed to the
 * open-document hook. BuildSubmissionAddress and EvaluateSubmission are checked as pure functions.
 * DescribeContestRecord is checked for what the dialog shows, and TournamentServiceHost for how
 * the host is taken from the environment. The fixture then runs SubmitScore end to end: it writes
 * the encoded record to the user folder's pic.dat, replaces the message-box and open-document
 * hooks with recorders, and compares what was shown and opened.
 */
#include "Folders.h"
#include "Hooks.h"
#include "ScoreSubmission.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These are the exact texts the checks produce. The fixture tests below expect them with the
// dialog caption and ": " in front.
const char* const kNoName = "Please input your name!";
const char* const kNoCountry = "Please input your country!";
const char* const kNoEmail = "Please input your email!";
const char* const kTooLow = "Sorry,your score is too low.";

TEST(ScoreSubmission, AddressEncodesTypedTextsAndKeepsTheFixedSeparators)
{
    struct Case {
        const char* what;
        ContestRecord record;
        SubmissionForm form;
        std::string expected;
    };
    // The four hex words and the record's text come first in a fixed order, joined by bare
    // ampersands. Each text field from the record's text on is percent-encoded, so an empty
    // record's single blank shows as %20.
    const std::string prefix = "http://scores.test/cgi-bin/score.pl?encrypt&";
    const std::vector<Case> cases = {
        {"plain texts",
         ContestRecord::Make(100, "1 2", "AdeB", 7),
         {"Ann", "Fiji", "ann@x.fj"},
         prefix + "0x1924&0x120&0x184&0xc&AdeB&Ann&Fiji&ann%40x.fj"},
        {"ampersand and blanks",
         ContestRecord::Make(100, "1 2", "AdeB", 7),
         {"Tom & Jerry", "New Zealand", "a+b=c@x.org"},
         prefix + "0x1924&0x120&0x184&0xc&AdeB&Tom%20%26%20Jerry&New%20Zealand&a%2Bb%3Dc%40x.org"},
        {"score 0: the last word is ffffffa8",
         ContestRecord::Empty(0),
         {"A", "B", "C"},
         prefix + "0x191d&0x58&0x58&0xffffffa8&%20&A&B&C"},
        {"contest id wraps, Latin-1 and percent",
         ContestRecord::Make(1, "1", "AdB", INT32_MAX),
         {"Jos\xE9", "100%", "#?/"},
         prefix + "0x8000191c&0x5a&0x5b&0xffffffa9&AdB&Jos%E9&100%25&%23%3F%2F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildSubmissionAddress(c.record, c.form, "scores.test"), c.expected) << c.what;
}

TEST(ScoreSubmission, TypedTextsAreReadUpTo100Characters)
{
    // The name is 120 characters long. The first find proves that exactly 100 of them sit between
    // ampersands before "c" and "e". The second find proves that no 101st character got through.
    const SubmissionForm form{std::string(120, 'n'), "c", "e"};
    const SubmissionOutcome outcome =
        EvaluateSubmission(ContestRecord::Make(5, "1", "AdB", 1), form, "h");
    // ASSERT stops the test if the checks refuse to send, because the lines below dereference the
    // address.
    ASSERT_TRUE(outcome.address);
    EXPECT_NE(outcome.address->find("&" + std::string(100, 'n') + "&c&e"), std::string::npos);
    EXPECT_EQ(outcome.address->find(std::string(101, 'n')), std::string::npos);
}

TEST(ScoreSubmission, ChecksRunInOrderEachWithItsMessage)
{
    const ContestRecord good = ContestRecord::Make(40, "1 2", "AdeB", 2);
    const ContestRecord zero = ContestRecord::Empty(2);
    struct Case {
        const char* what;
        std::optional<ContestRecord> record;
        SubmissionForm form;
        std::vector<std::string> messages;
        bool sends;
    };
    // Each empty box adds its own message, in name, country, e-mail order. The score is judged
    // only once all three boxes are filled, so a zero score with empty boxes reports just the
    // boxes. A missing record counts the same as a zero score.
    const std::vector<Case> cases = {
        {"all empty", good, {"", "", ""}, {kNoName, kNoCountry, kNoEmail}, false},
        {"name and country empty", good, {"", "", "e@x"}, {kNoName, kNoCountry}, false},
        {"country empty", good, {"n", "", "e@x"}, {kNoCountry}, false},
        {"e-mail empty", good, {"n", "c", ""}, {kNoEmail}, false},
        {"empty boxes come before the score", zero, {"", "", "e@x"}, {kNoName, kNoCountry}, false},
        {"score 0", zero, {"n", "c", "e@x"}, {kTooLow}, false},
        {"no record", std::nullopt, {"n", "c", "e@x"}, {kTooLow}, false},
        {"all filled with a score", good, {"n", "c", "e@x"}, {}, true},
    };
    for (const Case& c : cases) {
        const SubmissionOutcome outcome = EvaluateSubmission(c.record, c.form, "h");
        EXPECT_EQ(outcome.messages, c.messages) << c.what;
        EXPECT_EQ(outcome.address.has_value(), c.sends) << c.what;
    }
}

TEST(ScoreSubmission, DialogBoxesShowTheScoreFromTheWordAtFour)
{
    // tripledScore is overwritten with a value built from 40, not the 50 given to Make. The dialog
    // is expected to show 40, so the display reads that word rather than the score passed to Make.
    ContestRecord disagreeing = ContestRecord::Make(50, "1 2 | 3", "AdeBAfB", 1);
    disagreeing.tripledScore = 3 * 40 + 88;
    struct Case {
        std::optional<ContestRecord> record;
        std::string score;
        std::string sequence;
    };
    // No record, an empty record and a negative score all show "0" and the sequence "None". A real
    // record shows its sequence text unchanged, bars included.
    const std::vector<Case> cases = {
        {std::nullopt, "0", "None"},
        {ContestRecord::Empty(1), "0", "None"},
        {ContestRecord::Make(-7, "1", "AdB", 1), "0", "None"},
        {disagreeing, "40", "1 2 | 3"},
    };
    for (const Case& c : cases) {
        const SubmissionDisplay display = DescribeContestRecord(c.record);
        EXPECT_EQ(display.score, c.score);
        EXPECT_EQ(display.sequence, c.sequence);
    }
}

TEST(ScoreSubmission, TournamentHostComesFromTheEnvironmentWhenItIsAHost)
{
    struct Case {
        const char* value;
        std::string expected;
    };
    // An unset or empty variable falls back to the loopback address. A host with a port is kept as
    // given. A value carrying a path, a query or a blank is refused and also falls back.
    const std::vector<Case> cases = {
        {nullptr, "127.0.0.1"},
        {"", "127.0.0.1"},
        {"scores.example.org:8080", "scores.example.org:8080"},
        {"evil.org/x?y=", "127.0.0.1"},
        {"a b", "127.0.0.1"},
    };
    for (const Case& c : cases) {
        const testfiles::ScopedEnv env("CORVANTA_TOURNAMENT_HOST", c.value);
        // Stderr is captured and then dropped, so any notice printed for a refused value neither
        // clutters the test output nor affects the result.
        testing::internal::CaptureStderr();
        EXPECT_EQ(TournamentServiceHost(), c.expected);
        testing::internal::GetCapturedStderr();
    }
}

// Records what the dialog shows and opens instead of showing and opening it.
class SubmitFixture : public testing::Test {
protected:
    // The recorders are built in a lambda that captures this and push into boxes_ and opened_.
    // They answer OK and success, so the code under test carries on as if each box was confirmed
    // and each open worked.
    SubmitFixture()
        : hooks_([this] {
              platform::Hooks fake;
              fake.messageBox = [this](const platform::MessageBoxRequest& request) {
                  boxes_.push_back(request.caption + ": " + request.text);
                  return platform::MessageResultOk;
              };
              fake.openDocument = [this](const std::string& target) {
                  opened_.push_back(target);
                  return true;
              };
              return fake;
          }())
    {
    }

    void WriteRecord(const ContestRecord& record)
    {
        // The encoded bytes go to pic.dat in the user folder, which is where SubmitScore looks for
        // the record.
        const auto bytes = record.Encode();
        ASSERT_TRUE(testfiles::Write(platform::UserFilePath("pic.dat"),
                                     std::string(bytes.begin(), bytes.end())));
    }

    std::vector<std::string> boxes_;
    std::vector<std::string> opened_;
    testfiles::ScopedEnv host_{"CORVANTA_TOURNAMENT_HOST", "scores.test"};
    // Declared after the vectors its lambdas write into, so it is constructed after them and
    // destroyed before them. host_ is already set when any test body asks for the host.
    platform::ScopedHooks hooks_;
};

TEST_F(SubmitFixture, FilledFormOpensTheAddressThroughTheDocumentHook)
{
    const ContestRecord record = ContestRecord::Make(40, "1 2", "AdeB", 2);
    WriteRecord(record);
    const SubmissionForm form{"Tom & Jerry", "Fiji", "t@x"};
    // The opened address must equal the pure builder's output for the same record and host. This
    // shows SubmitScore reads the written record back and takes the host from the environment.
    const SubmissionOutcome outcome = SubmitScore(form);
    EXPECT_TRUE(boxes_.empty());
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], BuildSubmissionAddress(record, form, "scores.test"));
    EXPECT_TRUE(outcome.opened);
}

TEST_F(SubmitFixture, EmptyBoxesShowTheirMessagesAndOpenNothing)
{
    WriteRecord(ContestRecord::Make(40, "1 2", "AdeB", 2));
    SubmitScore({"", "", "t@x"});
    EXPECT_EQ(boxes_, (std::vector<std::string>{"3D Corvanta: Please input your name!",
                                                "3D Corvanta: Please input your country!"}));
    EXPECT_TRUE(opened_.empty());
}

// This test writes no pic.dat, so SubmitScore finds no record and reports the low-score message
// alone.
TEST_F(SubmitFixture, WithoutARecordTheScoreIsTooLow)
{
    SubmitScore({"n", "c", "e"});
    EXPECT_EQ(boxes_, (std::vector<std::string>{"3D Corvanta: Sorry,your score is too low."}));
    EXPECT_TRUE(opened_.empty());
}

} // namespace
