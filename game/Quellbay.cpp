/*
 * Starts and stops the game application. Init builds everything in a fixed, logged order: player
 * folder, settings, graphics, input and both control profiles, high scores, sound and menus. A
 * graphics failure goes through a dialog that either retries the window without the check or opens
 * a help page. Unload releases everything in its own logged order, guarded by loaded_, so the
 * destructor may call it again after Run already did.
 */
#include "Quellbay.h"

#include "HighScores.h"
#include "KDisplay.h"
#include "KSystem.h"
#include "Menu.h"
#include "MenuManager.h"
#include "MusicStream.h"
#include "SoundManager.h"
#include "XControlProfile.h"
#include "XGraphics.h"
#include "XIniFile.h"
#include "XInputMgr.h"
#include "XLogManager.h"
#include "XPaths.h"
#include "XRandom.h"
#include "XString.h"
#include "XXMLNode.h"

namespace {

void Log(int level, const std::string& text)
{
    XLogManager::Instance()->Log(level, text);
}

constexpr const char* kControlsFile = "resources\\controls.xml";

// The graphics-failure dialog's page: what is wrong and what "More Information" does.
constexpr const char* kNoGraphicsText =
    "Your computer is not ready to play Quellbay.\n\n"
    "Quellbay needs a video card with OpenGL support and up-to-date video drivers. Either the "
    "video card does not support OpenGL, or its drivers are missing or outdated.\n\n"
    "\"More Information\" opens a page that helps you find the right drivers (you may need to "
    "be connected to the internet).";

} // namespace

Quellbay::Quellbay()
{
    MenuServices::SetInstance(this);
}

Quellbay::~Quellbay()
{
    Unload();
    // The registration is cleared only while it still points here, so an instance that registered
    // later keeps its own.
    if (MenuServices::Instance() == this) {
        MenuServices::SetInstance(nullptr);
    }
}

std::string Quellbay::PlayerDataFolder()
{
    const std::filesystem::path folder = ::PlayerDataFolder();
    // The trailing '/' lets callers append a file name straight on, as in folder + "quellbay.cfg";
    // an empty path stays "" so Init can tell that the folder is unavailable.
    return folder.empty() ? std::string() : folder.string() + "/";
}

std::string Quellbay::ScreenshotName(const XLocalTime& t)
{
    // Every field but the year is padded to two digits, so month 3 and day 5 become "03" and "05".
    return "capture" + IntToString(t.year) + IntToPaddedString(t.month, 2) +
           IntToPaddedString(t.day, 2) + IntToPaddedString(t.hour, 2) +
           IntToPaddedString(t.minute, 2) + IntToPaddedString(t.second, 2) + ".bmp";
}

bool Quellbay::Init()
{
    Log(1, "Initializing");
    // Set before any step can fail, so that the Unload calls on the failure paths below release
    // what was already built.
    loaded_ = true;
    const std::string folder = PlayerDataFolder();
    if (folder.empty()) {
        // Without it every user file would land in the data root, which may be read-only.
        const std::string text = "The player data folder (" + (::PlayerDataFolder().string()) +
                                 "$XDG_DATA_HOME/quellbay) cannot be created; Quellbay cannot "
                                 "keep its settings, scores and save games.";
        Log(1, text);
        KSystem::ShowMessage("Quellbay cannot start", text);
        return false;
    }
    Log(1, "Getting the settings file");
    XIniFile settingsFile(folder + "quellbay.cfg");
    // Read before the graphics start, because the window mode, bit depth and log level all come
    // from these settings.
    settings_ = QuellbaySettings::Read(settingsFile, GetCommandLine());
    XLogManager::Instance()->SetLevel(settings_.logLevel);

    graphics_ = std::make_unique<XGraphics>();
    display_ = &graphics_->GetDisplay();
    // The dialog is shown only when the normal start fails; its true result means the window
    // opened on the second try.
    if (!graphics_->Init(settings_.fullScreen, Menu::kScreenWidth, Menu::kScreenHeight,
                         settings_.bitDepth, "Quellbay", false) &&
        !HandleGraphicsFailure(settings_.fullScreen)) {
        return false;
    }
    XColor black;
    black.SetPacked(0);
    graphics_->SetClearColor(black);
    graphics_->SetCursorVisible(false);
    // From here on, activation, typed characters and close messages from the window reach
    // OnWindowMessage.
    display_->SetMessageHandler([this](const KMessage& message) { OnWindowMessage(message); });

    input_ = std::make_unique<XInputMgr>(kActionCount);
    // A manager with no backend or no actions cannot drive either control profile, so start-up
    // ends.
    if (!input_->HasBackend() || input_->GetActionCount() == 0) {
        Log(1, "Couldn't initialize the control system. Quitting.");
        Unload();
        return false;
    }
    gameControls_ = std::make_unique<XControlProfile>(input_.get(), "default", kControlsFile);
    for (const auto& [id, name] : kGameActions) {
        gameControls_->AddAction(id, name);
    }
    menuControls_ = std::make_unique<XControlProfile>(input_.get(), "menu", kControlsFile);
    for (const auto& [id, name] : kMenuActions) {
        menuControls_->AddAction(id, name);
    }
    // Only the menu profile is activated here; the game profile is activated when a session takes
    // over.
    if (!menuControls_->ActivateOrKeepCopyAside()) {
        Log(1, "Couldn't activate the control profile. Quitting.");
        Unload();
        return false;
    }
    // The devices come into being while the profile binds them.
    joystick1_ = input_->GetDevice(kInputTypeJoystick, 0);
    joystick2_ = input_->GetDevice(kInputTypeJoystick, 1);
    keyboard_ = input_->GetDevice(kInputTypeKeyboard, 0);
    mouse_ = input_->GetDevice(kInputTypeMouse, 0);

    highScores_ = std::make_unique<HighScores>();
    sound_ = std::make_unique<SoundManager>();
    sound_->SetVolume(settings_.soundVolume);
    sound_->EnableSounds(settings_.soundEffects);
    menuManager_ = std::make_unique<MenuManager>();
    sound_->Init(settings_.channels);
    if (!menuManager_->Init("mainmenu.mnu")) {
        Log(1, "Failed to init menu: mainmenu.mnu");
        Unload();
        return false;
    }
    // current_ does not own the menu manager, which is why Unload clears the pointer before
    // resetting the manager.
    current_ = menuManager_.get();
    // Seeding from the millisecond clock gives a different random sequence on each start.
    SeedRandom(KSystem::Milliseconds());
    return true;
}

