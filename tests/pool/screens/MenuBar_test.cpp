/*
 * Tests the menu bar's choosers: which entries exist and what they say, how clicks open and close
 * lists, which entry the pointer hits, how disabled entries drop out, which command each entry
 * carries, and how running a command changes the PreferenceBlock, the check marks and the
 * application. RecordingServices logs every service call as a string, so a test compares the whole
 * call sequence in order. The MenuBarTest fixture holds one MenuBar, one PreferenceBlock set to
 * start defaults, and a recorder bound to both by reference. Its helpers click an entry's centre
 * and then run the command, the same order a screen uses.
 */
#include "MenuBar.h"

#include "PreferenceBlock.h"

#include "Folders.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Records what the commands ask of the application, with the saved display-mode entry and the
// checked resolution at the moment the preferences are written.
class RecordingServices : public ChooserServices {
public:
    // Keeps references to the fixture's menu and block, so the recorder must not outlive them, and
    // what it logs is their live state.
    RecordingServices(const MenuBar& menu, const PreferenceBlock& prefs)
        : menu_(menu), prefs_(prefs)
    {
    }

    // Tests set this flag before a command, so resolution commands see the display state the case
    // asks for.
    bool IsFullscreen() const override { return fullscreen; }
    void ToggleFullscreen() override
    {
        calls.push_back("toggle");
        // Flipping the flag keeps later questions in the same command consistent with the toggle
        // just made.
        fullscreen = !fullscreen;
    }
    void ReleaseDeviceObjects() override { calls.push_back("release"); }
    void SelectFullscreenMode(int width, int height) override
    {
        calls.push_back("select " + std::to_string(width) + "x" + std::to_string(height));
    }
    void SavePrefs() override
    {
        // Takes a snapshot of the display-mode entry and the checked resolution at the moment of
        // saving. The resolution test therefore proves both are updated before the save, as in
        // "save 58 checked 58".
        calls.push_back("save " + std::to_string(prefs_.DisplayModeEntry()) + " checked " +
                        std::to_string(menu_.CheckedIn(ChooserGroup::Resolution)));
        // Writes the real preference file, so the resolution test can read pref.dat back
        // afterwards.
        prefs_.Save();
    }
    void Initialize3DEnvironment() override { calls.push_back("init"); }
    void SetSoundEnabled(bool enabled) override
    {
        calls.push_back(enabled ? "sound on" : "sound off");
    }
    void RebuildBallMesh(int segments) override
    {
        calls.push_back("mesh " + std::to_string(segments));
    }
    void SetShotFrameInterval(double seconds) override
    {
        char text[32];
        // %.4f rounds to four places, so an interval of 1/60 s logs as "interval 0.0167" and 0.025
        // s as "interval 0.0250". snprintf cuts any longer text to fit the 32 bytes.
        std::snprintf(text, sizeof text, "interval %.4f", seconds);
        calls.push_back(text);
    }
    void RenderAndPresent() override { calls.push_back("frame"); }

    // Public, so a case can start in full-screen mode and clear the log between steps.
    bool fullscreen = false;
    std::vector<std::string> calls;

private:
    // References rather than copies, so SavePrefs sees changes the command has already made.
    const MenuBar& menu_;
    const PreferenceBlock& prefs_;
};

class MenuBarTest : public testing::Test {
protected:
    // Every test starts from the same defaults before any command runs.
    MenuBarTest() { prefs_.SetStartDefaults(); }

    // Scans every slot from 0 to SlotCount-1 and returns the ones shown, as a set so comparisons
    // ignore order.
    std::set<int> Shown() const
    {
        std::set<int> shown;
        for (int i = 0; i < MenuBar::SlotCount; ++i) {
            if (menu_.Item(i).shown)
                shown.insert(i);
        }
        return shown;
    }

    std::set<int> Hovered() const
    {
        std::set<int> hovered;
        for (int i = 0; i < MenuBar::SlotCount; ++i) {
            if (menu_.Item(i).hovered)
                hovered.insert(i);
        }
        return hovered;
    }

    std::set<int> Checked() const
    {
        std::set<int> checked;
        for (int i = 0; i < MenuBar::SlotCount; ++i) {
            if (menu_.Item(i).checked)
                checked.insert(i);
        }
        return checked;
    }

