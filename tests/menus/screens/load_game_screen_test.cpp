// The load-game screen on its bundled file: the listing of saves (rows, marks, bad saves left
// out), the players of the selected save, controller choices made for present players, and a
// folder without a usable save.
#include "screen_fixture.h"

#include "LoadGameMenuHandler.h"
#include "MenuListBox.h"
#include "MenuTextBox.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string Player(int slot, const std::string& name)
{
    return "<player slot=\"" + std::to_string(slot) + "\"><name>" + name +
           "</name><playerobject><name>tessaclamp.xml</name></playerobject></player>";
}

class LoadGameScreen : public ScreenTest {
protected:
    LoadGameScreen()
        : ScreenTest({J, M, K}),
          handler_(HandlerNamed<LoadGameMenuHandler>(LoadGameMenuHandler::kName))
    {
        handler_.SetDeviceLookup(
            [this](const std::string& name) { return name == "keyboard" ? Device(K) : nullptr; });
    }
    ~LoadGameScreen() override { handler_.SetDeviceLookup(nullptr); }

    void Save(const std::string& file, const std::string& text) const
    {
        ASSERT_TRUE(testfiles::Write(fs::path(UserFolder()) / file, text));
    }
    void TwoSaves() const
    {
        Save("Player 1.sav", "<savegame><difficulty>2</difficulty><mode>1</mode><players>" +
                                 Player(0, "Ann") + "</players></savegame>");
        Save("Player 1_Player 2.sav", "<savegame><difficulty>4</difficulty><players>" +
                                          Player(0, "Ann") + Player(1, "Bob") +
                                          "</players></savegame>");
    }
    MenuListBox& List() const
    {
        return *dynamic_cast<MenuListBox*>(menu_->GetControl("listbox_savegames"));
    }
    std::string Text(const std::string& name) const
    {
        return dynamic_cast<MenuTextBox*>(menu_->GetControl(name))->GetText();
    }
    bool Visible(const std::string& name) const { return menu_->GetControl(name)->IsVisible(); }

    LoadGameMenuHandler& handler_;
    std::unique_ptr<Menu> menu_;
};

TEST_F(LoadGameScreen, ListsTheSavesWithTheirMarks)
{
    TwoSaves();
    menu_ = Load("loadgame.mnu");
    ASSERT_NE(menu_, nullptr) << LogText();
    ASSERT_EQ(List().GetRowCount(), 2);
    EXPECT_EQ(List().GetFirstText(0), "Player 1.sav");
    EXPECT_EQ(List().GetSecondText(0), "(E) Normal");
    EXPECT_EQ(List().GetFirstText(1), "Player 1_Player 2.sav");
    EXPECT_EQ(List().GetSecondText(1), " Hard");
    EXPECT_EQ(List().GetSelection(), 0);
    // A one-player save: player 2's controls hidden and no controller for player 2.
    EXPECT_EQ(Text("txtbox_p1_playername"), "Ann");
    EXPECT_FALSE(Visible("txtbox_p2_playername"));
    EXPECT_FALSE(Visible("btn_p2_controller_left"));
    EXPECT_EQ(handler_.GetSetup().player2Controller, -1);
    EXPECT_EQ(handler_.GetSetup().player1Controller, 2) << "the keyboard by default";
}

TEST_F(LoadGameScreen, SelectingATwoPlayerSaveShowsAndEquipsPlayerTwo)
{
    TwoSaves();
    menu_ = Load("loadgame.mnu");
    ASSERT_NE(menu_, nullptr);
    menu_->SetFocus("listbox_savegames");
    Press(*menu_, {kKeyDown});
    EXPECT_EQ(List().GetSelection(), 1);
    EXPECT_TRUE(Visible("txtbox_p2_playername"));
    EXPECT_EQ(Text("txtbox_p2_playername"), "Bob");
    // The first device that is no mouse and not player 1's: the joystick at 0.
    EXPECT_EQ(handler_.GetSetup().player2Controller, 0);
    EXPECT_EQ(Text("txtbox_p2_controller"), "Pad 1");
    // Down at the last row moves the focus on; up at the first row moves it back.
    Press(*menu_, {kKeyDown});
    EXPECT_NE(menu_->GetFocusedName(), "listbox_savegames");
    menu_->SetFocus("listbox_savegames");
    Press(*menu_, {kKeyUp});
    Press(*menu_, {kKeyUp});
    EXPECT_EQ(List().GetSelection(), 0);
    EXPECT_NE(menu_->GetFocusedName(), "listbox_savegames");
}

