// The new-game screen on its bundled file: what Init makes of the settings file (defaults,
// stored values out of range, "Bug" difficulties), the one-player layout without a joystick,
// difficulty and character steps, the save pop-up and save names, and what the screen writes.
#include "screen_fixture.h"

#include "MenuCheckBox.h"
#include "MenuTextBox.h"
#include "NewGameMenuHandler.h"
#include "XIniFile.h"
#include "XXMLNode.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Fixture for the new-game screen: it fetches the registered NewGameMenuHandler by its kName and
// serves its device queries from the fixture's own device list, built from the three kinds unless
// a subclass passes fewer.
class NewGameScreen : public ScreenTest {
protected:
    explicit NewGameScreen(const std::vector<int>& kinds = {K, M, J})
        : ScreenTest(kinds), handler_(HandlerNamed<NewGameMenuHandler>(NewGameMenuHandler::kName))
    {
        // The handler asks for devices by name: "keyboard" gives Device(K), "joy1" gives
        // Device(J), and any other name gives nullptr. The lambda captures this, so it is valid
        // only while the fixture lives.
        handler_.SetDeviceLookup([this](const std::string& name) -> XInputDevice* {
            if (name == "keyboard") {
                return Device(K);
            }
            return name == "joy1" ? Device(J) : nullptr;
        });
    }
    // Clears the lookup so the handler keeps no lambda that points into a destroyed fixture.
    ~NewGameScreen() override { handler_.SetDeviceLookup(nullptr); }

    // Writes quellbay.cfg in the user folder, where the screen's Init reads it. ASSERT_TRUE in a
    // void helper returns only from the helper, so a failed write still lets the test go on.
    void Settings(const std::string& text) const
    {
        ASSERT_TRUE(testfiles::Write(fs::path(UserFolder()) / "quellbay.cfg", text));
    }
    // The name must belong to a MenuTextBox, because the result of the dynamic_cast is used
    // without a check.
    std::string Text(const std::string& name) const
    {
        return dynamic_cast<MenuTextBox*>(menu_->GetControl(name))->GetText();
    }
    bool Visible(const std::string& name) const { return menu_->GetControl(name)->IsVisible(); }
    // Focus a control and press Enter.
    bool Activate(const std::string& name)
    {
        // A frame with every key up comes first, so the Enter below is a fresh press and not a key
        // still held from an earlier call. The return value is Press's own result.
        Hold({});
        Frame(*menu_);
        menu_->SetFocus(name);
        return Press(*menu_, {kKeyEnter});
    }

    NewGameMenuHandler& handler_;
    // Each Load replaces the menu, so the previous screen is destroyed before the next one is
    // checked.
    std::unique_ptr<Menu> menu_;
};

