/*
 * Tests the random number helpers: the fixture reseeds the program generator with 1 before every
 * test and shuts the log manager down after it, since SeedRandom writes its seed through that
 * manager. The tests cover replaying a sequence by reseeding, how the seed appears in the log, and
 * the bounds kept by RandomInRange.
 */
#include "XLogManager.h"
#include "XRandom.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <string>

namespace {

class RandomFixture : public testing::Test {
protected:
    void SetUp() override { ProgramRandom().Seed(1); }
    void TearDown() override { XLogManager::Shutdown(); }
};

TEST_F(RandomFixture, SeedOneGivesTheClassicSequence)
{
    // A generator built without a seed yields the same sequence as one seeded with 1.
    XRandomGenerator fresh;
    for (const int expected : {41, 18467, 6334, 26500, 19169}) {
        EXPECT_EQ(fresh.Next(), expected);
    }
}

TEST_F(RandomFixture, SeedRandomReplaysTheSequence)
{
    // The console is silenced because SeedRandom logs a line.
    XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
    SeedRandom(12345);
    const int first[] = {ProgramRandom().Next(), ProgramRandom().Next(), ProgramRandom().Next()};
    SeedRandom(12345);
    for (const int value : first) {
        EXPECT_EQ(ProgramRandom().Next(), value);
    }
}

TEST_F(RandomFixture, SeedRandomLogsTheSeedAsASignedNumber)
{
    struct Case {
        std::uint32_t seed;
        const char* line;
    };
    const Case cases[] = {
        {0u, "Seed Value = 0\r\n"},
        {12345u, "Seed Value = 12345\r\n"},
        {2147483647u, "Seed Value = 2147483647\r\n"},
        {2147483648u, "Seed Value = -2147483648\r\n"},
        {4294967295u, "Seed Value = -1\r\n"},
    };
    for (const Case& c : cases) {
        // A fresh manager in each round means the file holds only this round's seed line.
        XLogManager::Shutdown();
        XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
        SeedRandom(c.seed);
        const std::string text = testfiles::Read(XLogManager::Instance()->GetLog()->GetFilePath());
        const std::string line =
            std::string("    ") + XLogManager::Instance()->GetName() + ": " + c.line;
        EXPECT_NE(text.find(line), std::string::npos) << c.seed << ": " << text;
    }
    // The generator takes the seed's bits whatever the log shows.
    SeedRandom(4294967295u);
    XRandomGenerator same;
    same.Seed(0xffffffffu);
    EXPECT_EQ(ProgramRandom().Next(), same.Next());
}

TEST_F(RandomFixture, RandomInRangeStaysInsideItsBounds)
{
    EXPECT_EQ(RandomInRange(5, 5), 5);
    std::set<int> seen;
    // The upper bound is excluded, so 200 draws from 0 to 2 must produce both 0 and 1 and nothing
    // else.
    for (int i = 0; i < 200; ++i) {
        const int value = RandomInRange(0, 2);
        EXPECT_TRUE(value == 0 || value == 1) << value;
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 2u);
    // Seed 1: the first value is 41, so a + 41 % (b - a).
    ProgramRandom().Seed(1);
    EXPECT_EQ(RandomInRange(10, 20), 11);
    // Ranges wider than int and reversed bounds stay defined and inside.
    for (int i = 0; i < 50; ++i) {
        const int wide = RandomInRange(INT_MIN, INT_MAX);
        EXPECT_LE(wide, INT_MIN + 32767);
        const int reversed = RandomInRange(10, 0);
        // With bounds 10 then 0, results fall between 1 and 10, not between 0 and 9.
        EXPECT_GE(reversed, 1);
        EXPECT_LE(reversed, 10);
    }
}

} // namespace
