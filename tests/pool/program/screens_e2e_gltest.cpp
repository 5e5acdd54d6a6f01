// The preferences and top-players pages of the real program, driven with the mouse through the
// X server: what the page shows follows the stored choices and the clicks, the table of the
// chosen colour is the one drawn in the game, and an entered score is listed.
#include "CorvantaProgram.h"
#include "HighScoreTable.h"
#include "PreferenceBlock.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace corvantatest;
namespace fs = std::filesystem;
using std::chrono::seconds;

// The front end's origin in the 800 x 600 window: (40, 30).
constexpr int kPageX = kCentreX - 360;
constexpr int kPageY = kCentreY - 270;

// Tab centres: each tab is 150 x 40 at (70, top) of the front end.
struct Point {
    int x;
    int y;
};
constexpr Point TabCentre(int top)
{
    return {kPageX + 145, kPageY + top + 20};
}
constexpr Point kQuickPlayTab = TabCentre(110);
constexpr Point kPreferencesTab = TabCentre(245);
constexpr Point kHighScoresTab = TabCentre(310);
constexpr Point kExitTab = TabCentre(445);

// The preferences page's origin o = (centre x - 320, centre y - 250).
constexpr int kPrefX = kCentreX - 320;
constexpr int kPrefY = kCentreY - 250;

struct Box {
    int left, top, right, bottom;
};
// Inside the table preview, (o.x + 370, o.y + 300) to (o.x + 470, o.y + 380), off its frame.
constexpr Box kTablePreview{kPrefX + 380, kPrefY + 315, kPrefX + 460, kPrefY + 365};
constexpr Box kSoundValue{kPrefX + 351, kPrefY + 181, kPrefX + 469, kPrefY + 199};
// The resolution value box right of its text.
constexpr Box kResolutionBoxEnd{kPrefX + 430, kPrefY + 92, kPrefX + 468, kPrefY + 108};

std::array<double, 3> MeanOf(const WindowPicture& p, const Box& b)
{
    return p.Mean(b.left, b.top, b.right, b.bottom);
}

int CountIn(const WindowPicture& p, const Box& b,
            const std::function<bool(const std::array<int, 3>&)>& test)
{
    return p.Count(b.left, b.top, b.right, b.bottom, test);
}

// The value boxes' text, 0xffc8c8ff: bluish white over the grey box.
bool ValueText(const std::array<int, 3>& c)
{
    return c[2] > 150 && c[2] - c[0] >= 30;
}
// The top-player rows' text, 0xffffc832: orange over the grey row.
bool RowText(const std::array<int, 3>& c)
{
    return c[0] > 150 && c[0] - c[2] > 60;
}

// The preferences page is up (not the title picture shown at start-up).
bool PreferencesShown(const WindowPicture& p)
{
    return IsGrey(MeanOf(p, kResolutionBoxEnd));
}

enum class Felt { Red, Green };

// Red felt: red well above green; green felt: green well above red.
bool Shows(const std::array<double, 3>& mean, Felt felt)
{
    return felt == Felt::Red ? mean[0] > mean[1] + 40.0 : mean[1] > mean[0] + 25.0;
}

class ScreensEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start";
        WriteWindowedScreenSettings();
    }

    // A block with everything at its first choice except the table colour.
    static void WritePrefs(int tableColour)
    {
        PreferenceBlock prefs;
        prefs.SetStartDefaults();
        prefs.SetRoom(1);
        prefs.SetBallSet(1);
        prefs.SetTableColour(tableColour);
        prefs.SetGameType(5);
        prefs.SetDisplayModeEntry(57);
        prefs.SetLightMapsByte(1);
        prefs.SetBackgroundByte(1);
        ASSERT_TRUE(prefs.Save());
    }

    // Starts the program and waits until the front end is up.
    void Start(CorvantaProgram& program)
    {
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(program.FindWindow()) << "the window never appeared";
        program.Move(kCentreX, kCentreY);
    }

    // Clicks until the picture satisfies the condition (the first clicks may land while the
    // title picture is still shown); whether it came true within the limit.
    static bool ClickUntil(CorvantaProgram& program, Point at,
                           const std::function<bool(const WindowPicture&)>& shown)
    {
        return WaitUntil(
            [&] {
                program.Click(at.x, at.y);
                const WindowPicture picture = program.Grab();
                return picture.width >= 800 && picture.height >= 600 && shown(picture);
            },
            seconds(40));
    }

    std::string Said() const { return testfiles::Read(stderr_); }

    PrivateDisplay display_;
    testfiles::ScopedEnv displayName_{"DISPLAY", display_.Name().c_str()};
    testfiles::ScopedEnv dataDir_{"CORVANTA_DATA_DIR", nullptr};
    fs::path stderr_ = testfiles::Scratch() / "stderr.txt";
};

TEST_F(ScreensEndToEnd, TablePreviewFollowsTheStoredChoiceAndThatTableIsPlayedOn)
{
    struct Case {
        int tableColour;
        Felt felt;
    };
    for (const Case c : {Case{0, Felt::Red}, Case{1, Felt::Green}}) {
        SCOPED_TRACE(c.tableColour);
        WritePrefs(c.tableColour);
        CorvantaProgram program(stderr_);
        Start(program);
        EXPECT_TRUE(ClickUntil(program, kPreferencesTab, [&](const WindowPicture& p) {
            return PreferencesShown(p) && Shows(MeanOf(p, kTablePreview), c.felt);
        })) << Said();

        // Quick play, then "New game": the game view shows the same felt in the middle.
        program.Click(kQuickPlayTab.x, kQuickPlayTab.y);
        program.Click(kCentreX + 220, kCentreY + 186);
        EXPECT_TRUE(WaitUntil(
            [&] {
                const WindowPicture p = program.Grab();
                return p.width >= 800 &&
                       Shows(p.Mean(kCentreX - 150, kCentreY - 60, kCentreX + 150, kCentreY + 60),
                             c.felt);
            },
            seconds(30)))
            << Said();
    }
}

