// The menu manager: screen changes with their cross-fade, failures that keep the old screen,
// retiring a menu replaced from inside its own handler, and the frame-rate window.
#include "menu_fixture.h"

#include "KSystem.h"

namespace {

// Before each test this writes first.mnu (buttons a and b, cursor shown) and second.mnu (button
// c), and points the fake services at the manager.
class ManagerTest : public MenuTest {
protected:
    ManagerTest()
    {
        WriteResource("first.mnu", MenuText(Button("a", 0, 0) + Button("b", 0, 40),
                                            "<cursor show=\"true\" />\n"));
        WriteResource("second.mnu", MenuText(Button("c", 0, 0)));
        manager_ = std::make_unique<MenuManager>();
        services_.manager = manager_.get();
    }
    ~ManagerTest() override
    {
        // The clock hook is cleared so a lambda capturing a test's local clock is never called
        // after that local is gone.
        KSystem::SetClockHook({});
        services_.manager = nullptr;
    }

    std::unique_ptr<MenuManager> manager_;
};

TEST_F(ManagerTest, FirstMenuIsShownWithoutFadeAndPlaysTheIntro)
{
    std::vector<float> alphas;
    manager_->SetFadeObserver([&](float alpha) { alphas.push_back(alpha); });
    ASSERT_TRUE(manager_->Init("first.mnu"));
    // Init plays intro.ogg once and shows the first menu with no fade frames and no alpha
    // callbacks.
    EXPECT_EQ(services_.songs, std::vector<std::string>{"intro.ogg"});
    EXPECT_TRUE(alphas.empty());
    EXPECT_EQ(manager_->GetPresentedFrames(), 0);
    EXPECT_NE(LogText().find("Deleted previous menu"), std::string::npos);
}

TEST_F(ManagerTest, FadePresentsElevenFramesWithTheSingleSumAlphas)
{
    ASSERT_TRUE(manager_->ShowMenu("first.mnu"));
    std::vector<float> alphas;
    manager_->SetFadeObserver([&](float alpha) { alphas.push_back(alpha); });
    ASSERT_TRUE(manager_->ShowMenu("second.mnu"));
    EXPECT_EQ(manager_->GetPresentedFrames(), 11);
    ASSERT_EQ(alphas.size(), 11u);
    // The fade alphas are running float sums of 0.1f from 0: ten of them, then a final frame at
    // exactly 1.0. The eleventh sum goes above 1.0 in single precision, which ends the loop,
    // matching the ten-entry FadeAlphas table.
    float expected = 0.0f;
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(alphas[i], expected) << i; // exact single-precision sums
        expected += 0.1f;
    }
    EXPECT_GT(expected, 1.0f) << "the eleventh sum ends the loop";
    EXPECT_EQ(alphas[10], 1.0f);
    EXPECT_EQ(MenuManager::FadeAlphas().size(), 10u);
}

TEST_F(ManagerTest, NewMenuTakesTheCursorAndTheBackTarget)
{
    ASSERT_TRUE(manager_->ShowMenu("first.mnu"));
    // From (320, 240), the motion (-20, 15) leaves the cursor at (300, 255). The next menu starts
    // there and takes the replaced file as its back target.
    MoveMouse(-20, 15);
    manager_->GetCurrentMenu()->Update();
    ASSERT_TRUE(manager_->ShowMenu("second.mnu"));
    EXPECT_EQ(manager_->GetCurrentMenu()->GetCursorPosition(), (XPoint{300, 255}));
    EXPECT_EQ(manager_->GetCurrentMenu()->GetBackTarget(), "first.mnu");
    EXPECT_EQ(manager_->GetCurrentMenu()->GetFileName(), "second.mnu");
}