    // Clicks an entry's centre and runs the command, as a screen does.
    void ClickEntry(int entry)
    {
        // The centre uses integer division; for example, an entry spanning x 195..315 and y
        // 140..160 is clicked at (255, 150).
        const ListItem& item = menu_.Item(entry);
        const int x = (item.left + item.right) / 2;
        const int y = (item.top + item.bottom) / 2;
        // The click only records the hit entry; the following OnMenuCommand runs whatever the
        // click chose.
        menu_.OnMenuClick(x, y);
        menu_.OnMenuCommand(prefs_, app_);
    }

    // Opens a chooser placed at (x, y) and clicks one of its entries.
    void Choose(int top, int entry, int x = 300, int y = 100)
    {
        // Hides choosers left over from earlier steps, so none of them covers the new one or
        // catches the click.
        menu_.HideChoosers();
        menu_.ShowChooser(top, x, y);
        // (x+30, y+10) lies inside the 60 by 20 top entry placed at (x, y), so this click opens
        // its list before the entry is clicked.
        menu_.OnMenuClick(x + 30, y + 10);
        ClickEntry(entry);
    }

    // menu_ and prefs_ are declared before app_, so the recorder is bound to objects that are
    // already constructed.
    MenuBar menu_;
    PreferenceBlock prefs_;
    RecordingServices app_{menu_, prefs_};
};

} // namespace

TEST_F(MenuBarTest, BuildGivesEveryChooserItsFixedEntries)
{
    // One chooser's expected shape: its top entry, caption, list width, and its children in
    // display order.
    struct Chooser {
        int top;
        const char* caption;
        int listWidth;
        std::vector<std::pair<int, const char*>> entries;
    };
    // List widths differ per chooser (100 to 180 pixels); the sound chooser 34 has no children
    // because its click is the command.
    const Chooser choosers[] = {
        {1,
         "choose",
         140,
         {{9, "Tarvo (9)"},
          {10, "Tarvo (15)"},
          {11, "3-Ball"},
          {12, "8-Ball"},
          {13, "9-Ball"},
          {14, "10-Ball"},
          {15, "15-Ball"},
          {16, "Straight"},
          {17, "Rotation"},
          {18, "BlackJack"}}},
        {2, "choose", 120, {{21, " Human Player"}, {20, " Computer"}}},
        {19,
         "choose",
         120,
         {{23, "Basic"}, {24, "Normal"}, {25, "Expert"}, {26, "Master"}, {27, "Champion"}}},
        {69, "Mode", 150, {{70, "Internet Lobby"}, {71, "Peer to Peer"}}},
        {68, "choose", 150, {{72, "Host a Game"}, {73, "Join a Game"}}},
        {4, "choose", 140, {{45, "Tarvo Pool (9)"}, {46, "Tarvo Pool (15)"}}},
        {28,
         "choose",
         120,
         {{57, "Window Mode"},
          {58, "640 X 480 X 16"},
          {59, "800 X 600 X 16"},
          {60, "1024 X 768 X 16"},
          {78, "800 X 600 X 32"},
          {79, "1024 X 768 X 32"}}},
        {33,
         "choose",
         180,
         {{51, "Full Screen Antialias"},
          {52, "Light Maps"},
          {53, "Detail Textures"},
          {54, "Environment Mapping"},
          {55, "High Tessellations"},
          {56, "Background"}}},
        {75, "choose", 100, {{77, "Normal"}, {76, "Fast"}}},
        {34, "choose", 0, {}},
    };
    // Collects the top entries named here, so the loop below can check that no other slot is a top
    // entry.
    std::set<int> tops;
    for (const Chooser& chooser : choosers) {
        SCOPED_TRACE(chooser.top);
        tops.insert(chooser.top);
        const ListItem& top = menu_.Item(chooser.top);
        EXPECT_TRUE(top.isTopEntry);
        EXPECT_FALSE(top.shown);
        EXPECT_EQ(top.text, chooser.caption);
        // Every top entry is 60 by 20, whatever its caption.
        EXPECT_EQ(top.right - top.left, 60);
        EXPECT_EQ(top.bottom - top.top, 20);
        ASSERT_EQ(top.childCount, static_cast<int>(chooser.entries.size()));
        for (std::size_t i = 0; i < chooser.entries.size(); ++i) {
            const auto& [index, caption] = chooser.entries[i];
            const ListItem& item = menu_.Item(index);
            // Children are stored in the order listed; for the opponent chooser that puts 21
            // before 20.
            EXPECT_EQ(top.children[i], index);
            EXPECT_EQ(item.text, caption);
            EXPECT_EQ(item.parent, chooser.top);
            EXPECT_EQ(item.id, index);
            EXPECT_EQ(item.right - item.left, chooser.listWidth);
            EXPECT_EQ(item.bottom - item.top, 20);
            EXPECT_FALSE(item.isTopEntry);
            EXPECT_FALSE(item.shown);
        }
    }
    for (int i = 0; i < MenuBar::SlotCount; ++i)
        EXPECT_EQ(menu_.Item(i).isTopEntry, tops.count(i) == 1) << i;

    // The tournament entry belongs to no list and has no caption; only its mark is used.
    EXPECT_TRUE(menu_.Item(63).text.empty());
    // Parent 0 means it belongs to no chooser.
    EXPECT_EQ(menu_.Item(63).parent, 0);
    // These are the marks Build sets before any preference or command: one per choice group, plus
    // the sound entry and the render options.
    EXPECT_EQ(Checked(), (std::set<int>{12, 20, 24, 34, 51, 52, 53, 54, 55, 56, 57, 77}));
}

