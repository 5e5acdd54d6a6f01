// The application without a window: its window messages and the game clock, typed text,
// devices, file names, shut-down, and every start-up path that ends before a window exists.
#include "Game.h"
#include "GameClock.h"
#include "KDisplay.h"
#include "KSystem.h"
#include "Quellbay.h"
#include "XLogManager.h"
#include "XPaths.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Gives each test its own log and a clock that reads now_, and removes every hook again afterwards
// so no test sees another's.
class QuellbayTest : public testing::Test {
protected:
    QuellbayTest()
    {
        // Shutting down first makes the log that follows a new one for this test.
        XLogManager::Shutdown();
        XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
        // The clock returns now_, so a test moves time by changing that field.
        KSystem::SetClockHook([this] { return now_; });
        GameClock::Reset(0, now_, false);
        logPath_ = XLogManager::Instance()->GetLog()->GetFilePath();
    }
    ~QuellbayTest() override
    {
        KSystem::SetClockHook({});
        KSystem::SetMessageBoxHook({});
        KSystem::SetOpenDocumentHook({});
        GameClock::Reset(0, 0, false);
        XLogManager::Shutdown();
    }

    // Read by path: the entry function shuts the log down on its way out.
    std::string LogText() const { return testfiles::Read(logPath_); }
    // Starts each search one character after the last match, so overlapping matches each count.
    static int Count(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1)) {
            ++n;
        }
        return n;
    }
    // Sends the activation message just as the window would.
    void Activate(Quellbay& app, bool active)
    {
        app.OnWindowMessage(KMessage{KMessage::Kind::Activate, active, 0});
    }

    std::uint32_t now_ = 1000;
    std::string logPath_;
};

// Traced: 300 ms counted while active, and the 5000 and 2000 ms spent inactive are dropped, so 40
// more ms gives 340.
TEST_F(QuellbayTest, InactiveTimeIsNeverCounted)
{
    Quellbay app;
    GameClock::Tick();
    now_ += 300;
    GameClock::Tick();
    ASSERT_EQ(GameClock::GameTime(), 300u);
    Activate(app, false);
    EXPECT_FALSE(app.IsActive());
    EXPECT_TRUE(GameClock::IsFrozen());
    now_ += 5000;
    GameClock::Tick();
    EXPECT_EQ(GameClock::GameTime(), 300u);
    now_ += 2000; // still away; no tick runs while the window is in the background
    Activate(app, true);
    EXPECT_TRUE(app.IsActive());
    EXPECT_FALSE(GameClock::IsFrozen());
    now_ += 40;
    GameClock::Tick();
    EXPECT_EQ(GameClock::GameTime(), 340u) << "the game time goes on from where it stopped";
}

// Characters are kept only while text entry is on; the backspace and the byte above 0x7F are kept
// as they were typed.
TEST_F(QuellbayTest, TypedCharactersOnlyWhileTextEntryIsOn)
{
    Quellbay app;
    for (const char c : std::string("ab")) {
        app.OnWindowMessage(
            KMessage{KMessage::Kind::Character, false, static_cast<std::uint8_t>(c)});
    }
    EXPECT_EQ(app.TakeTypedText(), "");
    app.SetTextEntry(true);
    for (const std::uint8_t c : {std::uint8_t{'x'}, std::uint8_t{8}, std::uint8_t{0xE9}}) {
        app.OnWindowMessage(KMessage{KMessage::Kind::Character, false, c});
    }
    EXPECT_EQ(app.TakeTypedText(), "x\b\xE9");
    EXPECT_EQ(app.TakeTypedText(), "") << "taking empties the buffer";
}

TEST_F(QuellbayTest, DeviceByNameKnowsFourNames)
{
    Quellbay app;
    // Even the valid names give null before Init, and the case-changed, unknown and empty names
    // are covered as well.
    for (const char* name : {"keyboard", "joy1", "joy2", "mouse", "Keyboard", "joy3", ""}) {
        EXPECT_EQ(app.DeviceByName(name), nullptr) << name << ": no devices before Init";
    }
}

