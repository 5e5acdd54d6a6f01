/*
 * Runs the new-game screen: each player's name, character and controller, the difficulty and the
 * exploration mode, then a start that builds a fresh session. Init restores the last choices from
 * the settings file into setup_, difficulty_ and mode_, and with no second joystick it folds the
 * layout down to one player. Update maps each activated control to a step of those choices. Start
 * first asks the save-name rules whether a save exists for these players and, if one does, shows a
 * pop-up offering a new game, the saved game or a return. Each way off the screen that returns
 * false writes the choices through SaveChoices first.
 */
#include "NewGameMenuHandler.h"

#include "MainMenuHandler.h"
#include "MenuButton.h"
#include "MenuCheckBox.h"
#include "MenuImageBox.h"
#include "MenuManager.h"
#include "MenuTextBox.h"
#include "Quellbay.h"
#include "SaveGameName.h"
#include "ScreenInput.h"
#include "SessionCalls.h"
#include "XIniFile.h"
#include "XInputMgr.h"
#include "XString.h"

namespace {

// Indexed by difficulty value: only 1, 2, 4 and 6 have labels, and the other slots read "Bug".
constexpr const char* kDifficultyLabels[] = {
    "Bug", "Difficulty: Easy",       "Difficulty: Normal", "Bug", "Difficulty: Hard",
    "Bug", "Difficulty: Really Hard"};

// Player 2's whole column, hidden when one player plays alone.
constexpr const char* kPlayer2Controls[] = {"txtbox_p2_playername",   "txtbox_p2_controller",
                                            "p2_character_image",     "btn_p2_character_right",
                                            "btn_p2_character_left",  "btn_p2_controller_right",
                                            "btn_p2_controller_left", "p2_character_name"};
// Player 1's controls, shifted sideways in the one-player layout.
constexpr const char* kPlayer1Moved[] = {"txtbox_p1_playername",    "p1_character_image",
                                         "btn_p1_character_right",  "btn_p1_character_left",
                                         "p1_character_name",       "txtbox_p1_controller",
                                         "btn_p1_controller_right", "btn_p1_controller_left"};
// Hidden in the one-player layout, where player 1's controller is set to the keyboard.
constexpr const char* kPlayer1ControllerControls[] = {
    "btn_p1_controller_right", "btn_p1_controller_left", "txtbox_p1_controller"};
constexpr const char* kDifficultyControls[] = {"txt_difficulty", "btn_difficulty_right",
                                               "btn_difficulty_left"};
// The controls of the pop-up that asks about a saved game; only ShowSavePopup shows them.
constexpr const char* kPopupControls[] = {"txt_continuesaved", "btn_popupnewgame",
                                          "btn_popuploadgame", "btn_popupback"};

} // namespace

std::string NewGameMenuHandler::DifficultyLabel(int difficulty)
{
    // Any value outside the table, negative ones included, also reads "Bug".
    return difficulty >= 0 && difficulty < static_cast<int>(std::size(kDifficultyLabels))
               ? kDifficultyLabels[difficulty]
               : "Bug";
}

int NewGameMenuHandler::StepDifficulty(int difficulty, bool right)
{
    // Left steps by +3 mod 4, which is one place back. From 6, right gives index (3+1)%4 = 0, so
    // 1; from 1, left gives (0+3)%4 = 3, so 6. A value outside the cycle, such as 0 or 3 from the
    // settings file, is returned unchanged, so the arrows leave it as it is.
    constexpr int kCycle[] = {1, 2, 4, 6};
    for (int i = 0; i < 4; ++i) {
        if (kCycle[i] == difficulty) {
            return kCycle[(i + (right ? 1 : 3)) % 4];
        }
    }
    return difficulty;
}

XInputDevice* NewGameMenuHandler::DeviceByName(const std::string& name) const
{
    if (deviceLookup_) {
        return deviceLookup_(name);
    }
    return application_ != nullptr ? application_->DeviceByName(name) : nullptr;
}