TEST_F(MenuBarTest, ClickOpensTheListBelowItsTopEntryAndMovingOffClosesIt)
{
    // The top entry is placed at (200, 100) and spans x 200..260, y 100..120.
    menu_.ShowChooser(MenuBar::OpponentChooser, 200, 100);
    EXPECT_EQ(menu_.OnMenuClick(260, 120), MenuBar::OpponentChooser); // inclusive corner
    EXPECT_EQ(Shown(), (std::set<int>{2, 20, 21}));
    // " Human Player" first, 5 pixels left of the button, right under it.
    EXPECT_EQ(menu_.Item(21).left, 195);
    EXPECT_EQ(menu_.Item(21).top, 120);
    EXPECT_EQ(menu_.Item(21).right, 315);
    EXPECT_EQ(menu_.Item(20).top, 140);

    // Moving over the list keeps it, a click on an entry keeps it open too.
    EXPECT_EQ(menu_.OnMenuHover(300, 150), 20);
    // A click on a list entry returns that entry but leaves the list open, so the command can
    // still run against it.
    EXPECT_EQ(menu_.OnMenuClick(300, 150), 20);
    EXPECT_EQ(Shown(), (std::set<int>{2, 20, 21}));
    EXPECT_EQ(menu_.Item(20).top, 140);

    // Off every shown entry: the list closes, the top entry stays.
    EXPECT_EQ(menu_.OnMenuHover(600, 600), -1);
    EXPECT_EQ(Shown(), (std::set<int>{2}));
    EXPECT_EQ(menu_.HoveredEntry(), -1);

    // A click on nothing closes an open list as well.
    menu_.OnMenuClick(230, 110);
    EXPECT_EQ(menu_.OnMenuClick(600, 600), -1);
    EXPECT_EQ(Shown(), (std::set<int>{2}));

    menu_.HideChoosers();
    EXPECT_TRUE(Shown().empty());

    // The sound button opens nothing: its click is the command.
    menu_.ShowChooser(MenuBar::SoundChooser, 400, 300);
    // The sound entry is a top entry with no children: clicking it runs the toggle at once and
    // then renders a frame. The start byte goes from 0 to 1.
    ClickEntry(MenuBar::SoundChooser);
    EXPECT_EQ(Shown(), (std::set<int>{MenuBar::SoundChooser}));
    EXPECT_EQ(app_.calls, (std::vector<std::string>{"sound on", "frame"}));
    EXPECT_EQ(prefs_.SoundByte(), 1);
}