bool Quellbay::HandleGraphicsFailure(bool fullScreen)
{
    const KMessageBoxRequest dialog{
        "Quellbay", kNoGraphicsText, {"Play Anyway", "More Information"}, 1};
    // Return, Escape and closing the box all give the default: "More Information".
    if (KSystem::ShowMessageBox(dialog) == 0) {
        // Init's call repeated with the last flag set, the mode the message below calls running
        // without the graphics check; only its outcome decides whether start-up goes on.
        if (graphics_->Init(fullScreen, Menu::kScreenWidth, Menu::kScreenHeight, settings_.bitDepth,
                            "Quellbay", true)) {
            return true;
        }
        // Going on without a window would only fail later, less clearly.
        const std::string text = "Quellbay could not open its window even without the "
                                 "graphics check. See the log for the reason.";
        Log(1, text);
        KSystem::ShowMessage("Quellbay failed to start", text);
        Unload();
        return false;
    }
    // Whatever the help page does, start-up ends here, because the player did not choose to play.
    OpenMoreInformation();
    Unload();
    return false;
}

bool Quellbay::OpenMoreInformation()
{
    XXMLNode strings;
    if (!strings.Load(KSystem::AppRelativePath("resources\\strings.str"))) {
        KSystem::ShowMessage(
            "Quellbay failed to initialise - for help see https://quellbay.example.org/support",
            "Quellbay Games - Quellbay " + std::string(kVersion));
        return false;
    }
    std::string target;
    // The lookup runs only when the string exists, so a missing entry leaves target empty.
    if (const XXMLNode* entry = strings.HasChildWithAttribute("string", "name", "noopengl")
                                    ? strings.FindChildByAttribute("string", "name", "noopengl")
                                    : nullptr) {
        target = entry->text;
    }
    if (target.empty()) {
        // No page to open: the dialog's own text is all the help there is.
        Log(1, "strings.str holds no \"noopengl\" string");
        KSystem::ShowMessage("Quellbay failed to start", kNoGraphicsText);
        return false;
    }
    // A page of the game's own help is opened from the data root; addresses go as they are.
    if (target.find("://") == std::string::npos) {
        target = KSystem::AppRelativePath(target);
    }
    Log(1, "Opening " + target);
    KSystem::OpenDocument(target, true);
    return true;
}

void Quellbay::Unload()
{
    // Makes the second call, from the destructor after Run's own Unload, do nothing.
    if (!loaded_) {
        return;
    }
    loaded_ = false;
    retiredMenus_.clear();
    retiredStates_.clear();
    Log(1, "Deleting music object");
    if (music_ != nullptr) {
        music_->Close();
    }
    music_.reset();
    Log(1, "Deleting Menu Object");
    // current_ is cleared whenever it points at the object about to be deleted, so it never points
    // at freed memory.
    if (current_ == menuManager_.get()) {
        current_ = nullptr;
    }
    menuManager_.reset();
    Log(1, "Deleting Game Object");
    if (current_ == game_.get()) {
        current_ = nullptr;
    }
    game_.reset();
    retiredStates_.clear();
    Log(1, "Saving High Scores");
    if (highScores_ != nullptr) {
        // Saved before the object is deleted, so the final tables of the session reach the file.
        highScores_->Save(HighScores::kFileName);
    }
    Log(1, "Deleting High Score Object");
    highScores_.reset();
    Log(1, "Deleting Game Controls");
    gameControls_.reset();
    Log(1, "Deleting Menu Controls");
    menuControls_.reset();
    Log(1, "Deleting Input Object");
    // The devices belong to the input manager, so their pointers are cleared before it is
    // destroyed.
    joystick1_ = joystick2_ = keyboard_ = mouse_ = nullptr;
    input_.reset();
    Log(1, "Deleting sound Object");
    sound_.reset();
    Log(1, "Deleting Renderer");
    // The display belongs to the graphics manager, so its pointer goes before that manager does.
    display_ = nullptr;
    graphics_.reset();
    Log(1, "Finished Quellbay::Unload()");
}