// Each row gives a settings text and the setup that Init must make of it. Stored values outside
// the lists fall back to the defaults: player 1 on controller 0 with character 1, and player 2 on
// controller -1 with character 0. A player 2 controller equal to player 1's becomes -1.
TEST_F(NewGameScreen, InitFromTheSettingsFile)
{
    const struct {
        const char* what;
        const char* settings;
        int p1controller, p2controller, p1char, p2char;
        const char* difficulty;
        bool exploration;
    } cases[] = {
        {"no settings file", nullptr, 0, -1, 1, 0, "Difficulty: Normal", false},
        {"stored values",
         "[game]\np1controller=2\np2controller=0\np1char=0\np2char=1\n"
         "difficulty=6\nmode=1\n",
         2, 0, 0, 1, "Difficulty: Really Hard", true},
        {"player 2 equal to player 1", "[game]\np1controller=2\np2controller=2\n", 2, -1, 1, 0,
         "Difficulty: Normal", false},
        {"controllers past the list", "[game]\np1controller=7\np2controller=-5\n", 0, -1, 1, 0,
         "Difficulty: Normal", false},
        {"characters past the list", "[game]\np1char=9\np2char=-3\n", 0, -1, 1, 0,
         "Difficulty: Normal", false},
        {"difficulty 3", "[game]\ndifficulty=3\n", 0, -1, 1, 0, "Bug", false},
        {"difficulty 0", "[game]\ndifficulty=0\n", 0, -1, 1, 0, "Bug", false},
        {"difficulty 99", "[game]\ndifficulty=99\n", 0, -1, 1, 0, "Bug", false},
        {"difficulty -1", "[game]\ndifficulty=-1\n", 0, -1, 1, 0, "Bug", false},
    };
    // The file is removed before every row, so a row with nullptr settings really runs with no
    // file and does not inherit the previous row's file.
    for (const auto& c : cases) {
        fs::remove(fs::path(UserFolder()) / "quellbay.cfg");
        if (c.settings != nullptr) {
            Settings(c.settings);
        }
        menu_ = Load("newgame.mnu");
        ASSERT_NE(menu_, nullptr) << c.what;
        const PlayerSetup& setup = handler_.GetSetup();
        EXPECT_EQ(setup.player1Controller, c.p1controller) << c.what;
        EXPECT_EQ(setup.player2Controller, c.p2controller) << c.what;
        EXPECT_EQ(setup.player1Character, c.p1char) << c.what;
        EXPECT_EQ(setup.player2Character, c.p2char) << c.what;
        EXPECT_EQ(Text("txt_difficulty"), c.difficulty) << c.what;
        EXPECT_EQ(dynamic_cast<MenuCheckBox*>(menu_->GetControl("chk_exploration"))->IsChecked(),
                  c.exploration)
            << c.what;
        // The controller boxes must show whatever label PlayerSetup gives the expected index, so
        // -1 is compared with ControllerLabel(-1), not with a fixed string.
        EXPECT_EQ(Text("txtbox_p1_controller"), setup.ControllerLabel(c.p1controller)) << c.what;
        EXPECT_EQ(Text("txtbox_p2_controller"), setup.ControllerLabel(c.p2controller)) << c.what;
    }
    // These checks run on the menu from the last row, which stores only difficulty=-1, so the
    // names and characters are the defaults.
    EXPECT_EQ(Text("txtbox_p1_playername"), "Player 1");
    EXPECT_EQ(Text("txtbox_p2_playername"), "Player 2");
    EXPECT_EQ(Text("p1_character_name"), "Tessa Clamp");
    EXPECT_EQ(Text("p2_character_name"), "None");
}

// Rightward steps cycle 1→2→4→6→1 and leftward steps run the same cycle backwards. Any other value
// (0, 3, 5, 7, -2) comes back unchanged in both directions, so a "Bug" difficulty can never be
// stepped away.
TEST_F(NewGameScreen, DifficultyStepsAndBugValuesStay)
{
    const struct {
        int from;
        int right;
        int left;
    } cases[] = {{1, 2, 6}, {2, 4, 1}, {4, 6, 2}, {6, 1, 4},   {0, 0, 0},
                 {3, 3, 3}, {5, 5, 5}, {7, 7, 7}, {-2, -2, -2}};
    for (const auto& c : cases) {
        EXPECT_EQ(NewGameMenuHandler::StepDifficulty(c.from, true), c.right) << c.from;
        EXPECT_EQ(NewGameMenuHandler::StepDifficulty(c.from, false), c.left) << c.from;
    }
    // On the screen, a stored 5 stays 5 after a right press and still shows "Bug". A stored 6
    // (Really Hard) wraps to 1, which shows as Easy.
    Settings("[game]\ndifficulty=5\n");
    menu_ = Load("newgame.mnu");
    ASSERT_NE(menu_, nullptr);
    Activate("btn_difficulty_right");
    EXPECT_EQ(handler_.GetDifficulty(), 5);
    EXPECT_EQ(Text("txt_difficulty"), "Bug");
    Settings("[game]\ndifficulty=6\n");
    menu_ = Load("newgame.mnu");
    Activate("btn_difficulty_right");
    EXPECT_EQ(Text("txt_difficulty"), "Difficulty: Easy");
}