bool NewGameMenuHandler::Init(Menu* menu)
{
    application_ = dynamic_cast<Quellbay*>(XApplication::Instance());
    input_ = menu->GetInput();
    // No input set means no devices, so every stored controller index below fails the range check.
    setup_.devices = input_ != nullptr ? input_->GetDevices() : std::vector<XInputDevice*>{};
    const int deviceCount = static_cast<int>(setup_.devices.size());

    const XIniFile settings(SettingsPath());
    const int stored1 = settings.GetInt("", "game", "p1controller", -1);
    const int stored2 = settings.GetInt("", "game", "p2controller", -1);
    const std::string name1 = settings.GetString("", "game", "p1name", "Player 1");
    const std::string name2 = settings.GetString("", "game", "p2name", "Player 2");
    const int char1 = settings.GetInt("", "game", "p1char", 1);
    const int char2 = settings.GetInt("", "game", "p2char", 0);
    // Difficulty and mode come from the settings unchecked; a difficulty without a label shows as
    // "Bug".
    difficulty_ = settings.GetInt("", "game", "difficulty", 2);
    mode_ = settings.GetInt("", "game", "mode", 0);

    MenuTextBox& box1 = ControllerBox(menu, "btn_p1_controller_left");
    MenuTextBox& box2 = ControllerBox(menu, "btn_p2_controller_left");
    // A stored index counts only while it names a current device; player 2's must also differ from
    // player 1's stored one.
    setup_.player1Controller = stored1 >= 0 && stored1 < deviceCount ? stored1 : -1;
    box1.SetText(setup_.ControllerLabel(setup_.player1Controller));
    setup_.player2Controller =
        stored2 >= 0 && stored2 < deviceCount && stored2 != stored1 ? stored2 : -1;
    box2.SetText(setup_.ControllerLabel(setup_.player2Controller));
    const int keyboard = setup_.IndexOf(DeviceByName("keyboard"));
    // The keyboard becomes player 1's controller only when neither player kept a stored device.
    if (setup_.player1Controller < 0 && setup_.player2Controller < 0 && deviceCount > 0 &&
        keyboard >= 0) {
        setup_.player1Controller = keyboard;
        box1.SetText(setup_.ControllerLabel(keyboard));
    }
    RequiredControl<MenuCheckBox>(menu, "chk_exploration").SetChecked(mode_ != 0);

    // Without a device named "joy1", the screen is laid out for one player.
    onePlayer_ = DeviceByName("joy1") == nullptr;
    if (onePlayer_) {
        // Alone, player 1 always plays on the keyboard when there is one, whatever was stored.
        if (keyboard >= 0) {
            setup_.player1Controller = keyboard;
            box1.SetText(setup_.ControllerLabel(keyboard));
        }
        setup_.player2Controller = -1;
        RequiredControl<MenuTextBox>(menu, "txtbox_p2_controller").SetText(PlayerSetup::kNone);
        for (const char* name : kPlayer2Controls) {
            RequiredControl<MenuObject>(menu, name).SetVisible(false);
        }
        // The shift is half the width of player 1's name box, measured before anything moves; for
        // a 200-pixel box the column moves 100 pixels right.
        const int dx =
            RequiredControl<MenuObject>(menu, "txtbox_p1_playername").GetPosition().w / 2;
        for (const char* name : kPlayer1Moved) {
            RequiredControl<MenuObject>(menu, name).MoveBy(XPoint{dx, 0});
        }
        for (const char* name : kPlayer1ControllerControls) {
            RequiredControl<MenuObject>(menu, name).SetVisible(false);
        }
        for (const char* name : kDifficultyControls) {
            // The difficulty controls rise by kDifficultyLift pixels, and their label is set
            // afterwards, into the moved box.
            RequiredControl<MenuObject>(menu, name).MoveBy(XPoint{0, -kDifficultyLift});
        }
    }
    RequiredControl<MenuTextBox>(menu, "txt_difficulty").SetText(DifficultyLabel(difficulty_));

    setup_.BuildCharacterList();
    // With fewer than two characters, both players take index 0.
    if (setup_.CharacterCount() >= 2) {
        // A stored choice that names no character falls back to the screen's default.
        setup_.player1Character = setup_.Character(char1) != nullptr ? char1 : 1;
        setup_.player2Character = setup_.Character(char2) != nullptr ? char2 : 0;
    } else {
        setup_.player1Character = setup_.player2Character = 0;
    }
    ShowCharacter(menu, 1);
    ShowCharacter(menu, 2);
    RequiredControl<MenuTextBox>(menu, "txtbox_p1_playername").SetText(name1);
    RequiredControl<MenuTextBox>(menu, "txtbox_p2_playername").SetText(name2);
    // The pop-up controls and the two buttons are only looked up, so a layout missing any of them
    // fails at Init rather than at a click.
    for (const char* name : kPopupControls) {
        RequiredControl<MenuObject>(menu, name);
    }
    RequiredControl<MenuButton>(menu, "btn_startgame");
    RequiredControl<MenuButton>(menu, "btn_back");
    return true;
}

