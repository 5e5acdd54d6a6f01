// Display and system services without a window: the frame cap and its wait, paths, the
// documents folder, typed text, letterboxing and the hooks that keep tests from blocking.
#include "KDisplay.h"
#include "KSystem.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Replaces the clock and sleep hooks for one test: sleeping advances the fake clock, and
// every clock reading advances it by `tick` (so spinning ends).
class FakeTime {
public:
    // The hook lambdas capture this, so they stay valid only while the object lives; the
    // destructor puts the earlier hooks back.
    explicit FakeTime(std::uint32_t start, std::uint32_t tick = 0) : now_(start), tick_(tick)
    {
        // The reading is returned before the tick is added, so the first reading equals `start`.
        oldClock_ = KSystem::SetClockHook([this] {
            const std::uint32_t now = now_;
            now_ += tick_;
            return now;
        });
        // Each sleep is recorded and moves the fake clock forward by its length, so sleeping
        // reaches the deadline without real time passing.
        oldSleep_ = KSystem::SetSleepHook([this](std::uint32_t ms) {
            sleeps.push_back(ms);
            now_ += ms;
        });
    }
    ~FakeTime()
    {
        KSystem::SetClockHook(oldClock_);
        KSystem::SetSleepHook(oldSleep_);
    }
    std::uint32_t Now() const { return now_; }

    std::vector<std::uint32_t> sleeps;

private:
    std::uint32_t now_;
    std::uint32_t tick_;
    KClockHook oldClock_;
    KSleepHook oldSleep_;
};

TEST(KFramePacer, CapGivesPeriod)
{
    // The period is 1000 / fps truncated: 40 gives 25, 3 gives 333, 60 gives 16, 1000 gives 1 and
    // 2000 gives 0; zero and negative caps mean no cap and a period of 0.
    const std::pair<int, std::uint32_t> cases[] = {
        {40, 25}, {0, 0}, {-5, 0}, {3, 333}, {60, 16}, {1000, 1}, {2000, 0},
    };
    for (const auto& [fps, period] : cases) {
        KDisplay display;
        // A fresh display reports the start period before any cap is set.
        EXPECT_EQ(display.GetFramePeriod(), KFramePacer::kStartPeriod);
        display.SetFrameRateCap(fps);
        EXPECT_EQ(display.GetFramePeriod(), period) << fps << " fps";
    }
}

TEST(KFramePacer, RemainingWaitCountsFromTheLastFrame)
{
    struct Case {
        std::uint32_t last, now, expected;
    };
    // The wait is the period minus the elapsed time, floored at zero; at 40 fps a mark at 1000
    // read at 1010 leaves 25 - 10 = 15. Across the wrap, 0x4 - 0xFFFFFFF0 in 32-bit unsigned
    // arithmetic is 20, leaving 5.
    const Case cases[] = {
        {1000, 1000, 25},
        {1000, 1010, 15},
        {1000, 1024, 1},
        {1000, 1025, 0},
        {1000, 1300, 0},               // a slow frame is not delayed
        {1000, 990, 0},                // the clock went backwards
        {0xFFFFFFF0u, 0x00000004u, 5}, // 20 ms across the 32-bit wrap
        {0xFFFFFFF0u, 0x00000009u, 0},
    };
    for (const Case& c : cases) {
        KFramePacer pacer;
        pacer.SetFrameRateCap(40);
        pacer.MarkFrame(c.last);
        EXPECT_EQ(pacer.RemainingWait(c.now), c.expected) << c.last << " -> " << c.now;
    }
    // With no cap there is never anything to wait for.
    KFramePacer uncapped;
    uncapped.SetFrameRateCap(0);
    EXPECT_EQ(uncapped.RemainingWait(0), 0u);
}

TEST(KFramePacer, SleepsUntilAMillisecondBeforeTheDeadlineThenSpins)
{
    // The clock starts 5 ms after the mark and gains 1 ms on each reading, so the final spin can
    // end.
    FakeTime time(1005, 1);
    KFramePacer pacer;
    pacer.SetFrameRateCap(40);
    pacer.MarkFrame(1000);
    pacer.WaitForFrame();
    ASSERT_FALSE(time.sleeps.empty());
    // 5 ms of the 25 ms period have passed; the pacer sleeps 19 ms and spins through the last
    // millisecond.
    EXPECT_EQ(time.sleeps.front(), 19u) << "25 - 5 elapsed - 1 spun";
    // The new mark lands at or just past the 1025 deadline, allowing for the ticks used by
    // spinning and reading.
    EXPECT_GE(pacer.GetLastFrame(), 1025u);
    EXPECT_LE(pacer.GetLastFrame(), 1027u);
}