TEST_F(LoadGameScreen, AcceptOnTheListMovesToStart)
{
    TwoSaves();
    menu_ = Load("loadgame.mnu");
    ASSERT_NE(menu_, nullptr);
    menu_->SetFocus("listbox_savegames");
    Press(*menu_, {kKeyEnter});
    EXPECT_EQ(menu_->GetFocusedName(), "btn_startgame");
}

TEST_F(LoadGameScreen, BadSavesAreLeftOutAndLogged)
{
    const struct {
        const char* file;
        const char* text;
    } bad[] = {
        {"a.sav", "not xml <"},
        {"b.sav", "<savegame><players/></savegame>"},
        {"c.sav", "<savegame><difficulty>77</difficulty><players/></savegame>"},
        {"d.sav", "<savegame><difficulty>two</difficulty><players/></savegame>"},
        {"e.SAV", "<savegame><difficulty>2</difficulty><players/></savegame>"},
    };
    for (const auto& b : bad) {
        Save(b.file, b.text);
    }
    EXPECT_EQ(Load("loadgame.mnu"), nullptr) << "no save left to list";

    // A save whose player slot is out of range shows no player and writes nowhere else.
    Save("f.sav", "<savegame><difficulty>2</difficulty><players>" + Player(5, "Eve") +
                      Player(-1, "Eve") + "</players></savegame>");
    menu_ = Load("loadgame.mnu");
    ASSERT_NE(menu_, nullptr);
    ASSERT_EQ(List().GetRowCount(), 1);
    EXPECT_EQ(List().GetFirstText(0), "f.sav");
    EXPECT_FALSE(Visible("txtbox_p1_playername"));
    EXPECT_FALSE(Visible("txtbox_p2_playername"));
    EXPECT_EQ(handler_.GetSetup().player1Controller, -1);
    EXPECT_EQ(handler_.GetSetup().player2Controller, -1);
    const std::string log = LogText();
    for (const char* file : {"a.sav", "b.sav", "c.sav", "d.sav"}) {
        EXPECT_NE(log.find(std::string("Save game left out")), std::string::npos) << file;
        EXPECT_NE(log.find(file), std::string::npos) << file;
    }
}

TEST_F(LoadGameScreen, StoredControllersAndTheKeyboardFallback)
{
    // One two-player save, shown at Init: choices already made stay.
    Save("Ann_Bob.sav", "<savegame><difficulty>2</difficulty><players>" + Player(0, "Ann") +
                            Player(1, "Bob") + "</players></savegame>");
    const struct {
        const char* settings;
        int p1;
        int p2;
    } cases[] = {
        // Player 2's stored value is compared with player 1's stored -1: both on the keyboard.
        {"[game]\np1controller=-1\np2controller=2\n", 2, 2},
        // Equal stored values: player 2 gets the first free device that is no mouse.
        {"[game]\np1controller=0\np2controller=0\n", 0, 2},
        {"[game]\np1controller=9\np2controller=9\n", 2, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testfiles::Write(fs::path(UserFolder()) / "quellbay.cfg", c.settings));
        menu_ = Load("loadgame.mnu");
        ASSERT_NE(menu_, nullptr);
        EXPECT_EQ(handler_.GetSetup().player1Controller, c.p1) << c.settings;
        EXPECT_EQ(handler_.GetSetup().player2Controller, c.p2) << c.settings;
    }
}

TEST_F(LoadGameScreen, PlayerOneStepsOverTheMouse)
{
    TwoSaves();
    menu_ = Load("loadgame.mnu");
    ASSERT_NE(menu_, nullptr);
    handler_.GetSetup().player1Controller = -1;
    const int expected[] = {0, 2, -1};
    for (const int e : expected) {
        Hold({});
        Frame(*menu_);
        menu_->SetFocus("btn_p1_controller_right");
        Press(*menu_, {kKeyEnter});
        EXPECT_EQ(handler_.GetSetup().player1Controller, e);
    }
    EXPECT_EQ(Text("txtbox_p1_controller"), "None");
}

} // namespace