TEST_F(MenuBarTest, HoverRuleListEntriesBeatTopEntriesAndTheLastOfOneKindWins)
{
    // One hit-test situation: the choosers placed, the one opened, the pointer position, the entry
    // expected back and every entry left marked as hovered.
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::pair<int, int>>> tops; // chooser and its place
        int opened;                                            // top entry clicked first, 0 none
        int x, y;
        int hit;
        std::set<int> hovered;
    };
    // The game-type list of a button at (100, 100) covers x 95..235, entry 9 from y 120,
    // entry 10 from 140, and so on.
    const Case cases[] = {
        {"list entry over a later top entry",
         {{1, {100, 100}}, {19, {100, 140}}},
         1,
         110,
         150,
         10,
         {10}},
        {"list entry over an earlier top entry",
         {{1, {100, 100}}, {2, {100, 140}}},
         1,
         110,
         150,
         10,
         {2, 10}},
        {"two top entries: the later",
         {{2, {300, 300}}, {19, {310, 300}}},
         0,
         330,
         310,
         19,
         {2, 19}},
        {"shared border of two list entries: the later",
         {{1, {100, 100}}},
         1,
         150,
         140,
         10,
         {9, 10}},
        {"top entry border is inside", {{4, {300, 300}}}, 0, 300, 320, 4, {4}},
        {"one pixel outside", {{4, {300, 300}}}, 0, 299, 310, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilding resets placement, visibility and hover between cases.
        menu_.Build();
        for (const auto& [top, place] : c.tops)
            menu_.ShowChooser(top, place.first, place.second);
        if (c.opened != 0) {
            const ListItem& top = menu_.Item(c.opened);
            // Clicks 30 pixels right and 10 down from the top entry's corner, inside its 60 by 20
            // box, to open its list.
            menu_.OnMenuClick(top.left + 30, top.top + 10);
        }
        // Worked case one: list entry 10 covers y 140..160, and the level button at (100, 140)
        // covers x 100..160, y 140..160. (110, 150) lies in both, the list entry wins, and only 10
        // is marked.
        EXPECT_EQ(menu_.OnMenuHover(c.x, c.y), c.hit);
        EXPECT_EQ(Hovered(), c.hovered);
        EXPECT_EQ(menu_.HoveredEntry(), c.hit);
    }

    // The click over the covered top entry chooses the list entry.
    menu_.Build();
    menu_.ShowChooser(MenuBar::GameTypeChooser, 100, 100);
    menu_.ShowChooser(MenuBar::LevelChooser, 100, 140);
    // This click opens the game-type list; the next one lands on entry 10 over the level button.
    menu_.OnMenuClick(130, 110);
    menu_.OnMenuClick(110, 150);
    menu_.OnMenuCommand(prefs_, app_);
    // Entry 10 is "Tarvo (15)", game-type code 1. The level mark stays on the default Normal, so
    // the covered button did not run.
    EXPECT_EQ(prefs_.GameType(), 1);
    EXPECT_EQ(menu_.CheckedIn(ChooserGroup::GameType), MenuBar::TarvoFifteen);
    EXPECT_EQ(menu_.CheckedIn(ChooserGroup::Level), MenuBar::Normal);
    EXPECT_EQ(app_.calls, (std::vector<std::string>{"frame"}));
}

TEST_F(MenuBarTest, HiddenEntriesKeepHoverThroughMovesButAClickClearsTheMisses)
{
    // The sound button spans x 50..110, y 50..70, so (60, 60) hovers it.
    menu_.ShowChooser(MenuBar::SoundChooser, 50, 50);
    menu_.OnMenuHover(60, 60);
    menu_.HideChoosers(); // the tab changed under the pointer
    // A move over empty space after hiding leaves the hidden entry's hover mark in place.
    menu_.OnMenuHover(400, 400);
    EXPECT_EQ(menu_.HoveredEntry(), MenuBar::SoundChooser); // the game view would still run it

    // A click on the hidden entry's place leaves its mark; anywhere else clears it.
    menu_.OnMenuClick(60, 60);
    EXPECT_EQ(menu_.HoveredEntry(), MenuBar::SoundChooser);
    // A click that misses everything clears the mark, so the next command runs nothing and only
    // renders a frame.
    menu_.OnMenuClick(400, 400);
    EXPECT_EQ(menu_.HoveredEntry(), -1);
    menu_.OnMenuCommand(prefs_, app_);
    EXPECT_EQ(app_.calls, (std::vector<std::string>{"frame"}));
}