// The pop-up must remember which controls were visible and restore only those. btn_website is
// hidden beforehand so that the restore cannot just show everything.
TEST_F(NewGameScreen, PopupHidesAndRestoresExactlyWhatWasVisible)
{
    menu_ = Load("newgame.mnu");
    ASSERT_NE(menu_, nullptr);
    menu_->GetControl("btn_website")->SetVisible(false); // hidden before: stays hidden
    std::vector<std::string> visible;
    // GetControlNames is read in the same order both times, so the two vectors can be compared
    // directly.
    for (const std::string& name : menu_->GetControlNames()) {
        if (menu_->GetControl(name)->IsVisible()) {
            visible.push_back(name);
        }
    }
    handler_.ShowSavePopup(menu_.get());
    // While the pop-up is open, the only visible controls are txt_continuesaved and those whose
    // names start with btn_popup.
    for (const std::string& name : menu_->GetControlNames()) {
        const bool popup = name == "txt_continuesaved" || name.starts_with("btn_popup");
        EXPECT_EQ(menu_->GetControl(name)->IsVisible(), popup) << name;
    }
    EXPECT_EQ(menu_->GetFocusedName(), "btn_popupback");
    // Leaving the pop-up restores the visibility recorded above and moves the focus to the start
    // button.
    Activate("btn_popupback");
    std::vector<std::string> after;
    for (const std::string& name : menu_->GetControlNames()) {
        if (menu_->GetControl(name)->IsVisible()) {
            after.push_back(name);
        }
    }
    EXPECT_EQ(after, visible);
    EXPECT_EQ(menu_->GetFocusedName(), "btn_startgame");
}

// When player 1's name has a save in the user folder, pressing start opens the pop-up in place of
// the normal start, and the start button is hidden.
TEST_F(NewGameScreen, StartWithAnExistingSaveOpensThePopup)
{
    Settings("[game]\np1name=Ann\n");
    ASSERT_TRUE(testfiles::Write(fs::path(UserFolder()) / "Ann.sav", "<savegame/>"));
    menu_ = Load("newgame.mnu");
    ASSERT_NE(menu_, nullptr);
    EXPECT_TRUE(Activate("btn_startgame"));
    EXPECT_TRUE(Visible("btn_popupnewgame"));
    EXPECT_FALSE(Visible("btn_startgame"));
}

// Only Ann.sav and Ann_Bob.sav exist. Each row gives two names with a flag for whether each player
// takes part, and whether SaveExists must report a save.
TEST_F(NewGameScreen, SaveNamesMatchExactly)
{
    const fs::path folder = UserFolder();
    ASSERT_TRUE(testfiles::Write(folder / "Ann.sav", "x"));
    ASSERT_TRUE(testfiles::Write(folder / "Ann_Bob.sav", "x"));
    const struct {
        const char* name1;
        bool present1;
        const char* name2;
        bool present2;
        bool exists;
    } cases[] = {
        {"Ann", true, "", false, true},      {"ann", true, "", false, false},
        {"A*", true, "", false, false},      {"An?", true, "", false, false},
        {"Ann", true, "Bob", true, true},    {"Ann", false, "Bob", true, false},
        {"Ann_Bob", true, "", false, false}, {"Ann/Bob", true, "", false, false},
        {"../Ann", true, "", false, false},  {"", false, "", false, false},
        {"Bob", false, "Ann", true, true},
    };
    // The match is exact and follows only present players. "ann" and the patterns "A*" and "An?"
    // miss. "Ann" marked absent is ignored, while "Ann" as a present player 2 hits. "Ann_Bob" is
    // expected to miss even though Ann_Bob.sav was written, and names carrying "/" or "../" find
    // nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(NewGameMenuHandler::SaveExists(c.name1, c.present1, c.name2, c.present2),
                  c.exists)
            << c.name1 << "|" << c.name2;
    }
}

// With player 1's name emptied and player 2 on the defaults (controller -1, character 0), no
// player takes part. Start is still handled, but the settings file is not written.
TEST_F(NewGameScreen, NoPlayerPresentStartsNothing)
{
    menu_ = Load("newgame.mnu");
    ASSERT_NE(menu_, nullptr);
    dynamic_cast<MenuTextBox*>(menu_->GetControl("txtbox_p1_playername"))->SetText("");
    EXPECT_TRUE(Activate("btn_startgame"));
    EXPECT_FALSE(fs::exists(fs::path(UserFolder()) / "quellbay.cfg")) << "nothing written";
}

// Starting from the defaults: the left difficulty button takes Normal (2) to 1, the checkbox sets
// mode=1, and player 2's character steps from 0 to 1. Back writes the eight keys in the order
// shown, with CRLF line ends.
TEST_F(NewGameScreen, BackWritesTheEightChoices)
{
    menu_ = Load("newgame.mnu");
    ASSERT_NE(menu_, nullptr);
    Activate("btn_difficulty_left");
    Activate("chk_exploration");
    Activate("btn_p2_character_right");
    Activate("btn_back");
    EXPECT_EQ(testfiles::Read(fs::path(UserFolder()) / "quellbay.cfg"),
              "[game]\r\np1controller=0\r\np2controller=-1\r\np1name=Player 1\r\n"
              "p2name=Player 2\r\np1char=1\r\np2char=1\r\ndifficulty=1\r\nmode=1\r\n");
}