TEST_F(ScreensEndToEnd, SoundAndBallSpeedClicksShowAtOnceAndReachThePreferenceFile)
{
    WritePrefs(0);
    CorvantaProgram program(stderr_);
    Start(program);
    // The sound value box: text pixels of "OFF" outnumber those of "ON".
    int offPixels = 0;
    ASSERT_TRUE(ClickUntil(program, kPreferencesTab, [&](const WindowPicture& p) {
        offPixels = CountIn(p, kSoundValue, ValueText);
        return PreferencesShown(p) && offPixels > 0;
    })) << Said();

    // The sound chooser's own button flips the value; it opens no list.
    program.Click(kPrefX + 530, kPrefY + 190);
    int onPixels = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const WindowPicture p = program.Grab();
            onPixels = CountIn(p, kSoundValue, ValueText);
            return onPixels > 0 && onPixels < offPixels;
        },
        seconds(20)))
        << offPixels << " " << onPixels;

    // The ball-speed chooser opens its list below it; "Fast" is its second entry.
    program.Click(kPrefX + 530, kPrefY + 130);
    program.Click(kPrefX + 560, kPrefY + 170);
    program.Click(kExitTab.x, kExitTab.y);
    ASSERT_TRUE(program.Exited(seconds(60))) << Said();
    EXPECT_EQ(program.Status(), 0) << Said();

    PreferenceBlock stored;
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.SoundByte(), 1);
    EXPECT_EQ(stored.BallSpeed(), 1);
    EXPECT_EQ(stored.TableColour(), 0);
}

TEST_F(ScreensEndToEnd, TopPlayersPageListsAnEnteredScoreInItsList)
{
    WritePrefs(0);
    // Entered as the end of a game enters it: saved at once.
    HighScoreTable entered;
    ASSERT_TRUE(entered.Insert(4321, 0, "Zed Zed"));

    CorvantaProgram program(stderr_);
    Start(program);
    // Rows of the list lie at x = centre - 60, the first row's top 60 below y = centre - 170;
    // its name sits right of the rank, its score in the box 250 to the right.
    const int x = kCentreX - 60;
    const int firstRow = kCentreY - 170 + 60;
    auto namePixels = [&](const WindowPicture& p, int row) {
        const int top = firstRow + 20 * row;
        return CountIn(p, {x + 80, top + 1, x + 249, top + 19}, RowText);
    };
    auto scorePixels = [&](const WindowPicture& p, int row) {
        const int top = firstRow + 20 * row;
        return CountIn(p, {x + 251, top + 1, x + 329, top + 19}, RowText);
    };
    // The last row's name box, empty in both lists: its dim grey fill lifts it above the page
    // beside the list once the page is up (a white fill would pass the upper bound).
    auto pageShown = [&](const WindowPicture& p) {
        const int top = firstRow + 20 * 14;
        const std::array<double, 3> box = MeanOf(p, {x + 150, top + 2, x + 248, top + 18});
        const std::array<double, 3> page = MeanOf(p, {x - 40, top + 2, x - 10, top + 18});
        for (std::size_t i = 0; i < 3; ++i) {
            if (box[i] - page[i] < 12.0 || box[i] > 90.0)
                return false;
        }
        // Quick play's green New Game button (its left end, clear of the label) is gone.
        const std::array<double, 3> button =
            MeanOf(p, {kCentreX + 168, kCentreY + 180, kCentreX + 174, kCentreY + 192});
        return button[1] - button[0] < 30.0;
    };
    int zeroScore = 0;
    ASSERT_TRUE(ClickUntil(program, kHighScoresTab, [&](const WindowPicture& p) {
        zeroScore = scorePixels(p, 1);
        return pageShown(p) && zeroScore > 0;
    })) << Said();
    const WindowPicture nine = program.Grab();
    EXPECT_GT(namePixels(nine, 0), 0);
    EXPECT_EQ(namePixels(nine, 1), 0) << Said(); // the second place is empty
    EXPECT_GT(scorePixels(nine, 0), zeroScore);  // "4321" against "0"

    // The list chooser sits at (centre x + 200, centre y - 160); its second entry is the
    // fifteen-ball list, which is empty.
    program.Click(kCentreX + 230, kCentreY - 150);
    program.Click(kCentreX + 260, kCentreY - 110);
    // Moving off the open list closes it; it lies over the first row's score.
    program.Move(kCentreX, kCentreY + 250);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const WindowPicture p = program.Grab();
            return pageShown(p) && namePixels(p, 0) == 0 && scorePixels(p, 0) == zeroScore;
        },
        seconds(20)));

    program.Click(kExitTab.x, kExitTab.y);
    ASSERT_TRUE(program.Exited(seconds(60))) << Said();
    EXPECT_EQ(program.Status(), 0);
    // The clean-up writes the lists back unchanged.
    HighScoreTable reread;
    reread.Load();
    EXPECT_EQ(reread.Entries(0)[0].score, 4321);
    EXPECT_EQ(reread.Entries(0)[0].Name(), "Zed Zed");
}

} // namespace