void NewGameMenuHandler::ShowCharacter(Menu* menu, int player) const
{
    // A null info, as for an index that names no character, clears the picture and the name.
    const CharacterInfo* info =
        setup_.Character(player == 1 ? setup_.player1Character : setup_.player2Character);
    RequiredControl<MenuImageBox>(menu, ForPlayer("p1_character_image", player))
        .SetImage(info != nullptr ? info->picture : nullptr);
    RequiredControl<MenuTextBox>(menu, ForPlayer("p1_character_name", player))
        .SetText(info != nullptr ? info->friendlyName : std::string());
}

void NewGameMenuHandler::StepCharacter(Menu* menu, int player, bool right)
{
    // An empty character list leaves both the choice and the display untouched.
    const int count = setup_.CharacterCount();
    if (count == 0) {
        return;
    }
    int& choice = player == 1 ? setup_.player1Character : setup_.player2Character;
    // Steps one place with wrap-around: with three characters, 2 right gives 0 and 0 left gives 2.
    const auto step = [&] {
        choice = right ? (choice + 1 >= count ? 0 : choice + 1)
                       : (choice - 1 < 0 ? count - 1 : choice - 1);
    };
    step();
    if (player == 1 && onePlayer_) {
        // Player 1 alone never lands on "None"; bounded by the list's length.
        for (int tries = 0; tries < count; ++tries) {
            const CharacterInfo* info = setup_.Character(choice);
            // A "None" entry is one with no object file whose name is kNone; if every entry is
            // one, the loop ends after count steps on a None.
            if (!(info->objectFile.empty() && info->friendlyName == PlayerSetup::kNone)) {
                break;
            }
            step();
        }
    }
    ShowCharacter(menu, player);
}

void NewGameMenuHandler::StepController(Menu* menu, int player, bool right,
                                        const std::string& button)
{
    // The other player's controller goes to setup_.StepController with this one, and the pressed
    // button's own text box shows the new choice.
    int& mine = player == 1 ? setup_.player1Controller : setup_.player2Controller;
    const int other = player == 1 ? setup_.player2Controller : setup_.player1Controller;
    mine = setup_.StepController(mine, other, right);
    ControllerBox(menu, button).SetText(setup_.ControllerLabel(mine));
}

void NewGameMenuHandler::ReadPlayers(Menu* menu, std::string& name1, std::string& name2,
                                     bool& present1, bool& present2) const
{
    name1 = RequiredControl<MenuTextBox>(menu, "txtbox_p1_playername").GetText();
    name2 = RequiredControl<MenuTextBox>(menu, "txtbox_p2_playername").GetText();
    // Presence comes from setup_.IsPresent, given each player's controller, character and the name
    // as the text box holds it now.
    present1 = setup_.IsPresent(setup_.player1Controller, name1, setup_.player1Character);
    present2 = setup_.IsPresent(setup_.player2Controller, name2, setup_.player2Character);
}

bool NewGameMenuHandler::SaveExists(const std::string& name1, bool present1,
                                    const std::string& name2, bool present2)
{
    // An empty file name counts as no save, without asking the file system.
    const std::string file = SaveGameFileName(name1, present1, name2, present2);
    return !file.empty() && SaveGameExists(file);
}

