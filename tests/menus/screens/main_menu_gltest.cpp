// The application started on the bundled content in a window: start-up order, the main menu
// as its handler arranges it, and the ways the main loop ends.
#include "GameClock.h"
#include "KDisplay.h"
#include "KSystem.h"
#include "MainMenuHandler.h"
#include "Menu.h"
#include "MenuButton.h"
#include "MenuListBox.h"
#include "MenuManager.h"
#include "Quellbay.h"
#include "XLogManager.h"
#include "XXMLNode.h"

#include "sdl_gl_session.h"
#include "stand_in_opener.h"
#include "test_files.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test builds a fresh application with the arguments "quellbay windowed" and tears it down
// again. Members are built before the constructor body runs and destroyed after the destructor
// body, so QUELLBAY_DATA_DIR already names the staged content when Setup runs and still names it
// during Unload.
class MainMenu : public testing::Test {
protected:
    MainMenu()
    {
        RegisterMenuScreens();
        // Shutting the log manager down before this test's first Instance call means the log that
        // LogText reads back is taken after that reset, with console output turned off for the
        // run.
        XLogManager::Shutdown();
        XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
        // The array stands in for argv, and the count passed to Setup must match its two entries.
        const char* words[] = {"quellbay", "windowed"};
        app_.Setup(2, words);
    }
    ~MainMenu() override
    {
        // The application is unloaded before the log manager shuts down, so anything logged while
        // unloading still has a log to go to.
        app_.Unload();
        XLogManager::Shutdown();
    }

    // Reads the log file back from disk, so the tests can check which messages were written and in
    // what order they appear.
    std::string LogText() const
    {
        return testfiles::Read(XLogManager::Instance()->GetLog()->GetFilePath());
    }
    Menu* Current() { return app_.GetMenuManager()->GetCurrentMenu(); }
    // The dynamic_cast gives null both when no control has that name and when the control is not a
    // button.
    MenuButton* ButtonNamed(const std::string& name)
    {
        return dynamic_cast<MenuButton*>(Current()->GetControl(name));
    }
    // The button's position as the menu file writes it.
    static XPoint FilePosition(const std::string& name)
    {
        // Loads the staged menu file on its own, apart from the running menu, to get the position
        // as written before the handler moves anything. EXPECT_TRUE is used because a gtest ASSERT
        // cannot return from a function that returns a value.
        XXMLNode document;
        EXPECT_TRUE(document.Load(std::string(QUELLBAY_STAGE_DIR) + "/resources/mainmenu.mnu"));
        // Finds the "button" element under "objects" whose "name" attribute matches, then reads
        // its "pos" child as a point.
        const XXMLNode* button =
            document.GetChild("objects")->FindChildByAttribute("button", "name", name);
        return button->GetChild("pos")->GetPoint();
    }