TEST_F(MenuBarTest, DisabledEntriesAreNeverShownNorChosen)
{
    // 63 has no list place, but disabling it is still accepted.
    for (const int entry : {9, 10, 63})
        menu_.SetEnabled(entry, false);
    menu_.ShowChooser(MenuBar::GameTypeChooser, 100, 100);
    menu_.OnMenuClick(110, 110);
    EXPECT_FALSE(menu_.Item(9).shown);
    EXPECT_FALSE(menu_.Item(10).shown);
    // Disabled entries take no place: "3-Ball" is first.
    EXPECT_EQ(menu_.Item(11).top, 120);
    // Entries 11 to 18 fill the list from y 120, so the eighth one, 18, starts at 120 + 7 * 20 =
    // 260.
    EXPECT_EQ(menu_.Item(18).top, 120 + 7 * 20);
    // (110, 130) falls in the first shown row, now 11, "3-Ball", game-type code 3.
    EXPECT_EQ(menu_.OnMenuClick(110, 130), 11);
    menu_.OnMenuCommand(prefs_, app_);
    EXPECT_EQ(prefs_.GameType(), 3);

    // Disabling an entry of an open list takes it away at once.
    menu_.SetEnabled(11, false);
    EXPECT_FALSE(menu_.Item(11).shown);
    EXPECT_EQ(menu_.HoveredEntry(), -1);
    // The same point that chose 11 now hits nothing, because the list closed up.
    EXPECT_EQ(menu_.OnMenuClick(110, 130), -1);

    menu_.SetEnabled(9, true);
    menu_.ShowChooser(MenuBar::GameTypeChooser, 100, 100);
    menu_.OnMenuClick(110, 110);
    // The re-enabled entry takes back the first row.
    EXPECT_EQ(menu_.Item(9).top, 120);
    EXPECT_TRUE(menu_.Item(9).shown);
}

TEST(ChooserCommands, EveryEntryHasItsCommand)
{
    using A = ChooserAction;
    const std::map<int, ChooserCommand> expected = {
        {9, {A::ChooseGameType, 0}},       {10, {A::ChooseGameType, 1}},
        {11, {A::ChooseGameType, 3}},      {12, {A::ChooseGameType, 5}},
        {13, {A::ChooseGameType, 7}},      {14, {A::ChooseGameType, 9}},
        {15, {A::ChooseGameType, 6}},      {16, {A::ChooseGameType, 4}},
        {17, {A::ChooseGameType, 8}},      {18, {A::ChooseGameType, 10}},
        {63, {A::ChooseGameType, 2}},      {20, {A::ChooseOpponent, 0}},
        {21, {A::ChooseOpponent, 1}},      {23, {A::ChooseLevel, 0}},
        {24, {A::ChooseLevel, 1}},         {25, {A::ChooseLevel, 2}},
        {26, {A::ChooseLevel, 3}},         {27, {A::ChooseLevel, 4}},
        {70, {A::ChooseNetworkMode, -1}},  {71, {A::ChooseNetworkMode, 5}},
        {72, {A::ChooseHostJoin, 2}},      {73, {A::ChooseHostJoin, 2}},
        {45, {A::ChooseHighScoreList, 0}}, {46, {A::ChooseHighScoreList, 0}},
        {57, {A::WindowMode, 0}},          {58, {A::FullscreenMode, 0}},
        {59, {A::FullscreenMode, 0}},      {60, {A::FullscreenMode, 0}},
        {78, {A::FullscreenMode, 0}},      {79, {A::FullscreenMode, 0}},
        {34, {A::ToggleSound, 0}},         {51, {A::ToggleCheck, 0}},
        {53, {A::ToggleCheck, 0}},         {54, {A::ToggleCheck, 0}},
        {52, {A::ToggleLightMaps, 0}},     {55, {A::ToggleHighTessellation, 0}},
        {56, {A::ToggleBackground, 0}},    {77, {A::ChooseBallSpeed, 0}},
        {76, {A::ChooseBallSpeed, 1}},
    };
    // Runs from -1 to SlotCount inclusive, so one out-of-range index on each side must give the
    // empty default command.
    for (int entry = -1; entry <= MenuBar::SlotCount; ++entry) {
        SCOPED_TRACE(entry);
        const auto found = expected.find(entry);
        // Entries missing from the table expect a default-constructed ChooserCommand.
        const ChooserCommand want = found == expected.end() ? ChooserCommand{} : found->second;
        const ChooserCommand got = ChooserCommandOf(entry);
        EXPECT_EQ(got.action, want.action);
        EXPECT_EQ(got.value, want.value);
    }
    // Each code from 0 to 10 maps to an entry and back to the same code.
    for (int code = 0; code <= 10; ++code)
        EXPECT_EQ(GameTypeCodeOf(GameTypeEntryOf(code)), code);
    // Codes outside 0..10, large or negative, fall back to the "Tarvo (9)" entry.
    EXPECT_EQ(GameTypeEntryOf(11), MenuBar::TarvoNine);
    EXPECT_EQ(GameTypeEntryOf(-99999999), MenuBar::TarvoNine);
}