TEST_F(QuellbayTest, PlayerDataFolderEndsWithASeparatorAndExists)
{
    const std::string folder = Quellbay::PlayerDataFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // parent_path of a path ending in '/' drops only that separator, so it must equal the global
    // data folder.
    EXPECT_EQ(fs::path(folder).parent_path(), ::PlayerDataFolder());
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(QuellbayTest, ScreenshotNames)
{
    // The name has year to second with no milliseconds, so 999 ms leaves no trace.
    for (const auto& [time, name] : std::vector<std::pair<XLocalTime, std::string>>{
             {XLocalTime{2004, 9, 30, 14, 30, 5, 0}, "capture20040930143005.bmp"},
             {XLocalTime{2026, 12, 1, 0, 0, 0, 999}, "capture20261201000000.bmp"}}) {
        EXPECT_EQ(Quellbay::ScreenshotName(time), name);
    }
}

TEST_F(QuellbayTest, MusicOffPlaysNothing)
{
    Quellbay app;
    app.SetMusicEnabled(false);
    EXPECT_FALSE(app.PlaySong("intro.ogg", true));
    EXPECT_FALSE(app.StartMusic());
}

// Pausing freezes the clock, and a lost then regained activation must not thaw it; only unpausing
// the session does.
TEST_F(QuellbayTest, APausedSessionKeepsTheClockFrozenThroughActivation)
{
    Quellbay app;
    ASSERT_TRUE(app.CreateEmptyGame());
    app.GetGame()->TogglePause();
    ASSERT_TRUE(app.GetGame()->IsPaused());
    ASSERT_TRUE(GameClock::IsFrozen());
    Activate(app, false);
    Activate(app, true);
    EXPECT_TRUE(app.IsActive());
    EXPECT_TRUE(GameClock::IsFrozen()) << "only the session's own unpause starts it again";
    app.GetGame()->TogglePause();
    EXPECT_FALSE(GameClock::IsFrozen());
}

// Covers continuing with no session, an empty session with no players, a new game refused for an
// unknown difficulty, and deleting the session.
TEST_F(QuellbayTest, GameOperationsWithoutAWindow)
{
    Quellbay app;
    EXPECT_FALSE(app.ContinueGame(nullptr, nullptr)) << "no session to continue";
    ASSERT_TRUE(app.CreateEmptyGame());
    Game* empty = app.GetGame();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Game::Current(), empty);
    EXPECT_FALSE(app.ContinueGame(nullptr, nullptr)) << "no player took a device";
    EXPECT_EQ(app.GetCurrentState(), nullptr);

    ASSERT_TRUE(app.CreateGame(true, false));
    ASSERT_NE(app.GetGame(), nullptr);
    // A stored difficulty the session does not know never enters.
    EXPECT_FALSE(
        app.NewGame("a.xml", "A", "hud", nullptr, "", "", "", nullptr, 3, 0, "campaign.xml"));
    EXPECT_EQ(app.GetCurrentState(), nullptr) << "the menus stay";
    EXPECT_NE(LogText().find("unknown difficulty 3"), std::string::npos);
    app.DeleteGame();
    EXPECT_EQ(app.GetGame(), nullptr) << "cleared at once, deleted after the turn";
}

// Start-up paths that end before a window exists: the graphics check fails
// (QUELLBAY_FORCE_NO_ACCEL=1) and the dialog answers as given.
class GraphicsFailure : public QuellbayTest {
protected:
    // The message box gives answer_ only when there is a choice, and 0 when it is a plain message.
    // The open-document hook records its target and reports success.
    GraphicsFailure()
    {
        fs::create_directories(root_ / "resources");
        KSystem::SetMessageBoxHook([this](const KMessageBoxRequest& request) {
            boxes_.push_back(request);
            return request.buttons.size() > 1 ? answer_ : 0;
        });
        KSystem::SetOpenDocumentHook([this](const std::string& target, bool maximised) {
            opened_.push_back(target);
            maximised_ = maximised;
            return true;
        });
    }
    void WriteStrings(const std::string& text)
    {
        ASSERT_TRUE(testfiles::Write(root_ / "resources" / "strings.str", text));
    }
    // Puts the program name first, as argv[0] would hold it.
    int RunProgram(std::vector<const char*> words)
    {
        Quellbay app;
        words.insert(words.begin(), "quellbay");
        return XApplicationMain(static_cast<int>(words.size()), words.data());
    }