TEST_F(ManagerTest, FailedShowMenuKeepsTheOldScreen)
{
    ASSERT_TRUE(manager_->ShowMenu("first.mnu"));
    Menu* first = manager_->GetCurrentMenu();
    first->SetFocus("b");
    // Both a missing file and a menu naming an unregistered handler must fail. The old menu stays
    // current with its focus, nothing is presented or retired, and the log names the file.
    for (const char* file : {"missing.mnu", "broken.mnu"}) {
        WriteResource("broken.mnu", MenuText("", "", "nosuchhandler"));
        EXPECT_FALSE(manager_->ShowMenu(file)) << file;
        EXPECT_EQ(manager_->GetCurrentMenu(), first);
        EXPECT_EQ(first->GetFocusedName(), "b");
        EXPECT_NE(LogText().find(std::string("Failed to initialize the menu ") + file),
                  std::string::npos);
    }
    EXPECT_EQ(manager_->GetPresentedFrames(), 0);
    EXPECT_TRUE(services_.retired.empty());
}

TEST_F(ManagerTest, XmlErrorFromTheNewHandlerLeavesThePreviousScreen)
{
    ASSERT_TRUE(manager_->ShowMenu("first.mnu"));
    Menu* first = manager_->GetCurrentMenu();
    // The flag is set after first.mnu has loaded, so only the second menu's Init throws.
    TestHandler().throwOnInit = true;
    EXPECT_FALSE(manager_->ShowMenu("second.mnu"));
    EXPECT_EQ(manager_->GetCurrentMenu(), first);
}

TEST_F(ManagerTest, MenuReplacedByItsOwnHandlerIsRetiredNotDeleted)
{
    ASSERT_TRUE(manager_->ShowMenu("first.mnu"));
    Menu* first = manager_->GetCurrentMenu();
    // The handler replaces its own menu during Update. A successful ShowMenu sets updateResult to
    // false, so Frame receives the false verdict.
    TestHandler().onUpdate = [&](Menu* menu) {
        if (menu->GetFileName() == "first.mnu") {
            TestHandler().updateResult = !manager_->ShowMenu("second.mnu");
            // Still alive here: the handler's menu may be touched until it returns.
            EXPECT_EQ(menu->GetFocusedName(), "a");
        }
    };
    const int before = manager_->GetPresentedFrames();
    manager_->Frame();
    EXPECT_EQ(manager_->GetPresentedFrames() - before, 11) << "the fade only; no extra frame";
    ASSERT_EQ(services_.retired.size(), 1u);
    // The replaced menu is handed to the services' retired list, since its handler was still
    // running when the swap happened.
    EXPECT_EQ(services_.retired[0].get(), first);
    EXPECT_EQ(manager_->GetCurrentMenu()->GetFileName(), "second.mnu");
}

TEST_F(ManagerTest, FrameRateWindowDoesNotWrapAtStart)
{
    std::uint32_t now = 5; // a clock that started less than a second ago
    KSystem::SetClockHook([&] { return now; });
    ASSERT_TRUE(manager_->Init("first.mnu"));
    // Three frames at time 5, then one each at 1005 and 1006, make the five frames counted when
    // the window closes.
    for (int i = 0; i < 3; ++i) {
        manager_->Frame();
    }
    EXPECT_EQ(manager_->GetFramesPerSecond(), 0) << "no window has closed yet";
    now = 1005;
    manager_->Frame();
    EXPECT_EQ(manager_->GetFramesPerSecond(), 0) << "exactly 1000 ms does not close it";
    now = 1006;
    manager_->Frame();
    EXPECT_EQ(manager_->GetFramesPerSecond(), 5) << "the closing turn is counted";
}

// A notice stays up for its time on the program clock and then goes, also when the clock
// wraps while it is up.
TEST_F(ManagerTest, NoticeGoesAtTheEndOfItsTime)
{
    std::uint32_t now = 0;
    KSystem::SetClockHook([&] { return now; });
    // The second start lies 100 below the 32-bit maximum, so start + kNoticeTime is unsigned
    // arithmetic that can wrap past zero while the notice is up.
    for (const std::uint32_t start : {1000u, 0xFFFFFFFFu - 100u}) {
        SCOPED_TRACE(start);
        now = start;
        manager_->ShowNotice("The help page could not be opened");
        EXPECT_EQ(manager_->GetNotice(), "The help page could not be opened");
        now = start + MenuManager::kNoticeTime - 1;
        EXPECT_EQ(manager_->GetNotice(), "The help page could not be opened") << "just before";
        now = start + MenuManager::kNoticeTime;
        EXPECT_EQ(manager_->GetNotice(), "") << "at its time";
    }
}

} // namespace
