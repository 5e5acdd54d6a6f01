/*
 * Tests how the two sheets of the settings document are applied. LoadQuickPlaySheet copies the
 * game type, mode and level into the PreferenceBlock and checks the matching chooser items on the
 * menu bar, and LoadNetPlaySheet sets the game type and returns the lobby login. The fixture
 * points the data root at a scratch folder, resets the block to its start defaults and records the
 * text of each message box, so missing keys can be counted.
 */
#include "SheetChoices.h"

#include "MenuBar.h"
#include "PreferenceBlock.h"
#include "SettingsDocument.h"

#include "Folders.h"
#include "Hooks.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SheetChoicesTest : public testing::Test {
protected:
    SheetChoicesTest()
        : hooks_([this] {
              platform::Hooks fake;
              fake.messageBox = [this](const platform::MessageBoxRequest& request) {
                  boxes_.push_back(request.text);
                  return platform::MessageResultOk;
              };
              return fake;
          }()),
          env_("CORVANTA_DATA_DIR", testfiles::Scratch().c_str())
    {
        prefs_.SetStartDefaults();
    }

    std::vector<std::string> boxes_;
    platform::ScopedHooks hooks_;
    testfiles::ScopedEnv env_;
    PreferenceBlock prefs_;
    MenuBar menu_;
};

} // namespace

TEST_F(SheetChoicesTest, QuickPlaySheetSetsValuesAndMarks)
{
    struct Case {
        const char* sheet;
        int displayEntry; // in the block before loading
        int gameType, gameMode, level;
        int typeMark, opponentMark, levelMark, resolutionMark;
        int boxes;
    };
    // Values are stored in the block even when no chooser item matches: types 12 and -1 fall back
    // to mark 9, levels 9 and -3 to 24, and mode 2 leaves the opponent at 20. The resolution mark
    // follows the display entry already in the block, with 0 and 61 falling back to 57. An empty
    // sheet stores MissingInt three times and shows three boxes.
    const Case cases[] = {
        {"Game_Type=7\r\nGame_Mode=1\r\nGame_Level=3\r\n", 79, 7, 1, 3, 13, 21, 26, 79, 0},
        {"Game_Type=2\r\nGame_Mode=0\r\nGame_Level=0\r\n", 59, 2, 0, 0, 63, 20, 23, 59, 0},
        // Odd values stay in the block; the marks take their fallbacks and mode 2 changes
        // neither opponent.
        {"Game_Type=12\r\nGame_Mode=2\r\nGame_Level=9\r\n", 0, 12, 2, 9, 9, 20, 24, 57, 0},
        {"Game_Type=-1\r\nGame_Mode=1\r\nGame_Level=-3\r\n", 61, -1, 1, -3, 9, 21, 24, 57, 0},
        {"", 57, IniFile::MissingInt, IniFile::MissingInt, IniFile::MissingInt, 9, 20, 24, 57, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        testfiles::Write(platform::UserFilePath("pref.cvf"), std::string("[SHEET1]\r\n") + c.sheet);
        SettingsDocument settings;
        // The menu is rebuilt for each case so that marks from the case before do not carry over.
        menu_.Build();
        boxes_.clear();
        // Loading reads this entry to choose the resolution mark but must leave it unchanged in
        // the block.
        prefs_.SetDisplayModeEntry(c.displayEntry);
        LoadQuickPlaySheet(settings, prefs_, menu_);
        EXPECT_EQ(prefs_.GameType(), c.gameType);
        EXPECT_EQ(prefs_.GameMode(), c.gameMode);
        EXPECT_EQ(prefs_.Level(), c.level);
        EXPECT_EQ(prefs_.DisplayModeEntry(), c.displayEntry);
        EXPECT_EQ(menu_.CheckedIn(ChooserGroup::GameType), c.typeMark);
        EXPECT_EQ(menu_.CheckedIn(ChooserGroup::Opponent), c.opponentMark);
        EXPECT_EQ(menu_.CheckedIn(ChooserGroup::Level), c.levelMark);
        EXPECT_EQ(menu_.CheckedIn(ChooserGroup::Resolution), c.resolutionMark);
        EXPECT_EQ(static_cast<int>(boxes_.size()), c.boxes);
    }
}

TEST_F(SheetChoicesTest, NetPlaySheetSetsTheGameTypeAndGivesTheLogin)
{
    testfiles::Write(platform::UserFilePath("pref.cvf"),
                     "[SHEET1]\r\nGame_Type=0\r\n[SHEET2]\r\nGame_Type=9\r\nUserId=pelaaja\r\n"
                     "Password=sala\r\n");
    SettingsDocument settings;
    // The game mode is set beforehand to show that the network sheet changes only the game type.
    // Sheet one's type 0 is ignored in favour of sheet two's 9.
    prefs_.SetGameMode(1);
    const LobbyLogin login = LoadNetPlaySheet(settings, prefs_, menu_);
    EXPECT_EQ(login.userId, "pelaaja");
    EXPECT_EQ(login.password, "sala");
    EXPECT_EQ(prefs_.GameType(), 9);
    EXPECT_EQ(prefs_.GameMode(), 1);
    EXPECT_EQ(menu_.CheckedIn(ChooserGroup::GameType), MenuBar::TenBall);
    EXPECT_TRUE(boxes_.empty());

    // With only a user id present, the password reads back empty and the game type becomes
    // MissingInt, whose mark falls back to TarvoNine. The two boxes are one each for the missing
    // game type and password, since the first half showed none.
    testfiles::Write(platform::UserFilePath("pref.cvf"), "[SHEET2]\r\nUserId=x\r\n");
    SettingsDocument partial;
    const LobbyLogin missing = LoadNetPlaySheet(partial, prefs_, menu_);
    EXPECT_EQ(missing.userId, "x");
    EXPECT_EQ(missing.password, "");
    EXPECT_EQ(prefs_.GameType(), IniFile::MissingInt);
    EXPECT_EQ(menu_.CheckedIn(ChooserGroup::GameType), MenuBar::TarvoNine);
    EXPECT_EQ(boxes_.size(), 2u);
}
