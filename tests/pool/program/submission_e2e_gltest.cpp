// The tournament record through the real program: the start-up check replaces a record of an
// older contest, and the submission page, filled in with real clicks and typing, opens the
// request address through the document opener (a stand-in for xdg-open on the PATH).
#include "CorvantaProgram.h"
#include "ScoreSubmission.h"
#include "TournamentRecord.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

using namespace corvantatest;
namespace fs = std::filesystem;
using std::chrono::seconds;

// "  Submit my score" on the quick-play page with the tournament chosen.
constexpr int kSubmitMyScoreX = kCentreX + 20;
constexpr int kSubmitMyScoreY = kCentreY - 20;
// The submission page, centred: its boxes and "Submit" (two pixels per dialog unit, under a
// 24-pixel caption).
constexpr int kPageLeft = kCentreX - 159;
constexpr int kPageBody = kCentreY - 153 + 24;
constexpr int kBoxX = kPageLeft + 190;
constexpr int kNameY = kPageBody + 92;
constexpr int kCountryY = kPageBody + 124;
constexpr int kEmailY = kPageBody + 156;
constexpr int kSubmitX = kPageLeft + 88;
constexpr int kSubmitY = kPageBody + 242;

std::int32_t StagedContestId()
{
    const std::string bytes = testfiles::Read(CORVANTA_STAGE_DIR "/contest.dat");
    if (bytes.size() < 4)
        return 0;
    std::uint32_t id = 0;
    for (int i = 3; i >= 0; --i)
        id = (id << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(id);
}

class SubmissionEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start";
        WriteWindowedScreenSettings();
        // The quick-play sheet with the tournament chosen.
        std::string sheet = testfiles::Read(CORVANTA_STAGE_DIR "/pref.cvf");
        const std::string::size_type at = sheet.find("Game_Type=");
        ASSERT_NE(at, std::string::npos);
        sheet.replace(at, sheet.find('\n', at) - at, "Game_Type=2");
        ASSERT_TRUE(testfiles::Write(UserFolder() / "pref.cvf", sheet));
        // The browser: records the address it is asked to open.
        fs::create_directories(bin_);
        const fs::path opener = bin_ / "xdg-open";
        ASSERT_TRUE(testfiles::Write(
            opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + opened_.string() + ".part\" && mv \"" +
                        opened_.string() + ".part\" \"" + opened_.string() + "\"\n"));
        fs::permissions(opener, fs::perms::owner_all);
    }

    static bool Write(const ContestRecord& record) { return WriteContestRecord(record); }
    std::string Said() const { return testfiles::Read(stderr_); }

    static std::string PathWith(const fs::path& folder)
    {
        const char* path = std::getenv("PATH");
        return folder.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
    }

    PrivateDisplay display_;
    testfiles::ScopedEnv displayName_{"DISPLAY", display_.Name().c_str()};
    testfiles::ScopedEnv dataDir_{"CORVANTA_DATA_DIR", nullptr};
    testfiles::ScopedEnv host_{"CORVANTA_TOURNAMENT_HOST", "scores.test"};
    fs::path stderr_ = testfiles::Scratch() / "stderr.txt";
    fs::path bin_ = testfiles::Scratch() / "bin";
    fs::path opened_ = testfiles::Scratch() / "opened.txt";
    testfiles::ScopedEnv path_{"PATH", PathWith(bin_).c_str()};
};

TEST_F(SubmissionEndToEnd, StartUpEmptiesARecordOfAnOlderContest)
{
    const std::int32_t current = StagedContestId();
    ASSERT_TRUE(Write(ContestRecord::Make(40, "9 1", "IA", current - 1)));
    CorvantaProgram program(stderr_);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.FindWindow()) << Said();
    const auto empty = ContestRecord::Empty(current).Encode();
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::optional<ContestRecord> stored = ReadContestRecord();
            return stored && stored->Encode() == empty;
        },
        seconds(20)))
        << Said();
}

TEST_F(SubmissionEndToEnd, FilledPageOpensTheAddressAndEmptyBoxesAreReportedInOrder)
{
    const ContestRecord record = ContestRecord::Make(25, "9 1 2", "IAB", StagedContestId());
    ASSERT_TRUE(Write(record));
    CorvantaProgram program(stderr_);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.FindWindow()) << Said();
    program.Move(kCentreX, kCentreY);

    // Open the page (the first clicks may land on the title picture), then "Submit" with
    // every box empty: the three messages in order, nothing opened.
    const std::string emailMessage = "Please input your email!";
    ASSERT_TRUE(WaitUntil(
        [&] {
            program.Click(kSubmitMyScoreX, kSubmitMyScoreY);
            program.Click(kSubmitX, kSubmitY);
            return Said().find(emailMessage) != std::string::npos;
        },
        seconds(40)))
        << Said();
    const std::string said = Said();
    const auto name = said.find("[3D Corvanta] Please input your name!");
    const auto country = said.find("[3D Corvanta] Please input your country!");
    ASSERT_NE(name, std::string::npos) << said;
    ASSERT_NE(country, std::string::npos) << said;
    EXPECT_LT(name, country);
    EXPECT_LT(country, said.find(emailMessage));
    EXPECT_FALSE(fs::exists(opened_));

    const SubmissionForm form{"Tom & Jo", "New Zealand", "t@x.example"};
    program.Click(kBoxX, kNameY);
    std::system(("xdotool type --delay 60 '" + form.name + "'").c_str());
    program.Click(kBoxX, kCountryY);
    std::system(("xdotool type --delay 60 '" + form.country + "'").c_str());
    program.Click(kBoxX, kEmailY);
    std::system(("xdotool type --delay 60 '" + form.email + "'").c_str());
    program.Click(kSubmitX, kSubmitY);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(opened_); }, seconds(20))) << Said();
    EXPECT_EQ(testfiles::Read(opened_), BuildSubmissionAddress(record, form, "scores.test"));
}

} // namespace