TEST_F(MenuBarTest, ChoiceCommandsSetTheValuesAndTheirGroupMarks)
{
    for (const int entry : {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 63}) {
        SCOPED_TRACE(entry);
        // Runs the command directly, without any click.
        menu_.RunCommand(entry, prefs_, app_);
        EXPECT_EQ(prefs_.GameType(), GameTypeCodeOf(entry));
        EXPECT_EQ(menu_.CheckedIn(ChooserGroup::GameType), entry);
        int marks = 0;
        for (const int member : MenuBar::MembersOf(ChooserGroup::GameType))
            marks += menu_.IsChecked(member) ? 1 : 0;
        // Choosing one game type leaves exactly one mark in its group, so the previous choice lost
        // its mark.
        EXPECT_EQ(marks, 1);
    }

    Choose(MenuBar::OpponentChooser, MenuBar::HumanPlayer);
    EXPECT_EQ(prefs_.GameMode(), 1);
    EXPECT_EQ(menu_.CheckedIn(ChooserGroup::Opponent), MenuBar::HumanPlayer);
    Choose(MenuBar::OpponentChooser, MenuBar::Computer);
    EXPECT_EQ(prefs_.GameMode(), 0);
    EXPECT_EQ(menu_.CheckedIn(ChooserGroup::Opponent), MenuBar::Computer);

    // Level entries are consecutive from Basic, so Basic + level is the entry for values 0 to 4.
    for (int level = 0; level <= 4; ++level) {
        Choose(MenuBar::LevelChooser, MenuBar::Basic + level);
        EXPECT_EQ(prefs_.Level(), level);
        EXPECT_EQ(menu_.CheckedIn(ChooserGroup::Level), MenuBar::Basic + level);
    }

    // "Peer to Peer" also switches to 8-ball; "Internet Lobby" leaves the game type.
    Choose(MenuBar::GameTypeChooser, MenuBar::Rotation);
    Choose(MenuBar::NetworkModeChooser, MenuBar::InternetLobby);
    EXPECT_EQ(prefs_.GameType(), 8);
    EXPECT_EQ(menu_.CheckedIn(ChooserGroup::NetworkMode), MenuBar::InternetLobby);
    Choose(MenuBar::NetworkModeChooser, MenuBar::PeerToPeer);
    EXPECT_EQ(prefs_.GameType(), 5);
    EXPECT_EQ(menu_.CheckedIn(ChooserGroup::GameType), MenuBar::EightBall);
    EXPECT_EQ(menu_.CheckedIn(ChooserGroup::NetworkMode), MenuBar::PeerToPeer);

    // Game mode is reset to 0 before each choice, so both Host and Join are seen to set it to 2.
    for (const int entry : {72, 73}) {
        prefs_.SetGameMode(0);
        Choose(MenuBar::HostJoinChooser, entry);
        EXPECT_EQ(prefs_.GameMode(), 2);
        EXPECT_EQ(menu_.CheckedIn(ChooserGroup::HostJoin), entry);
    }
    // Copies the raw block, so the high-score choice can be shown to change only the mark.
    const std::string before(prefs_.Bytes().begin(), prefs_.Bytes().end());
    Choose(MenuBar::HighScoreChooser, MenuBar::TarvoPoolFifteen);
    EXPECT_EQ(menu_.CheckedIn(ChooserGroup::HighScoreList), MenuBar::TarvoPoolFifteen);
    EXPECT_EQ(std::string(prefs_.Bytes().begin(), prefs_.Bytes().end()), before);

    // None of these touched the device.
    for (const std::string& call : app_.calls)
        EXPECT_EQ(call, "frame");
}