void NewGameMenuHandler::SaveChoices(Menu* menu) const
{
    XIniFile settings(SettingsPath());
    // -1 is stored for no controller, and Init's range check reads it back as none.
    settings.SetString("", "game", "p1controller", IntToString(setup_.player1Controller));
    settings.SetString("", "game", "p2controller", IntToString(setup_.player2Controller));
    settings.SetString("", "game", "p1name",
                       RequiredControl<MenuTextBox>(menu, "txtbox_p1_playername").GetText());
    settings.SetString("", "game", "p2name",
                       RequiredControl<MenuTextBox>(menu, "txtbox_p2_playername").GetText());
    settings.SetString("", "game", "p1char", IntToString(setup_.player1Character));
    settings.SetString("", "game", "p2char", IntToString(setup_.player2Character));
    settings.SetString("", "game", "difficulty", IntToString(difficulty_));
    settings.SetString("", "game", "mode", IntToString(mode_));
}

void NewGameMenuHandler::ShowSavePopup(Menu* menu)
{
    // Only the controls visible now are remembered, so HideSavePopup restores the screen as it
    // was, with hidden player 2 controls staying hidden.
    remembered_.clear();
    for (const std::string& name : menu->GetControlNames()) {
        MenuObject* control = menu->GetControl(name);
        if (control != nullptr && control->IsVisible()) {
            remembered_.push_back(control);
        }
    }
    menu->HideAllControls();
    for (const char* name : kPopupControls) {
        RequiredControl<MenuObject>(menu, name).SetVisible(true);
    }
    // The focus starts on Back, so an accept pressed at once returns to the screen instead of
    // starting or loading.
    menu->SetFocus("btn_popupback");
}

void NewGameMenuHandler::HideSavePopup(Menu* menu)
{
    for (const char* name : kPopupControls) {
        RequiredControl<MenuObject>(menu, name).SetVisible(false);
    }
    for (MenuObject* control : remembered_) {
        control->SetVisible(true);
    }
    // The remembered pointers are controls of this same menu, collected by ShowSavePopup.
    menu->SetFocus("btn_startgame");
}

bool NewGameMenuHandler::StartGame(Menu* menu, const std::string& name1, const std::string& name2,
                                   bool present1, bool present2)
{
    // With nobody present the screen stays.
    if (!present1 && !present2) {
        return true;
    }
    const CharacterInfo* char1 = setup_.Character(setup_.player1Character);
    const CharacterInfo* char2 = setup_.Character(setup_.player2Character);
    const auto file = [](const CharacterInfo* c) { return c != nullptr ? c->objectFile : ""; };
    // Player 1's HUD uses the character's left sprite and player 2's uses its right sprite; a
    // missing character gives empty names.
    const std::string hud1 = char1 != nullptr ? char1->hudSpriteLeft : "";
    const std::string hud2 = char2 != nullptr ? char2->hudSpriteRight : "";
    if (application_ != nullptr) {
        // The old session is dropped, and a new one is made for exactly the present players before
        // NewGame fills it.
        application_->DeleteGame();
        application_->CreateGame(present1, present2);
    }
    // Choices are written and the clock is started before the game takes over; false is returned
    // even without an application.
    SaveChoices(menu);
    StartGameClock();
    if (application_ != nullptr) {
        application_->NewGame(file(char1), name1, hud1, setup_.DeviceAt(setup_.player1Controller),
                              file(char2), name2, hud2, setup_.DeviceAt(setup_.player2Controller),
                              difficulty_, mode_, kCampaign);
    }
    return false;
}

