/*
 * Runs the main menu screen. Init lowers its seven buttons, disables loading when no save exists
 * and places the cursor; Update turns this frame's input actions into focus moves and button
 * activations. Activating a screen button asks the menu manager to show the menu named in that
 * button's data, and Update then returns false so the caller stops using this menu. Help and the
 * web site go through OpenInViewer, and RegisterMenuScreens creates and registers the handlers of
 * every screen.
 */
#include "MainMenuHandler.h"

#include "InGameMenuHandlers.h"
#include "KDisplay.h"
#include "KSystem.h"
#include "LoadGameMenuHandler.h"
#include "Menu.h"
#include "MenuButton.h"
#include "MenuManager.h"
#include "MenuServices.h"
#include "NewGameMenuHandler.h"
#include "OptionsMenuHandler.h"
#include "Quellbay.h"
#include "ScoreScreens.h"
#include "XDirectoryList.h"
#include "XGraphics.h"
#include "XInputMgr.h"
#include "XMLError.h"

namespace {

constexpr const char* kWebSite = "https://quellbay.example.org/";
constexpr const char* kButtons[] = {"btn_new_game", "btn_load_game", "btn_high_scores",
                                    "btn_options",  "btn_help",      "btn_credits",
                                    "btn_exit"};

// The control of that name, which must be there.
MenuObject& Required(Menu* menu, const std::string& name)
{
    // A missing control throws XMLError carrying the name, which fails the menu's setup instead of
    // leaving a null to be used later.
    MenuObject* control = menu->GetControl(name);
    if (control == nullptr) {
        throw XMLError(XMLError::kNodeMissing, name);
    }
    return *control;
}

MenuButton* AsButton(MenuObject* control)
{
    return dynamic_cast<MenuButton*>(control);
}

KDisplay* Display()
{
    // The result is null while no graphics object exists, and quitting and minimising then do
    // nothing.
    XGraphics* graphics = XGraphics::Instance();
    return graphics != nullptr ? &graphics->GetDisplay() : nullptr;
}

void RequestQuit()
{
    if (KDisplay* display = Display()) {
        display->RequestQuit();
    }
}

void Minimize()
{
    if (KDisplay* display = Display()) {
        display->Minimize();
    }
}

// The game gives way to the viewer only once a viewer has started; when xdg-open is missing or
// finds no viewer, the player reads why on the screen instead of facing a minimised window. An
// xdg-open that fails later brings the window back through the main loop with the same notice.
// Every screen's "btn_website" comes through here.
bool OpenInViewer(const std::string& target, bool maximised)
{
    if (KSystem::OpenDocument(target, maximised)) {
        Minimize();
        return true;
    }
    MenuServices* services = MenuServices::Instance();
    if (MenuManager* manager = services != nullptr ? services->GetMenuManager() : nullptr) {
        manager->ShowNotice(MenuManager::NoViewerNotice(target));
    }
    return false;
}

} // namespace

bool MainMenuHandler::HasSaveGame()
{
    XDirectoryList saves(Quellbay::PlayerDataFolder(), "*.sav", XDirectoryList::kModeFilesOnly);
    // The result is true as soon as one matching file is found; the rest of the folder is not
    // listed.
    return !saves.NextFile(false).empty();
}

bool MainMenuHandler::Init(Menu* menu)
{
    application_ = dynamic_cast<Quellbay*>(XApplication::Instance());
    input_ = menu->GetInput();
    for (const char* name : kButtons) {
        // GetPosition returns a reference, so the drop changes the control's own rectangle. It
        // happens before the cursor is placed, so the cursor lands on the moved "new game" button.
        Required(menu, name).GetPosition().y += kButtonDrop;
    }
    if (!HasSaveGame()) {
        // The load button is disabled only when the control really is a MenuButton.
        if (MenuButton* load = AsButton(&Required(menu, "btn_load_game"))) {
            load->SetFrameState(MenuButton::kFrameDisabled);
        }
    }
    XRect& start = Required(menu, "btn_new_game").GetPosition();
    menu->SetCursorPosition(start.Centre());
    return true;
}

int MainMenuHandler::Value(int action) const
{
    // A missing input set or action reads as 0, the same as no input.
    XInputAction* a = input_ != nullptr ? input_->GetAction(action) : nullptr;
    return a != nullptr ? a->GetValue() : 0;
}

bool MainMenuHandler::Update(Menu* menu)
{
    // The up-down axis is read first, and the right-left axis is used only when the first reads 0,
    // so either axis moves the focus.
    int axis = Value(kMenuUpDown);
    if (axis == 0) {
        axis = Value(kMenuRightLeft);
    }
    // Esc asks the display to quit, but the rest of the frame still runs.
    if (Value(kMenuEsc) != 0) {
        RequestQuit();
    }
    const bool accept = Value(kMenuAccept) != 0;
    const bool mouse = Value(kMenuMouseAccept) != 0;
    if (!accept && !mouse) {
        // Up wins when both are pressed; a negative axis moves the focus back and a positive one
        // moves it forward.
        if (Value(kMenuUp) != 0 || axis < 0) {
            menu->FocusPrevious();
        } else if (Value(kMenuDown) != 0 || axis > 0) {
            menu->FocusNext();
        }
        return true;
    }
    if (menu->GetFocusedName().empty()) {
        return true;
    }
    MenuManager* manager = application_ != nullptr ? application_->GetMenuManager() : nullptr;
    // The result is true, and this menu stays, when there is no button or no manager or ShowMenu
    // fails.
    const auto showData = [&](const char* name) {
        MenuButton* button = AsButton(menu->GetControl(name));
        // After a change of screen this menu is retired: touch nothing of it again.
        return !(button != nullptr && manager != nullptr && manager->ShowMenu(button->GetData()));
    };
    if (IsActivated("btn_new_game", menu, accept, mouse)) {
        return showData("btn_new_game");
    }
    if (IsActivated("btn_load_game", menu, accept, mouse)) {
        // The check is repeated at activation, so the load button never opens its screen while the
        // folder has no save.
        return HasSaveGame() ? showData("btn_load_game") : true;
    }
    for (const char* name : {"btn_high_scores", "btn_options", "btn_credits"}) {
        if (IsActivated(name, menu, accept, mouse)) {
            return showData(name);
        }
    }
    if (IsActivated("btn_exit", menu, accept, mouse)) {
        RequestQuit();
        return true;
    }
    if (IsActivated("btn_help", menu, accept, mouse)) {
        OpenHelp();
        return true;
    }
    if (IsActivated("btn_website", menu, accept, mouse)) {
        OpenWebSite();
        return true;
    }
    return true;
}

bool OpenHelp()
{
    // The help page opens in a normal window, while the web site opens maximised.
    return OpenInViewer(KSystem::AppRelativePath("resources\\help\\quellbayhelp.htm"), false);
}

bool OpenWebSite()
{
    return OpenInViewer(kWebSite, true);
}

void RegisterMenuScreens()
{
    // These are function-local statics: they are made on the first call and kept until the program
    // ends.
    static MainMenuHandler mainMenu;
    static NewGameMenuHandler newGame;
    static LoadGameMenuHandler loadGame;
    static OptionsMenuHandler options;
    static HighScoresMenuHandler highScores;
    static CreditsMenuHandler credits;
    mainMenu.Register();
    newGame.Register();
    loadGame.Register();
    options.Register();
    highScores.Register();
    credits.Register();
    RegisterInGameMenuHandlers();
}