    // Declared before dataDir_ because members are set up in order, and dataDir_ reads this path.
    fs::path root_ = testfiles::Scratch() / "data";
    testfiles::ScopedEnv dataDir_{"QUELLBAY_DATA_DIR", root_.c_str()};
    testfiles::ScopedEnv noAccel_{"QUELLBAY_FORCE_NO_ACCEL", "1"};
    std::vector<KMessageBoxRequest> boxes_;
    std::vector<std::string> opened_;
    bool maximised_ = false;
    int answer_ = 1; // the default, "More Information"
};

// The "noopengl" string is what gets opened, maximised, and the run still goes through Unload.
TEST_F(GraphicsFailure, MoreInformationOpensTheNamedPageAndExitsWithOne)
{
    WriteStrings("<strings><string name=\"other\">x</string>"
                 "<string name=\"noopengl\">https://example.org/drivers</string></strings>");
    EXPECT_EQ(RunProgram({"windowed"}), 1);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].buttons, (std::vector<std::string>{"Play Anyway", "More Information"}));
    EXPECT_EQ(boxes_[0].defaultButton, 1) << "Return, Escape and close mean More Information";
    EXPECT_EQ(opened_, std::vector<std::string>{"https://example.org/drivers"});
    EXPECT_TRUE(maximised_);
    EXPECT_NE(LogText().find("Finished Quellbay::Unload()"), std::string::npos);
}

// A target that is not a web address is joined onto the data root.
TEST_F(GraphicsFailure, HelpPageOfTheDataRootIsOpenedAsAPath)
{
    WriteStrings("<strings><string name=\"noopengl\">resources/help/page.htm</string></strings>");
    EXPECT_EQ(RunProgram({}), 1);
    EXPECT_EQ(opened_, std::vector<std::string>{(root_ / "resources/help/page.htm").string()});
}

// One strings file does not parse and the other has no "noopengl" entry; each ends with a
// one-button message and opens nothing.
TEST_F(GraphicsFailure, UnreadableOrIncompleteStringsEndWithAMessage)
{
    for (const std::string& strings :
         {std::string("<strings><string name=\"noopengl\">"), std::string("<strings/>")}) {
        boxes_.clear();
        WriteStrings(strings);
        EXPECT_EQ(RunProgram({}), 1) << strings;
        ASSERT_EQ(boxes_.size(), 2u) << "the dialog, then the message";
        EXPECT_EQ(boxes_[1].buttons.size(), 1u);
        EXPECT_TRUE(opened_.empty());
    }
}

// Choosing "Play Anyway" in this environment leaves no window to create, so the run ends with the
// failed-start message.
TEST_F(GraphicsFailure, PlayAnywayWithoutAWindowEndsWithOne)
{
    testfiles::ScopedEnv display("DISPLAY", ":31999");
    testfiles::ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    answer_ = 0;
    EXPECT_EQ(RunProgram({"windowed"}), 1);
    ASSERT_GE(boxes_.size(), 2u);
    EXPECT_EQ(boxes_.back().caption, "Quellbay failed to start");
    EXPECT_TRUE(opened_.empty());
}

// Init fails, and Unload then runs after the one made on the way out, yet each line appears only
// once.
TEST_F(GraphicsFailure, UnloadTwiceDoesNothingTheSecondTime)
{
    WriteStrings("<strings/>");
    Quellbay app;
    EXPECT_FALSE(app.Init());
    app.Unload();
    EXPECT_EQ(Count(LogText(), "Deleting Renderer"), 1);
    EXPECT_EQ(Count(LogText(), "Finished Quellbay::Unload()"), 1);
}

} // namespace