    testfiles::ScopedEnv dataDir_{"QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR};
    Quellbay app_;
};

TEST_F(MainMenu, StartsWithTheDevicesTheMenuProfileMade)
{
    ASSERT_TRUE(app_.Init());
    EXPECT_NE(app_.DeviceByName("keyboard"), nullptr);
    EXPECT_NE(app_.DeviceByName("mouse"), nullptr);
    EXPECT_EQ(app_.GetCurrentState(), app_.GetMenuManager());
    EXPECT_EQ(Current()->GetFileName(), "mainmenu.mnu");
    const std::string log = LogText();
    // find returns the first occurrence, so the control profile must be activated before the main
    // menu is initialised.
    EXPECT_LT(log.find("Activating Control Profile"), log.find("Initializing menu: Main Menu"));
}

TEST_F(MainMenu, SevenButtonsStandTwentyPixelsLowerWithTheirCaptionsInPlace)
{
    ASSERT_TRUE(app_.Init());
    for (const char* name : {"btn_new_game", "btn_load_game", "btn_high_scores", "btn_options",
                             "btn_help", "btn_credits", "btn_exit"}) {
        MenuButton* button = ButtonNamed(name);
        ASSERT_NE(button, nullptr) << name;
        const XPoint file = FilePosition(name);
        // Each listed button's y is its file y plus kButtonDrop; for example, a file y of 300 with
        // a drop of 20 gives 320.
        EXPECT_EQ(button->GetPosition().y, file.y + MainMenuHandler::kButtonDrop) << name;
        // The caption rectangle was placed from the file position and stays there, inside the
        // moved button.
        const XRect& caption = button->GetTextRect();
        // The caption's y must sit at least 10 pixels inside both the top and the bottom edges of
        // the moved button.
        EXPECT_GE(caption.y - 10, button->GetPosition().y) << name;
        EXPECT_LE(caption.y + 10, button->GetPosition().y + button->GetPosition().h) << name;
    }
    // The web site button is not in the moved set and keeps its file position.
    EXPECT_EQ(ButtonNamed("btn_website")->GetPosition().y, FilePosition("btn_website").y);
    const XRect& start = ButtonNamed("btn_new_game")->GetPosition();
    // The cursor starts at the centre of the start button, using integer halves: a rect of x 100,
    // y 320, w 201, h 40 gives the point (200, 340).
    EXPECT_EQ(Current()->GetCursorPosition(),
              (XPoint{start.x + start.w / 2, start.y + start.h / 2}));
    EXPECT_EQ(Current()->GetFocusedName(), "btn_new_game");
}

TEST_F(MainMenu, LoadGameIsDisabledUntilASaveExists)
{
    ASSERT_TRUE(app_.Init());
    EXPECT_EQ(ButtonNamed("btn_load_game")->GetFrameState(), MenuButton::kFrameDisabled);
    // The save's content is only "<save/>", which is enough for HasSaveGame to report true.
    ASSERT_TRUE(testfiles::Write(Quellbay::PlayerDataFolder() + "anna.sav", "<save/>"));
    EXPECT_TRUE(MainMenuHandler::HasSaveGame());
    // The main menu is shown again so that its handler re-reads the save state and enables the
    // button.
    ASSERT_TRUE(app_.ShowMenus("mainmenu.mnu"));
    EXPECT_EQ(ButtonNamed("btn_load_game")->GetFrameState(), MenuButton::kFrameNormal);
}

TEST_F(MainMenu, EveryScreenOpensWithTheApplicationAndLoadGameNeedsASave)
{
    ASSERT_TRUE(app_.Init());
    for (const char* file : {"newgame.mnu", "highscores.mnu", "options.mnu", "credits.mnu"}) {
        EXPECT_TRUE(app_.GetMenuManager()->ShowMenu(file)) << file;
        EXPECT_EQ(Current()->GetFileName(), file);
        // Every one of these screens names the main menu as its back target; each loop pass
        // returns to the main menu before opening the next screen.
        EXPECT_EQ(Current()->GetBackTarget(), "mainmenu.mnu") << file;
        ASSERT_TRUE(app_.GetMenuManager()->ShowMenu("mainmenu.mnu"));
    }
    // The options screen reads the application's in-game bindings: a row per action.
    ASSERT_TRUE(app_.GetMenuManager()->ShowMenu("options.mnu"));
    auto* keys = dynamic_cast<MenuListBox*>(Current()->GetControl("lb_controls"));
    ASSERT_NE(keys, nullptr);
    // Seven rows, one for each in-game action the application binds.
    EXPECT_EQ(keys->GetRowCount(), 7);
    ASSERT_TRUE(app_.GetMenuManager()->ShowMenu("mainmenu.mnu"));

    Menu* main = Current();
    // With no save present, ShowMenu refuses the load-game screen and the current menu stays the
    // same object.
    EXPECT_FALSE(app_.GetMenuManager()->ShowMenu("loadgame.mnu")) << "no save to list";
    EXPECT_EQ(Current(), main);
    ASSERT_TRUE(testfiles::Write(Quellbay::PlayerDataFolder() + "Ann.sav",
                                 "<savegame><difficulty>1</difficulty><players/></savegame>"));
    EXPECT_TRUE(app_.GetMenuManager()->ShowMenu("loadgame.mnu"));
}

TEST_F(MainMenu, QuitRequestAndCloseEndTheLoop)
{
    ASSERT_TRUE(app_.Init());
    // One turn first shows the loop running before the quit event is pushed, and the next turn is
    // the one that reads SDL_QUIT.
    app_.Turn();
    EXPECT_TRUE(app_.IsRunning());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    app_.Turn();
    EXPECT_FALSE(app_.IsRunning());
}

TEST_F(MainMenu, HelpAndWebSiteGiveWayOnlyToAViewerThatStarted)
{
    ASSERT_TRUE(app_.Init());
    KDisplay& display = *app_.GetDisplay();
    std::vector<std::string> asked;
    bool starts = false;
    // The hook stands in for the system document opener. It captures `starts` by reference, so
    // setting `starts` in each case decides what the hook returns; the hook that was in place is
    // restored at the end.
    const KOpenDocumentHook saved =
        KSystem::SetOpenDocumentHook([&](const std::string& target, bool) {
            asked.push_back(target);
            return starts;
        });
    struct Case {
        const char* what;
        bool (*open)();
        bool starts;
        const char* notice; // empty: none
    };
    const Case cases[] = {
        {"help, no viewer", &OpenHelp, false, "The help page could not be opened"},
        {"web site, no viewer", &OpenWebSite, false, "The web site could not be opened"},
        {"help, a viewer", &OpenHelp, true, ""},
        {"web site, a viewer", &OpenWebSite, true, ""},
    };
    for (const Case& c : cases) {
        app_.GetMenuManager()->ShowNotice(""); // none up
        starts = c.starts;
        const int minimised = display.GetMinimizeRequests();
        const std::size_t before = asked.size();
        EXPECT_EQ(c.open(), c.starts) << c.what;
        EXPECT_EQ(asked.size(), before + 1) << c.what;
        // The window is minimised once only when a viewer started, and never when opening failed.
        EXPECT_EQ(display.GetMinimizeRequests() - minimised, c.starts ? 1 : 0) << c.what;
        const std::string notice = app_.GetMenuManager()->GetNotice();
        if (*c.notice == '\0') {
            EXPECT_TRUE(notice.empty()) << c.what << ": " << notice;
        } else {
            EXPECT_EQ(notice.rfind(c.notice, 0), 0u) << c.what << ": " << notice;
            EXPECT_NE(notice.find("xdg-utils"), std::string::npos) << notice;
        }
    }
    KSystem::SetOpenDocumentHook(saved);
    // asked[0] comes from the first case, which opens help.
    EXPECT_NE(asked[0].find("quellbayhelp.htm"), std::string::npos);
}

// The real opener: an xdg-open that fails within the short wait keeps the window with the notice
// up; one that exits 0 or stays while a browser opens gives way to the viewer. The real one
// without a browser tries for seconds before it exits 3: the game has given way by then, and the
// next turn brings the window back with the same notice, also on another screen.
TEST_F(MainMenu, OnlyAnXdgOpenThatSucceedsOrStaysMinimises)
{
    ASSERT_TRUE(app_.Init());
    KDisplay& display = *app_.GetDisplay();
    using Ends = testfiles::StandInOpener::Ends;
    struct Case {
        bool (*open)();
        Ends ends;
        int seconds;        // before the stand-in exits
        const char* asked;  // part of the target xdg-open was given; null: not checked
        const char* screen; // shown while xdg-open runs; null: none
    };
    const Case cases[] = {
        {&OpenHelp, Ends::Fails, 0, "quellbayhelp.htm", nullptr},
        {&OpenWebSite, Ends::Fails, 0, "https://", nullptr},
        {&OpenHelp, Ends::Succeeds, 0, "quellbayhelp.htm", nullptr},
        {&OpenHelp, Ends::Fails, 1, "quellbayhelp.htm", nullptr},
        {&OpenWebSite, Ends::Fails, 3, "https://", "credits.mnu"},
        {&OpenWebSite, Ends::Succeeds, 1, "https://", nullptr},
        {&OpenWebSite, Ends::Stays, 0, nullptr, nullptr}, // may not have written yet
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.open == &OpenHelp ? "help" : "web site") +
                                 ", xdg-open " + testfiles::StandInOpener::Name(c.ends) +
                                 " after " + std::to_string(c.seconds) + " s";
        ASSERT_TRUE(testfiles::AllViewersEnded()) << what;
        KSystem::TakeLateViewerFailures();
        app_.GetMenuManager()->ShowNotice(""); // none up
        const int minimised = display.GetMinimizeRequests();
        const int restored = display.GetRestoreRequests();
        // A failure with zero seconds comes within the short wait, so the open call returns false.
        // A failure after one or more seconds comes after the game has given way to the viewer.
        const bool failsAtOnce = c.ends == Ends::Fails && c.seconds == 0;
        const bool failsLate = c.ends == Ends::Fails && c.seconds > 0;
        std::string target;
        {
            const testfiles::StandInOpener opener(c.ends, c.seconds);
            EXPECT_EQ(c.open(), !failsAtOnce) << what;
            if (c.asked != nullptr) {
                target = opener.Asked();
                EXPECT_NE(target.find(c.asked), std::string::npos) << what;
            }
        }
        EXPECT_EQ(display.GetMinimizeRequests() - minimised, failsAtOnce ? 0 : 1) << what;
        EXPECT_EQ(app_.GetMenuManager()->GetNotice().empty(), !failsAtOnce) << what;
        if (c.screen != nullptr) {
            // For the credits case, the late failure finds another screen showing, and the notice
            // must still appear there.
            ASSERT_TRUE(app_.GetMenuManager()->ShowMenu(c.screen)) << what;
        }
        // One that stays is still running when the program ends.
        ASSERT_TRUE(c.ends == Ends::Stays || testfiles::AllViewersEnded()) << what;
        app_.Turn();
        // The window is brought back by the turn only for a late failure; a failure at once never
        // minimised it.
        EXPECT_EQ(display.GetRestoreRequests() - restored, failsLate ? 1 : 0) << what;
        const std::string notice = app_.GetMenuManager()->GetNotice();
        if (failsAtOnce || failsLate) {
            if (!target.empty()) {
                target.pop_back(); // the stand-in's line end
            }
            EXPECT_EQ(notice, MenuManager::NoViewerNotice(target)) << what;
            EXPECT_NE(notice.find("xdg-utils"), std::string::npos) << what << ": " << notice;
        } else {
            EXPECT_EQ(notice, "") << what;
        }
        if (failsLate) {
            EXPECT_NE(LogText().find("could not open " + target +
                                     " (exit status 3) after the game gave way to it"),
                      std::string::npos)
                << what << "\n"
                << LogText();
        }
    }
}

