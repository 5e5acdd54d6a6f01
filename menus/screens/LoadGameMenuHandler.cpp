/*
 * Fills the load-game screen and continues a chosen save. Init reads the input devices and the
 * stored player choices from the settings file, builds the character list, fills the save list
 * from ListSaves and shows the first save through ShowSaveDetails. Each later move of the
 * selection calls ShowSaveDetails again, which shows or hides each player's controls and gives a
 * present player a controller. StartGame rebuilds an empty session, loads the selected file into
 * it and hands both chosen devices to ContinueGame, or leaves a notice when the session refuses
 * the save. setup_ holds the devices, characters and controller choices that all of these share.
 */
#include "LoadGameMenuHandler.h"

#include "MainMenuHandler.h"
#include "MenuButton.h"
#include "MenuImageBox.h"
#include "MenuListBox.h"
#include "MenuManager.h"
#include "MenuTextBox.h"
#include "NewGameMenuHandler.h"
#include "Quellbay.h"
#include "SaveGameFile.h"
#include "SaveGameName.h"
#include "ScreenInput.h"
#include "SessionCalls.h"
#include "XIniFile.h"
#include "XInputMgr.h"
#include "XLogManager.h"
#include "XMLError.h"
#include "XString.h"
#include "XXMLNode.h"
#include "objects/Creature.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

// The player 1 names of the controls in one player's column; ShowSaveDetails shows or hides each
// one for both players through ForPlayer.
constexpr const char* kPlayerControls[] = {"txtbox_p1_playername",   "txtbox_p1_controller",
                                           "p1_character_image",     "btn_p1_controller_right",
                                           "btn_p1_controller_left", "p1_character_name"};

// Whether the text is a whole decimal number.
bool IsNumber(const std::string& text)
{
    // A leading '-' is skipped only for the digit test, and the size check then refuses an empty
    // text and a lone '-'. For "-5" start is 1, the size 2 is above 1 and '5' is a digit, so the
    // result is true; for "-" the size 1 is not above 1, so it is false.
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > start && std::all_of(text.begin() + static_cast<long>(start), text.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
}

// The text with its control characters shown as '?': names from a save are drawn.
std::string Printable(std::string text)
{
    // The cast makes the test byte by byte: bytes 0x00 to 0x1f and 0x7f become '?', while bytes
    // from 0x80 up, such as those of multi-byte UTF-8 letters, are kept as they are.
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '?');
    return text;
}

// Why the session refused the save, as far as the file shows it (the session's own rules for a
// saved character); the log holds the details of every other refusal.
std::string RefusalReason(const std::string& saveFileName)
{
    // The file is read again, apart from the session load that failed; a file that does not even
    // load gets its own reason.
    SaveGameFile save;
    if (!save.Load(saveFileName)) {
        return "it cannot be read (the log says why).";
    }
    try {
        // The first slot whose saved character the creature rules refuse gives the reason. Empty
        // slots and accepted characters are passed over, so a reason is found only where a
        // character itself is at fault.
        for (int slot = 0; slot < SaveGameFile::kSlots; ++slot) {
            const XXMLNode* player = save.GetPlayer(slot);
            const std::string refusal =
                player != nullptr ? Creature::SavedStateRefusal(*player->GetChild("playerobject"))
                                  : std::string();
            if (!refusal.empty()) {
                return refusal + ".";
            }
        }
    } catch (const XMLError&) {
        // A part of a character the session needs is missing: the log names it.
    }
    // Reached when every character passes the creature rules or an XML lookup threw, so the
    // refusal came from somewhere else.
    return "the game refused it (the log says why).";
}

} // namespace