TEST(KFramePacer, LateFrameDoesNotSleep)
{
    // Tick 0 holds the clock at 2000, a full second past the mark, while the pacer keeps its start
    // period.
    FakeTime time(2000, 0);
    KFramePacer pacer;
    pacer.MarkFrame(1000);
    pacer.WaitForFrame();
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_EQ(pacer.GetLastFrame(), 2000u) << "the next period counts from this frame's end";
}

TEST(KSystemWait, WaitsOnTheClockAndStopsWhenItGoesBackwards)
{
    {
        FakeTime time(500);
        // With tick 0 only sleeps move the clock, so ending at exactly 550 shows the wait sleeps
        // out the whole 50 ms.
        KSystem::Wait(50, true);
        EXPECT_EQ(time.Now(), 550u);
    }
    {
        FakeTime time(500);
        // A zero wait returns without sleeping at all.
        KSystem::Wait(0, true);
        EXPECT_TRUE(time.sleeps.empty());
    }
    std::uint32_t reading = 1000;
    // FakeTime's clock only moves forward, so hooks are set by hand: every reading drops 10 ms,
    // and sleeping does nothing.
    const KClockHook old = KSystem::SetClockHook([&reading] { return reading -= 10; });
    const KSleepHook oldSleep = KSystem::SetSleepHook([](std::uint32_t) {});
    KSystem::Wait(100, false);
    KSystem::SetClockHook(old);
    KSystem::SetSleepHook(oldSleep);
    // Readings run 990, 980, 970, so a value of 970 or more means no more than three readings were
    // taken.
    EXPECT_GE(reading, 970u) << "a clock going backwards ends the wait at once";
}

class DataRootFixture : public testing::Test {
protected:
    // Every test of this fixture runs with the data root set to /opt/qb.
    const testfiles::ScopedEnv dataRoot_{"QUELLBAY_DATA_DIR", "/opt/qb"};
};

TEST_F(DataRootFixture, AppRelativePathJoinsTheDataRoot)
{
    // Backslashes become slashes, a leading separator is dropped, a leading ':' means the root
    // itself, and drive-letter paths stay as given apart from their separators.
    const std::pair<const char*, const char*> cases[] = {
        {"data\\x.ogg", "/opt/qb/data/x.ogg"},
        {"\\data\\x.ogg", "/opt/qb/data/x.ogg"},
        {"/data/x.ogg", "/opt/qb/data/x.ogg"},
        {":x.ogg", "/opt/qb/x.ogg"},
        {"C:/a/b", "C:/a/b"},
        {"C:\\a\\b", "C:/a/b"},
        {"resources/maps/a.lvl", "/opt/qb/resources/maps/a.lvl"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(KSystem::AppRelativePath(path), expected) << path;
    }
}

TEST(KSystemFolders, DocumentsFolderFollowsXdgDataHome)
{
    // The test environment sets XDG_DATA_HOME to an absolute path, which DocumentsFolder returns
    // unchanged.
    const std::string dataHome = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(KSystem::DocumentsFolder(), dataHome);

    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    const std::string fakeHome = dataHome + "/home";
    setenv("HOME", fakeHome.c_str(), 1);
    // An unset, empty or relative XDG_DATA_HOME all fall back to $HOME/.local/share, and that
    // folder must also be created.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        if (value == nullptr) {
            unsetenv("XDG_DATA_HOME");
        } else {
            setenv("XDG_DATA_HOME", value, 1);
        }
        EXPECT_EQ(KSystem::DocumentsFolder(), fakeHome + "/.local/share");
        EXPECT_TRUE(std::filesystem::is_directory(fakeHome + "/.local/share"));
    }
    // HOME and XDG_DATA_HOME are put back for later tests; an unset HOME comes back as an empty
    // value.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
}