// Leaves out J, so the screen has no joystick and takes its one-player layout.
class OnePlayerScreen : public NewGameScreen {
protected:
    OnePlayerScreen() : NewGameScreen({K, M}) {}
};

// A stored player 1 controller of 1 and player 2 controller of 0 are replaced by 0 and -1 in this
// layout.
TEST_F(OnePlayerScreen, LayoutWithoutAJoystick)
{
    Settings("[game]\np1controller=1\np2controller=0\n");
    menu_ = Load("newgame.mnu");
    ASSERT_NE(menu_, nullptr);
    EXPECT_TRUE(handler_.IsOnePlayerLayout());
    EXPECT_EQ(handler_.GetSetup().player1Controller, 0) << "the keyboard, whatever was stored";
    EXPECT_EQ(handler_.GetSetup().player2Controller, -1);
    EXPECT_EQ(Text("txtbox_p2_controller"), "None");
    for (const char* name :
         {"txtbox_p2_playername", "txtbox_p2_controller", "p2_character_image",
          "btn_p2_character_right", "btn_p2_character_left", "btn_p2_controller_right",
          "btn_p2_controller_left", "p2_character_name", "btn_p1_controller_right",
          "btn_p1_controller_left", "txtbox_p1_controller"}) {
        EXPECT_FALSE(Visible(name)) << name;
    }
    // Player 2's name box is still filled while hidden.
    EXPECT_EQ(Text("txtbox_p2_playername"), "Player 2") << "named while hidden";

    // Positions against the file's: player 1 right by half the name box, difficulty up 30.
    XXMLNode document;
    ASSERT_TRUE(document.Load(QUELLBAY_STAGE_DIR "/resources/newgame.mnu"));
    // Reads a control's pos from newgame.mnu itself. A name not found gives -999, -999, so the
    // position check fails instead of dereferencing a missing node.
    const auto filePosition = [&](const char* name) {
        for (const auto& element : document.GetChild("objects")->Children()) {
            if (element->HasAttribute("name") && element->GetAttribute("name")->value == name) {
                return element->GetChild("pos")->GetPoint();
            }
        }
        return XPoint{-999, -999};
    };
    // The shift is half the width of player 1's name box. For example, a width of 200 moves each
    // player 1 control 100 to the right. ASSERT_GT rules out a zero width, which would make the
    // shift check pass trivially.
    const int dx = menu_->GetControl("txtbox_p1_playername")->GetPosition().w / 2;
    ASSERT_GT(dx, 0);
    for (const char* name :
         {"txtbox_p1_playername", "p1_character_image", "btn_p1_character_right",
          "btn_p1_character_left", "p1_character_name", "txtbox_p1_controller"}) {
        EXPECT_EQ(menu_->GetControl(name)->GetPosition().x, filePosition(name).x + dx) << name;
        EXPECT_EQ(menu_->GetControl(name)->GetPosition().y, filePosition(name).y) << name;
    }
    // The difficulty row moves up 30, while the exploration checkbox keeps the y from the file.
    for (const char* name : {"txt_difficulty", "btn_difficulty_right", "btn_difficulty_left"}) {
        EXPECT_EQ(menu_->GetControl(name)->GetPosition().y, filePosition(name).y - 30) << name;
    }
    EXPECT_EQ(menu_->GetControl("chk_exploration")->GetPosition().y,
              filePosition("chk_exploration").y);
}

// With only one player, character 0 ("None") is skipped. Three presses each way, starting from the
// default 1, always stay on 1 when there are just two characters.
TEST_F(OnePlayerScreen, PlayerOneNeverLandsOnNone)
{
    menu_ = Load("newgame.mnu");
    ASSERT_NE(menu_, nullptr);
    for (const char* button : {"btn_p1_character_right", "btn_p1_character_left"}) {
        for (int i = 0; i < 3; ++i) {
            Activate(button);
            EXPECT_EQ(handler_.GetSetup().player1Character, 1) << button << i;
            EXPECT_EQ(Text("p1_character_name"), "Tessa Clamp");
        }
    }
}

} // namespace
