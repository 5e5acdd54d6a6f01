// The quick-play screen: its sheet, the lines it offers for each game type, the new-game and
// continue buttons, and the best tournament score read from "pic.dat".
#include "FakeScreenServices.h"
#include "QuickPlayScreen.h"

#include "Folders.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace platform;

namespace {

// The file goes into the user folder, which `EnsureUserFolder` provides. Binary mode keeps the
// sheet's "\r\n" line ends as written.
void WriteUserFile(const std::string& name, const std::string& bytes)
{
    std::ofstream(EnsureUserFolder() / name, std::ios::binary) << bytes;
}

// Builds a two-section settings sheet: the first carries the quick-play names, type, mode and
// level under test, and the second holds fixed values.
std::string Sheet(int gameType, int mode, int level)
{
    return "[SHEET1]\r\nPlayerOneName=Ann\r\nPlayerTwoName=Bob\r\nGame_Type=" +
           std::to_string(gameType) + "\r\nGame_Mode=" + std::to_string(mode) +
           "\r\nGame_Level=" + std::to_string(level) +
           "\r\n[SHEET2]\r\nPlayerOneName=Ann\r\nGame_Type=5\r\nUserId=\r\nPassword=\r\n";
}

struct QuickPlay : public testing::Test {
    void Open(int gameType, int mode, int level)
    {
        WriteUserFile("pref.cvf", Sheet(gameType, mode, level));
        // Dropping the cached settings makes the screen read the file just written instead of a
        // copy from a previous `Open`.
        app.settings.reset(); // read the new file
        screen.Init(app);
        screen.Activate();
        // `Render` places the widgets; clicks only hit boxes and buttons after it has run.
        screen.Render();
    }
    void Click(int x, int y) { screen.WndProc(WM_LBUTTONDOWN, 0, PointParam(x, y)); }
    bool Shown(int entry) const { return app.menu.Item(entry).shown; }

    FakeScreenServices app; // client 1024 x 768: centre (512, 384)
    QuickPlayScreen screen;
};

std::string Words(std::int32_t first, std::int32_t second)
{
    std::string bytes(8, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((first >> (8 * i)) & 0xff);
        bytes[static_cast<std::size_t>(4 + i)] = static_cast<char>((second >> (8 * i)) & 0xff);
    }
    return bytes;
}

} // namespace

TEST_F(QuickPlay, SheetSetsTheChoicesAndTheNames)
{
    Open(2, 1, 3);
    EXPECT_TRUE(app.menu.IsChecked(MenuBar::Tournament)) << "game type 2 is the tournament";
    EXPECT_TRUE(app.menu.IsChecked(MenuBar::HumanPlayer));
    EXPECT_TRUE(app.menu.IsChecked(MenuBar::Master));
    EXPECT_EQ(app.prefs.GameType(), 2);
    EXPECT_EQ(screen.playerOneBox.Value(), "Ann");
    EXPECT_EQ(screen.playerTwoBox.Value(), "Bob");
    EXPECT_EQ(app.calls.back(), "SelectRules");
}

TEST_F(QuickPlay, LinesOfferedForEachGameTypeAndOpponent)
{
    struct Case {
        int gameType, mode;
        bool opponent, level;
    };
    // Opponent and level lines appear only for game type 5; two players (mode 1) also hide the
    // level. The other types show just the game-type line.
    const Case cases[] = {
        {5, 0, true, true},    // eight-ball against the computer
        {5, 1, true, false},   // two players: no level
        {0, 0, false, false},  // Tarvo (9) is played alone
        {1, 1, false, false},  // Tarvo (15)
        {2, 0, false, false},  // tournament
        {44, 0, false, false}, // an odd type shows as Tarvo (9)
    };
    for (const Case& c : cases) {
        // The same fixture runs every case, so the menu is rebuilt to clear the shown flags left
        // by the previous case.
        app.menu.Build();
        Open(c.gameType, c.mode, 1);
        EXPECT_TRUE(Shown(MenuBar::GameTypeChooser)) << c.gameType;
        EXPECT_EQ(Shown(MenuBar::OpponentChooser), c.opponent) << c.gameType << "/" << c.mode;
        EXPECT_EQ(Shown(MenuBar::LevelChooser), c.level) << c.gameType << "/" << c.mode;
    }
}

TEST_F(QuickPlay, NewGameCopiesNamesStartsAndSavesTheSheet)
{
    Open(7, 0, 2);
    screen.playerOneBox.SetValue("Zed");
    app.calls.clear();
    // The new-game button lies at centre + (200, 186); the continue button below is at centre +
    // (0, 186).
    Click(512 + 200, 384 + 186);
    const std::vector<std::string> expected = {"PrepareMatch", "NewGame 7", "EnterGameView"};
    EXPECT_EQ(app.calls, expected);
    EXPECT_EQ(app.playerOne, "Zed");
    EXPECT_EQ(app.playerTwo, "Computer") << "against the computer the second name is fixed";

    // A new `SettingsDocument` reads the saved file, so these values show the sheet was written
    // rather than only held in memory.
    SettingsDocument reread;
    EXPECT_EQ(reread.QuickPlayPlayerOneName(), "Zed");
    EXPECT_EQ(reread.QuickPlayGameType(), 7);
    EXPECT_EQ(reread.QuickPlayGameLevel(), 2);
}