std::vector<SaveSummary> LoadGameMenuHandler::ListSaves()
{
    const std::string folder = Quellbay::PlayerDataFolder();
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder, or a failed step, from throwing:
    // the loop just stops and keeps the names found so far, so a missing folder gives an empty
    // list.
    std::filesystem::directory_iterator entry(folder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Only regular files whose names are longer than four characters and end in
        // kSaveGameExtension count; ends_with compares case for case.
        if (name.size() > 4 && name.ends_with(kSaveGameExtension) &&
            entry->is_regular_file(error)) {
            names.push_back(name);
        }
    }
    // Sorting by the byte order of the names keeps the list order independent of the order the
    // directory returns them in.
    std::sort(names.begin(), names.end());
    std::vector<SaveSummary> saves;
    for (const std::string& name : names) {
        XXMLNode document;
        // Each kept name is parsed in full here; a file that fails is logged and dropped rather
        // than failing the whole list.
        if (!document.Load(folder + name)) {
            XLogManager::Instance()->Log(1, "Save game left out, it does not parse: " + name);
            continue;
        }
        const XXMLNode* difficulty =
            document.HasChild("difficulty") ? document.GetChild("difficulty") : nullptr;
        // The difficulty must be present, a whole number and within 0..6, the index range of the
        // difficulty labels. StringToInt is reached only once IsNumber has passed.
        if (difficulty == nullptr || !IsNumber(difficulty->text) ||
            StringToInt(difficulty->text) < 0 || StringToInt(difficulty->text) > 6) {
            XLogManager::Instance()->Log(1, "Save game left out, no usable difficulty: " + name);
            continue;
        }
        // mode starts at 0 and is taken from the file only when the file has a mode child; its
        // value is not checked.
        SaveSummary save{name, StringToInt(difficulty->text), 0};
        if (document.HasChild("mode")) {
            save.mode = StringToInt(document.GetChild("mode")->text);
        }
        saves.push_back(save);
    }
    return saves;
}

std::string LoadGameMenuHandler::SecondColumn(const SaveSummary& save)
{
    const std::string label = NewGameMenuHandler::DifficultyLabel(save.difficulty);
    // The label is split at its first ':' and the text after it is kept, leading space included.
    // Difficulty 4 gives "Difficulty: Hard", so " Hard", and with mode 1 the column reads "(E)
    // Hard". A label without ':', such as "Bug", is kept whole.
    const std::size_t colon = label.find(':');
    return std::string(save.mode == 1 ? "(E)" : "") +
           (colon == std::string::npos ? label : label.substr(colon + 1));
}

XInputDevice* LoadGameMenuHandler::DeviceByName(const std::string& name) const
{
    // A lookup set through SetDeviceLookup takes precedence over the application's; with neither
    // one the result is null.
    if (deviceLookup_) {
        return deviceLookup_(name);
    }
    return application_ != nullptr ? application_->DeviceByName(name) : nullptr;
}

bool LoadGameMenuHandler::Init(Menu* menu)
{
    // This is null when the application is not a Quellbay, and StartGame and Back then make no
    // session or menu-manager calls.
    application_ = dynamic_cast<Quellbay*>(XApplication::Instance());
    input_ = menu->GetInput();
    setup_.devices = input_ != nullptr ? input_->GetDevices() : std::vector<XInputDevice*>{};
    const int deviceCount = static_cast<int>(setup_.devices.size());
    // Player 1's default is the keyboard's index, and its label is taken before any stored choice
    // replaces player1Controller.
    setup_.player1Controller = setup_.IndexOf(DeviceByName("keyboard"));
    const std::string defaultLabel = setup_.ControllerLabel(setup_.player1Controller);

    const XIniFile settings(SettingsPath());
    const int stored1 = settings.GetInt("", "game", "p1controller", -1);
    const int stored2 = settings.GetInt("", "game", "p2controller", -1);
    const std::string name1 = settings.GetString("", "game", "p1name", "Player 1");
    const std::string name2 = settings.GetString("", "game", "p2name", "Player 2");
    const int char1 = settings.GetInt("", "game", "p1char", 0);
    const int char2 = settings.GetInt("", "game", "p2char", 1);

    // A stored index counts only while it names one of the current devices; a device missing since
    // it was stored leaves the default in place.
    if (stored1 >= 0 && stored1 < deviceCount) {
        setup_.player1Controller = stored1;
        ControllerBox(menu, "btn_p1_controller_left").SetText(setup_.ControllerLabel(stored1));
    } else {
        ControllerBox(menu, "btn_p1_controller_left").SetText(defaultLabel);
    }
    // Player 2 keeps a stored device only when it differs from player 1's stored one; otherwise it
    // starts with no controller (-1, shown as kNone).
    if (stored2 >= 0 && stored2 < deviceCount && stored2 != stored1) {
        setup_.player2Controller = stored2;
        ControllerBox(menu, "btn_p2_controller_left").SetText(setup_.ControllerLabel(stored2));
    } else {
        setup_.player2Controller = -1;
        ControllerBox(menu, "btn_p2_controller_left").SetText(PlayerSetup::kNone);
    }

    setup_.BuildCharacterList();
    // With fewer than two characters, both players take index 0 whatever was stored.
    if (setup_.CharacterCount() >= 2) {
        // A stored choice that names no character falls back to the screen's default.
        setup_.player1Character = setup_.Character(char1) != nullptr ? char1 : 0;
        setup_.player2Character = setup_.Character(char2) != nullptr ? char2 : 1;
    } else {
        setup_.player1Character = setup_.player2Character = 0;
    }
    // These names and characters are provisional: ShowSaveDetails below replaces them with those
    // of the selected save.
    ShowPlayer(menu, 1, setup_.Character(setup_.player1Character), name1);
    ShowPlayer(menu, 2, setup_.Character(setup_.player2Character), name2);

    MenuListBox& list = RequiredControl<MenuListBox>(menu, "listbox_savegames");
    // The start and back buttons are looked up only so that a layout without them fails here,
    // through RequiredControl, rather than when they are used.
    RequiredControl<MenuButton>(menu, "btn_startgame");
    RequiredControl<MenuButton>(menu, "btn_back");
    list.Clear();
    for (const SaveSummary& save : ListSaves()) {
        list.AddRow(save.fileName, SecondColumn(save));
    }
    // An empty list gives no selection, and Init reports failure before any save details are
    // shown.
    if (list.SetSelection(0) < 0) {
        return false;
    }
    ShowSaveDetails(list.GetSelectedText(), menu);
    return true;
}