TEST_F(MenuBarTest, ResolutionCommandsRecreateTheDeviceAndSaveAtOnce)
{
    // One resolution choice: the display state before it and the exact service calls it must make.
    struct Case {
        int entry;
        bool fullscreen;
        std::vector<std::string> calls;
    };
    // Window mode only toggles when in full screen. Each full-screen entry releases the device,
    // selects the size, saves, and reinitialises. 59 and 78 both select 800x600, because only
    // width and height are passed on.
    const Case cases[] = {
        {57, false, {"save 57 checked 57", "frame"}},
        {57, true, {"toggle", "save 57 checked 57", "frame"}},
        {58, false, {"release", "select 640x480", "save 58 checked 58", "init", "frame"}},
        {59, false, {"release", "select 800x600", "save 59 checked 59", "init", "frame"}},
        {78, false, {"release", "select 800x600", "save 78 checked 78", "init", "frame"}},
        {60, true, {"toggle", "release", "select 1024x768", "save 60 checked 60", "init", "frame"}},
        {79, true, {"toggle", "release", "select 1024x768", "save 79 checked 79", "init", "frame"}},
    };
    const std::filesystem::path file = platform::UserFilePath("pref.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        menu_.Build();
        prefs_.SetDisplayModeEntry(0);
        // Removing the file first means the read below can only see this command's save.
        std::filesystem::remove(file);
        app_.calls.clear();
        // Set before Choose, since the commands decide on a toggle by asking IsFullscreen.
        app_.fullscreen = c.fullscreen;
        Choose(MenuBar::ResolutionChooser, c.entry);
        EXPECT_EQ(app_.calls, c.calls);
        EXPECT_EQ(menu_.CheckedIn(ChooserGroup::Resolution), c.entry);
        EXPECT_EQ(prefs_.DisplayModeEntry(), c.entry);
        const std::string saved = testfiles::Read(file);
        ASSERT_EQ(saved.size(), PreferenceBlock::Size);
        // Byte 44 of the saved block holds the chosen entry, and the next three bytes stay zero.
        EXPECT_EQ(static_cast<unsigned char>(saved[44]), c.entry);
        EXPECT_EQ(saved.substr(45, 3), std::string(3, '\0'));
    }
}

TEST_F(MenuBarTest, SoundRenderOptionAndBallSpeedCommands)
{
    // One command in a sequence that shares one menu and block, so each step starts from the one
    // before.
    struct Step {
        int entry;
        std::vector<std::string> calls;
        bool mark;    // the entry's check mark afterwards
        int mirrorAt; // offset of the byte that mirrors the mark, -1 none
    };
    // Sound's mark starts checked and never changes. 51, 53 and 54 only clear their marks. 52, 55
    // and 56 also write their mirror byte, and 55 rebuilds the ball mesh with 14 segments when off
    // and 18 when on. 76 and 77 set the shot interval.
    const Step steps[] = {
        {34, {"sound on"}, true, -1}, // the sound button's own mark is left as it is
        {34, {"sound off"}, true, -1},
        {51, {}, false, -1},
        {53, {}, false, -1},
        {54, {}, false, -1},
        {52, {}, false, PreferenceBlock::LightMapsAt},
        {52, {}, true, PreferenceBlock::LightMapsAt},
        {55, {"mesh 14"}, false, PreferenceBlock::HighTessellationAt},
        {55, {"mesh 18"}, true, PreferenceBlock::HighTessellationAt},
        {56, {}, false, PreferenceBlock::BackgroundAt},
        {56, {}, true, PreferenceBlock::BackgroundAt},
        {76, {"interval 0.0167"}, true, -1},
        {77, {"interval 0.0250"}, true, -1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.entry);
        app_.calls.clear();
        menu_.RunCommand(step.entry, prefs_, app_);
        EXPECT_EQ(app_.calls, step.calls);
        EXPECT_EQ(menu_.IsChecked(step.entry), step.mark);
        if (step.mirrorAt >= 0) {
            // The mirror byte is 1 when the mark is checked and 0 when it is not.
            EXPECT_EQ(prefs_.Bytes()[static_cast<std::size_t>(step.mirrorAt)], step.mark ? 1 : 0);
        }
    }
    EXPECT_EQ(prefs_.SoundByte(), 0);
    EXPECT_EQ(prefs_.LightMapsByte(), 1);
    // Choosing Normal in the last step moved the speed group's mark off Fast.
    EXPECT_FALSE(menu_.IsChecked(MenuBar::FastSpeed));
    menu_.RunCommand(MenuBar::FastSpeed, prefs_, app_);
    EXPECT_EQ(prefs_.BallSpeed(), 1);
    menu_.RunCommand(MenuBar::NormalSpeed, prefs_, app_);
    EXPECT_EQ(prefs_.BallSpeed(), 0);

    // An odd sound byte counts as on and is switched off.
    prefs_.SetSoundByte(5);
    app_.calls.clear();
    menu_.RunCommand(MenuBar::SoundChooser, prefs_, app_);
    EXPECT_EQ(app_.calls, (std::vector<std::string>{"sound off"}));
    EXPECT_EQ(prefs_.SoundByte(), 0);
}