TEST(KSystemMessages, NonInteractiveBoxesTakeTheDefaultButton)
{
    // Tests run non-interactively, so boxes return a button without showing anything.
    ASSERT_TRUE(KSystem::IsNonInteractive());
    // The default index is returned as it stands: 1 is the second button.
    EXPECT_EQ(KSystem::ShowMessageBox({"Caption", "Text", {"&Play Anyway", "&More"}, 1}), 1);
    EXPECT_EQ(KSystem::ShowMessageBox({"Caption", "Text", {"OK"}, 7}), 0)
        << "a default past the buttons falls back to the first";
    // ShowMessage must also return without blocking.
    KSystem::ShowMessage("caption", "message");

    std::vector<std::string> seen;
    // With a hook installed every box request reaches it; the recorded caption|text shows
    // ShowMessage's first argument becomes the caption.
    const KMessageBoxHook old = KSystem::SetMessageBoxHook([&seen](const KMessageBoxRequest& r) {
        seen.push_back(r.caption + "|" + r.text);
        return 0;
    });
    KSystem::ShowMessage("Could not create openGL Context", "OpenGl error");
    KSystem::SetMessageBoxHook(old);
    EXPECT_EQ(seen, std::vector<std::string>{"Could not create openGL Context|OpenGl error"});
}

TEST(KSystemMessages, OpenDocumentGoesThroughItsHook)
{
    std::string opened;
    const KOpenDocumentHook old =
        KSystem::SetOpenDocumentHook([&opened](const std::string& t, bool) {
            opened = t;
            return true;
        });
    // OpenDocument passes the target to the hook and returns the hook's result.
    EXPECT_TRUE(KSystem::OpenDocument("https://example.invalid/help", true));
    KSystem::SetOpenDocumentHook(old);
    EXPECT_EQ(opened, "https://example.invalid/help");
    EXPECT_TRUE(KSystem::OpenDocument("/nonexistent/manual.html", false))
        << "non-interactive runs only report it";
}

TEST(KDisplayText, TypedTextBecomesLatin1)
{
    // Two-byte sequences up to U+00FF become one Latin-1 byte; higher code points, overlong forms,
    // stray continuation bytes and cut-short sequences are dropped.
    const std::pair<const char*, std::string> cases[] = {
        {"abc", "abc"},
        {"\xC3\xA9", "\xE9"},         // é
        {"\xE2\x82\xAC", ""},         // € is not Latin-1
        {"a\xF0\x9F\x98\x80z", "az"}, // emoji dropped
        {"\xC0\x81", ""},             // overlong ASCII
        {"\x80x", "x"},               // stray continuation byte
        {"\xC3", ""},                 // cut short
        {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},
    };
    for (const auto& [utf8, latin1] : cases) {
        EXPECT_EQ(KDisplay::TypedCharacters(utf8), latin1) << utf8;
    }
    // A null pointer gives an empty string.
    EXPECT_EQ(KDisplay::TypedCharacters(nullptr), "");
}

TEST(KDisplayScaling, LetterboxKeepsTheAspectAndCentres)
{
    struct Case {
        int dw, dh;
        KViewport expected;
    };
    // The scale is the smaller of dw / 640 and dh / 480 and the picture is centred: 1280x1024
    // scales by 2 to 1280x960 with (1024 - 960) / 2 = 32 above it; 1920x1080 scales by 2.25 to
    // 1440x1080 with (1920 - 1440) / 2 = 240 on the left.
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 1024, {0, 32, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}},
        {320, 240, {0, 0, 320, 240}},
    };
    for (const Case& c : cases) {
        const KViewport v = LetterboxViewport(c.dw, c.dh, 640, 480);
        EXPECT_EQ(v.x, c.expected.x) << c.dw << "x" << c.dh;
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
    }
}

TEST(KDisplayWithoutWindow, PresentAndSwitchDoNothingHarmful)
{
    // No window exists here; the ticking fake clock keeps any wait inside PresentFrame from
    // spinning forever.
    FakeTime time(100, 1);
    KDisplay display;
    display.SetFrameRateCap(0);
    // Without a window the switch is refused and the display stays windowed.
    display.SwitchFullScreen(true);
    EXPECT_FALSE(display.IsFullScreen());
    display.PresentFrame(true, false);
    EXPECT_FALSE(display.QuitRequested());
    display.RequestQuit();
    EXPECT_TRUE(display.QuitRequested());
}

} // namespace