void LoadGameMenuHandler::ShowPlayer(Menu* menu, int player, const CharacterInfo* info,
                                     const std::string& name) const
{
    // A null info clears the picture and the character name; the player name is set either way.
    RequiredControl<MenuImageBox>(menu, ForPlayer("p1_character_image", player))
        .SetImage(info != nullptr ? info->picture : nullptr);
    RequiredControl<MenuTextBox>(menu, ForPlayer("p1_character_name", player))
        .SetText(info != nullptr ? info->friendlyName : std::string());
    RequiredControl<MenuTextBox>(menu, ForPlayer("txtbox_p1_playername", player)).SetText(name);
}

void LoadGameMenuHandler::ShowSaveDetails(const std::string& saveFileName, Menu* menu)
{
    // These flags record which save slots held a usable player. A file that fails to load or has
    // no players leaves both false, so both columns are hidden below.
    std::array<bool, 2> present{false, false};
    XXMLNode document;
    if (document.Load(Quellbay::PlayerDataFolder() + saveFileName) &&
        document.HasChild("players")) {
        const XXMLNode* players = document.GetChild("players");
        const int count = players->CountChildren("player");
        for (int i = 0; i < count; ++i) {
            const XXMLNode* entry = players->GetNthChild("player", i);
            // A missing slot attribute becomes -1 and is passed over with the other invalid
            // entries; slot 0 is player 1 and slot 1 is player 2.
            const int slot =
                entry->HasAttribute("slot") ? StringToInt(entry->GetAttribute("slot")->value) : -1;
            // A slot that names no player, or a player without its names, is passed over.
            if (slot < 0 || slot > 1 || !entry->HasChild("name") ||
                !entry->HasChild("playerobject") ||
                !entry->GetChild("playerobject")->HasChild("name")) {
                XLogManager::Instance()->Log(1, "Save game player passed over in " + saveFileName);
                continue;
            }
            present[static_cast<size_t>(slot)] = true;
            const std::string name = entry->GetChild("name")->text;
            const std::string object = entry->GetChild("playerobject")->GetChild("name")->text;
            const int player = slot + 1;
            // The saved object file picks the character shown. A player whose object file matches
            // no character stays marked present, so its column is shown with whatever it held
            // before.
            for (const auto& character : setup_.characters) {
                if (character->objectFile != object) {
                    continue;
                }
                ShowPlayer(menu, player, character.get(), name);
                int& mine = player == 1 ? setup_.player1Controller : setup_.player2Controller;
                const int other = player == 1 ? setup_.player2Controller : setup_.player1Controller;
                // A present player without a controller takes the next one after -1, or the one
                // after that when the first is the other player's; a player who already has a
                // controller keeps it.
                if (mine < 0) {
                    mine = setup_.NextController(-1);
                    if (mine >= 0 && mine == other) {
                        mine = setup_.NextController(mine);
                    }
                    RequiredControl<MenuTextBox>(menu, ForPlayer("txtbox_p1_controller", player))
                        .SetText(setup_.ControllerLabel(mine));
                }
            }
        }
    }
    for (int player = 1; player <= 2; ++player) {
        const bool shown = present[static_cast<size_t>(player - 1)];
        // An absent slot loses its name and controller, so StartGame hands no device for it to
        // ContinueGame.
        if (!shown) {
            RequiredControl<MenuTextBox>(menu, ForPlayer("txtbox_p1_playername", player))
                .SetText("");
            (player == 1 ? setup_.player1Controller : setup_.player2Controller) = -1;
            RequiredControl<MenuTextBox>(menu, ForPlayer("txtbox_p1_controller", player))
                .SetText(PlayerSetup::kNone);
        }
        // The whole column follows presence, so a save with one player shows only that player's
        // controls.
        for (const char* name : kPlayerControls) {
            RequiredControl<MenuObject>(menu, ForPlayer(name, player)).SetVisible(shown);
        }
    }
}