TEST_F(MenuBarTest, StoredValuesSetTheMarksThroughTheirGuards)
{
    // One stored value fed to all four guards, with the entry each one must leave checked.
    struct Case {
        int value;
        int gameType; // checked entry after CheckGameTypeCode
        int level;    // after CheckLevelValue
        int display;  // after CheckDisplayModeEntry
        int opponent; // after CheckOpponentForMode from " Computer"
    };
    // Trace for value 5: game-type code 5 checks 12, "8-Ball". Level 5 is out of range and falls
    // back to 24, Normal. 5 is no resolution entry, so 57 is checked. Mode 5 leaves the opponent
    // on 20.
    const Case cases[] = {
        {0, 9, 23, 57, 20},  {1, 10, 24, 57, 21},        {2, 63, 25, 57, 20}, {4, 16, 27, 57, 20},
        {5, 12, 24, 57, 20}, {10, 18, 24, 57, 20},       {11, 9, 24, 57, 20}, {59, 9, 24, 59, 20},
        {79, 9, 24, 79, 20}, {-99999999, 9, 24, 57, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        menu_.Build();
        // Each guard is called with a value that may lie outside its range.
        menu_.CheckGameTypeCode(c.value);
        menu_.CheckLevelValue(c.value);
        menu_.CheckDisplayModeEntry(c.value);
        menu_.CheckOpponentForMode(c.value);
        EXPECT_EQ(menu_.CheckedIn(ChooserGroup::GameType), c.gameType);
        EXPECT_EQ(menu_.CheckedIn(ChooserGroup::Level), c.level);
        EXPECT_EQ(menu_.CheckedIn(ChooserGroup::Resolution), c.display);
        EXPECT_EQ(menu_.CheckedIn(ChooserGroup::Opponent), c.opponent);
    }
}

// The marks follow the block; values outside their ranges (a block set in memory: a file's are
// replaced when it is read) still check the safe entries.
TEST_F(MenuBarTest, PreferencesSetMarksAndOddValuesInMemoryAreGuarded)
{
    struct Case {
        const char* what;
        // Written into the block before ApplyPreferences; the fields are sized like the block's
        // own.
        std::int32_t ballSpeed;
        std::int32_t level;
        std::uint8_t sound;
        std::uint8_t optionByte; // light maps, background and tessellation alike
        std::vector<std::string> calls;
        int speedMark; // -1 none
        int levelMark;
        bool optionMark;
    };
    // Speeds 0 and 1 set the interval and their mark, and other speeds set neither. Levels outside
    // 0..4 check Normal. A nonzero sound byte turns sound on, and any nonzero option byte checks
    // all three option marks.
    const Case cases[] = {
        {"normal", 0, 0, 1, 1, {"interval 0.0250", "sound on"}, 77, 23, true},
        {"fast", 1, 4, 0, 0, {"interval 0.0167", "sound off"}, 76, 27, false},
        {"odd", 2, 7, 9, 3, {"sound on"}, -1, 24, true},
        {"negative", -1, -1, 0, 0, {"sound off"}, -1, 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu_.Build();
        app_.calls.clear();
        PreferenceBlock loaded;
        loaded.SetStartDefaults();
        // A game type of 99, room 9 and display entry 3 are outside their ranges, so applying them
        // must not disturb the marks checked below.
        loaded.SetGameType(99);
        loaded.SetRoom(9);
        loaded.SetBallSpeed(c.ballSpeed);
        loaded.SetLevel(c.level);
        loaded.SetSoundByte(c.sound);
        loaded.SetLightMapsByte(c.optionByte);
        loaded.SetBackgroundByte(c.optionByte);
        loaded.SetHighTessellationByte(c.optionByte);
        loaded.SetDisplayModeEntry(3);
        menu_.ApplyPreferences(loaded, app_);
        EXPECT_EQ(app_.calls, c.calls);
        EXPECT_EQ(menu_.CheckedIn(ChooserGroup::BallSpeed), c.speedMark);
        EXPECT_EQ(menu_.CheckedIn(ChooserGroup::Level), c.levelMark);
        // After preferences are applied, the sound button carries no mark whether sound is on or
        // off.
        EXPECT_FALSE(menu_.IsChecked(MenuBar::SoundChooser));
        EXPECT_EQ(menu_.IsChecked(MenuBar::LightMaps), c.optionMark);
        EXPECT_EQ(menu_.IsChecked(MenuBar::Background), c.optionMark);
        EXPECT_EQ(menu_.IsChecked(MenuBar::HighTessellations), c.optionMark);
        EXPECT_TRUE(menu_.IsChecked(MenuBar::DetailTextures));
        // A game type of 99 still maps to rules index 10 through the guard.
        EXPECT_EQ(GuardedRulesIndex(loaded.GameType()), 10);
    }
}