TEST_F(QuickPlay, ContinueOnlyAfterALocalGame)
{
    struct Case {
        int savedMode;
        bool offered;
    };
    // Only saved modes 0 and 1 offer continue; -1 and 2 leave the button inert and record no
    // calls.
    for (const Case c : {Case{-1, false}, Case{0, true}, Case{1, true}, Case{2, false}}) {
        app.savedMode = c.savedMode;
        app.calls.clear();
        Open(5, 0, 1);
        app.calls.clear();
        Click(512, 384 + 186);
        EXPECT_EQ(screen.continueAvailable, c.offered) << c.savedMode;
        const std::vector<std::string> continued = {"RestoreGameSettings", "EnterGameView"};
        EXPECT_EQ(app.calls, c.offered ? continued : std::vector<std::string>{}) << c.savedMode;
    }
}

TEST_F(QuickPlay, NameBoxesTakeFourteenCharacters)
{
    Open(5, 1, 1);
    screen.Render();
    const WidgetRect box = screen.playerOneBox.rect;
    // The click focuses the name box so the typed characters reach it.
    Click(box.left + 5, box.top + 5);
    // Sixteen letters are typed after "Ann", but only eleven are kept, which brings the name to
    // the 14-character limit.
    for (const char c : std::string("ABCDEFGHIJKLMNOP"))
        screen.WndProc(WM_CHAR, static_cast<unsigned char>(c), 0);
    screen.WndProc(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(screen.playerOneBox.Value(), "AnnABCDEFGHIJK");
}

TEST(BestScore, SecondWordOfTheContestRecord)
{
    struct Case {
        std::string bytes;
        int best;
    };
    // The best score is (second word - 88) / 3 with integer division, never below 0, and 0 when
    // fewer than eight bytes exist. For example 91 gives 1, 88 + 1500 gives 500, and -300 gives 0.
    const Case cases[] = {
        {"", 0},
        {Words(0, 500).substr(0, 7), 0}, // short file
        {Words(0, 90), 0},               // (90 - 88) / 3 rounds toward zero
        {Words(0, 91), 1},
        {Words(0, 88 + 3 * 500), 500},
        {Words(0, -300), 0}, // never below zero
        {Words(0, 0x7fffffff), (0x7fffffff - 88) / 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BestScoreFromContestBytes(c.bytes), c.best) << c.bytes.size();
}

TEST_F(QuickPlay, BestScoreIsReadFromThePictureRecord)
{
    // The record's second word 88 + 3 × 42 yields 42; the zero bytes after it pad the file.
    WriteUserFile("pic.dat", Words(0, 88 + 3 * 42) + std::string(208, '\0'));
    Open(2, 0, 1);
    EXPECT_EQ(screen.bestScore, 42);
}

TEST_F(QuickPlay, ChoosingAGameTypeThroughItsList)
{
    Open(5, 0, 1);
    // Page corner (152, 114): the game-type chooser sits at (692, 224), 60 x 20.
    struct Step {
        const char* what;
        unsigned message;
        int x, y;
        bool listOpen;
        int gameType;
    };
    // The first click opens the list. The 9-Ball entry at y 334 sets game type 7 and the Straight
    // entry at y 394 sets 4, with the list staying open. Moving off every entry closes it, and a
    // click beside the list then changes nothing.
    const Step steps[] = {
        {"click the chooser", WM_LBUTTONDOWN, 700, 230, true, 5},
        {"hover an entry", WM_MOUSEMOVE, 720, 334, true, 5},
        {"click 9-Ball", WM_LBUTTONDOWN, 720, 334, true, 7},
        {"click Straight, below", WM_LBUTTONDOWN, 720, 394, true, 4},
        {"move off every entry", WM_MOUSEMOVE, 300, 600, false, 4},
        {"a click beside the list", WM_LBUTTONDOWN, 300, 600, false, 4},
    };
    for (const Step& s : steps) {
        screen.WndProc(s.message, 0, PointParam(s.x, s.y));
        // Whether the list is open is read from the 9-Ball entry being shown.
        EXPECT_EQ(Shown(MenuBar::NineBall), s.listOpen) << s.what;
        EXPECT_EQ(app.prefs.GameType(), s.gameType) << s.what;
    }
    EXPECT_TRUE(app.menu.IsChecked(MenuBar::Straight));
    EXPECT_FALSE(app.menu.IsChecked(MenuBar::EightBall));
}