bool LoadGameMenuHandler::StartGame(Menu* menu)
{
    // Without any controller there is nobody to play, and returning true keeps the screen.
    if (setup_.player1Controller < 0 && setup_.player2Controller < 0) {
        return true;
    }
    if (application_ == nullptr) {
        return true;
    }
    // The old session is removed and an empty one made before the load, so the save is read into a
    // fresh session; after a refusal the empty session remains.
    application_->DeleteGame();
    application_->CreateEmptyGame();
    const std::string save =
        RequiredControl<MenuListBox>(menu, "listbox_savegames").GetSelectedText();
    if (!LoadSaveIntoSession(*application_, save)) {
        // Stay on this screen, and say why where the player looks.
        if (MenuManager* manager = application_->GetMenuManager()) {
            // The whole notice passes through Printable because it carries the file name.
            manager->ShowNotice(Printable(save + " cannot be continued: " + RefusalReason(save)));
        }
        return true;
    }
    // Controllers are stored only once the load has succeeded, and the clock starts before
    // ContinueGame takes over; returning false tells the caller the screen is done.
    setup_.SaveControllers();
    StartGameClock();
    application_->ContinueGame(setup_.DeviceAt(setup_.player1Controller),
                               setup_.DeviceAt(setup_.player2Controller));
    return false;
}

bool LoadGameMenuHandler::Update(Menu* menu)
{
    const ScreenInput in(input_);
    MenuListBox& list = RequiredControl<MenuListBox>(menu, "listbox_savegames");
    const bool onList = menu->GetFocusedName() == "listbox_savegames";
    // Without accept or a mouse press only up and down count. On the focused list they move the
    // selection and refresh the details; at either end of the list, or with the focus elsewhere,
    // they move the focus instead. For example, Up on the first row fails SelectPrevious, so the
    // focus goes to the previous control.
    if (!in.accept && !in.mouse) {
        if (in.Up() || in.Down()) {
            const bool moved = onList && (in.Up() ? list.SelectPrevious() : list.SelectNext());
            if (moved) {
                ShowSaveDetails(list.GetSelectedText(), menu);
            } else if (in.Up()) {
                menu->FocusPrevious();
            } else {
                menu->FocusNext();
            }
        }
        return true;
    }
    const std::string focused = menu->GetFocusedName();
    // Nothing happens until this frame's accept or mouse press activates the focused control.
    if (focused.empty() || !IsActivated(focused, menu, in.accept, in.mouse)) {
        return true;
    }
    if (focused == "listbox_savegames") {
        // A mouse press on the list acts only when the cursor is over the list and the click lands
        // on an item; accept from the keyboard moves on to the start button.
        if (in.mouse && list.HitTest(menu->GetCursorPosition())) {
            if (list.OnClick(menu->GetCursorPosition()) == ListClickResult::Item) {
                ShowSaveDetails(list.GetSelectedText(), menu);
            }
        } else if (in.accept) {
            menu->SetFocus("btn_startgame");
        }
    } else if (focused == "btn_startgame") {
        return StartGame(menu);
    } else if (focused == "btn_back") {
        MenuManager* manager = application_ != nullptr ? application_->GetMenuManager() : nullptr;
        // The choices are stored and false is returned only when the menu manager really changed
        // screen; otherwise this screen stays.
        if (manager != nullptr && manager->ShowMenu(menu->GetBackTarget())) {
            setup_.SaveControllers();
            return false;
        }
    } else if (focused.starts_with("btn_p1_controller_") ||
               focused.starts_with("btn_p2_controller_")) {
        // Both arrow buttons of a player step the same controller. The other player's choice goes
        // to StepController together with the direction taken from the button's "right" ending,
        // and the text box beside the pressed button shows the result.
        const bool first = focused.starts_with("btn_p1");
        int& mine = first ? setup_.player1Controller : setup_.player2Controller;
        const int other = first ? setup_.player2Controller : setup_.player1Controller;
        mine = setup_.StepController(mine, other, focused.ends_with("right"));
        ControllerBox(menu, focused).SetText(setup_.ControllerLabel(mine));
    } else if (focused == "btn_website") {
        OpenWebSite();
    }
    return true;
}