// The player started a game while xdg-open was still trying: its late failure brings the window
// back and is logged, with no menu to show a notice on.
TEST_F(MainMenu, AViewerThatFailsDuringPlayIsLoggedAndBringsTheWindowBack)
{
    ASSERT_TRUE(app_.Init());
    KDisplay& display = *app_.GetDisplay();
    ASSERT_TRUE(testfiles::AllViewersEnded());
    KSystem::TakeLateViewerFailures();
    {
        const testfiles::StandInOpener opener(testfiles::StandInOpener::Ends::Fails, 1);
        ASSERT_TRUE(OpenWebSite()) << "still running after the short wait";
    }
    ASSERT_TRUE(app_.CreateGame(true, false));
    ASSERT_TRUE(app_.NewGame("tessaclamp.xml", "Tessa", "hudleft_tessaclamp.tga",
                             app_.DeviceByName("keyboard"), "", "", "", nullptr, 2, 0,
                             "campaign.xml"));
    // The game is now the current state, so the menu manager is gone when the late failure
    // arrives.
    ASSERT_EQ(app_.GetCurrentState(), app_.GetGame());
    const int restored = display.GetRestoreRequests();
    ASSERT_TRUE(testfiles::AllViewersEnded());
    app_.Turn();
    EXPECT_EQ(display.GetRestoreRequests() - restored, 1);
    EXPECT_EQ(app_.GetMenuManager(), nullptr);
    EXPECT_NE(LogText().find("could not open https://quellbay.example.org/ (exit status 3) after "
                             "the game gave way to it"),
              std::string::npos)
        << LogText();
}