bool NewGameMenuHandler::LoadSaved(Menu* menu)
{
    // With no controller at all, nothing happens and the screen stays.
    if (setup_.player1Controller < 0 && setup_.player2Controller < 0) {
        return true;
    }
    std::string name1, name2;
    bool present1 = false, present2 = false;
    ReadPlayers(menu, name1, name2, present1, present2);
    if (application_ == nullptr) {
        return true;
    }
    application_->DeleteGame();
    application_->CreateEmptyGame();
    // The save is found from the players' names and presence, as SaveExists found it; an empty
    // name or a refused load keeps this screen without a notice.
    const std::string file = SaveGameFileName(name1, present1, name2, present2);
    if (file.empty() || !LoadSaveIntoSession(*application_, file)) {
        return true;
    }
    SaveChoices(menu);
    StartGameClock();
    application_->ContinueGame(setup_.DeviceAt(setup_.player1Controller),
                               setup_.DeviceAt(setup_.player2Controller));
    return false;
}

bool NewGameMenuHandler::Update(Menu* menu)
{
    const ScreenInput in(input_);
    // Without accept or a mouse press, only up and down act, and they move the focus.
    if (!in.accept && !in.mouse) {
        if (in.Up()) {
            menu->FocusPrevious();
        } else if (in.Down()) {
            menu->FocusNext();
        }
        return true;
    }
    const std::string focused = menu->GetFocusedName();
    if (focused.empty() || !IsActivated(focused, menu, in.accept, in.mouse)) {
        return true;
    }
    std::string name1, name2;
    bool present1 = false, present2 = false;
    // Back in the pop-up restores the screen, New game starts fresh, and Load game continues the
    // save.
    if (focused == "btn_popupback") {
        HideSavePopup(menu);
    } else if (focused == "btn_popupnewgame") {
        ReadPlayers(menu, name1, name2, present1, present2);
        if (!StartGame(menu, name1, name2, present1, present2)) {
            return false;
        }
    } else if (focused == "btn_popuploadgame") {
        return LoadSaved(menu);
    } else if (focused == "chk_exploration") {
        auto& box = RequiredControl<MenuCheckBox>(menu, focused);
        // A mouse press goes through the box's own click handling and a key toggles it; either way
        // mode_ follows the box.
        if (in.mouse) {
            box.OnClick(menu->GetCursorPosition());
        } else {
            box.SetChecked(!box.IsChecked());
        }
        mode_ = box.IsChecked() ? 1 : 0;
    } else if (focused == "btn_startgame") {
        ReadPlayers(menu, name1, name2, present1, present2);
        // When a save already exists for these players the pop-up asks first; otherwise the game
        // starts at once.
        if (SaveExists(name1, present1, name2, present2)) {
            ShowSavePopup(menu);
        } else if (!StartGame(menu, name1, name2, present1, present2)) {
            return false;
        }
    } else if (focused == "btn_back") {
        // Choices are written before leaving, even when the back screen then fails to show.
        SaveChoices(menu);
        MenuManager* manager = application_ != nullptr ? application_->GetMenuManager() : nullptr;
        if (manager != nullptr && manager->ShowMenu(menu->GetBackTarget())) {
            return false;
        }
    } else if (focused == "btn_p1_character_left" || focused == "btn_p1_character_right") {
        StepCharacter(menu, 1, focused.ends_with("right"));
    } else if (focused == "btn_p2_character_left" || focused == "btn_p2_character_right") {
        StepCharacter(menu, 2, focused.ends_with("right"));
    } else if (focused.starts_with("btn_p1_controller_")) {
        StepController(menu, 1, focused.ends_with("right"), focused);
    } else if (focused.starts_with("btn_p2_controller_")) {
        StepController(menu, 2, focused.ends_with("right"), focused);
    } else if (focused == "btn_difficulty_right" || focused == "btn_difficulty_left") {
        difficulty_ = StepDifficulty(difficulty_, focused.ends_with("right"));
        RequiredControl<MenuTextBox>(menu, "txt_difficulty").SetText(DifficultyLabel(difficulty_));
    } else if (focused == "btn_website") {
        OpenWebSite();
    } else if (focused == "txtbox_p1_playername" || focused == "txtbox_p2_playername") {
        // Accept on a name box starts editing that box.
        RequiredControl<MenuTextBox>(menu, focused).BeginEdit();
    }
    return true;
}