TEST_F(MainMenu, MissingMainMenuFailsStartUp)
{
    const fs::path root = testfiles::Scratch() / "data";
    fs::create_directories(root);
    // Copies the staged resources into scratch space and removes only mainmenu.mnu. The local
    // ScopedEnv, made after the fixture's, is the QUELLBAY_DATA_DIR value in effect while Init
    // runs.
    fs::copy(QUELLBAY_STAGE_DIR "/resources", root / "resources",
             fs::copy_options::recursive | fs::copy_options::skip_symlinks);
    fs::remove(root / "resources" / "mainmenu.mnu");
    testfiles::ScopedEnv dataDir("QUELLBAY_DATA_DIR", root.c_str());
    EXPECT_FALSE(app_.Init());
    EXPECT_NE(LogText().find("Failed to init menu: mainmenu.mnu"), std::string::npos);
    // A start-up that fails leaves no graphics behind.
    EXPECT_EQ(app_.GetGraphics(), nullptr) << "start-up released what it made";
}

} // namespace

namespace {

// The splash on a scripted clock: every sleep moves the clock on by what was slept, and every
// reading by one millisecond (the frame pacer spins on the clock for its last millisecond).
class Splash : public MainMenu {
protected:
    Splash()
    {
        // Each clock reading returns the current time and then advances it by 1 ms; each sleep
        // advances the time by its full length.
        KSystem::SetClockHook([this] { return now_++; });
        KSystem::SetSleepHook([this](std::uint32_t ms) { now_ += ms; });
    }
    // The hooks are cleared and the game clock unfrozen so that no later test runs on the scripted
    // time.
    ~Splash() override
    {
        KSystem::SetClockHook({});
        KSystem::SetSleepHook({});
        GameClock::SetFrozen(false);
    }
    // Frames of a fade from `from` by `step` while the sum stays within 0..1.
    static int FadeFrames(float from, float step)
    {
        int frames = 0;
        for (float alpha = from; alpha <= 1.0f && alpha >= 0.0f; alpha += step) {
            ++frames;
        }
        return frames;
    }

    // The clock starts at 100000 ms rather than at zero.
    std::uint32_t now_ = 100000;
};

TEST_F(Splash, FadesInHoldsEightSecondsOfGameTimeAndFadesOut)
{
    ASSERT_TRUE(app_.Init());
    const std::uint32_t start = now_;
    app_.ShowSplash("splash.tga", "", Current());
    // Each fade frame is taken as 50 ms of scripted time, for both the fade in from 0 and the fade
    // out from 1.
    const std::uint32_t fades = 50u * static_cast<std::uint32_t>(FadeFrames(0.0f, 1.0f / 30.0f) +
                                                                 FadeFrames(1.0f, -1.0f / 30.0f));
    const std::uint32_t spent = now_ - start;
    // Time spent must exceed the fades plus kSplashHold and stay under that sum plus 500 ms, since
    // the hold only ends at a turn.
    EXPECT_GT(spent, fades + Quellbay::kSplashHold);
    EXPECT_LT(spent, fades + Quellbay::kSplashHold + 500)
        << "the hold ends at the first turn past it";
    EXPECT_NE(LogText().find("Splash held to its end"), std::string::npos);
}

TEST_F(Splash, FrozenGameClockStillEndsTheHold)
{
    ASSERT_TRUE(app_.Init());
    // With the game clock frozen, the hold must still end in under 20000 ms of scripted time
    // rather than wait forever.
    GameClock::SetFrozen(true);
    const std::uint32_t start = now_;
    app_.ShowSplash("splash.tga", "", nullptr);
    EXPECT_LT(now_ - start, 20000u);
    EXPECT_NE(LogText().find("Splash held to its end"), std::string::npos);
}

} // namespace
