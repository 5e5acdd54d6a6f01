// The options screen on its bundled file: the key list from the bindings document, the
// rebinding state machine (Enter ignored, Escape keeps the key, the lowest key taken), the
// pause after a keyboard accept only, what Back writes and in which order, and a bindings
// document that lacks an action.
#include "screen_fixture.h"

#include "KSystem.h"
#include "MenuCheckBox.h"
#include "MenuListBox.h"
#include "MenuProgressBar.h"
#include "OptionsMenuHandler.h"
#include "XControlProfile.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Options target that records instead of acting. toggles counts full-screen switches and calls
// logs music stops and songs in order. Only the name "keyboard" resolves to a device.
class FakeTarget : public OptionsTarget {
public:
    bool GetDrawShadows() const override { return shadows; }
    void SetDrawShadows(bool on) override { shadows = on; }
    bool IsFullScreen() const override { return fullScreen; }
    void ToggleFullScreen() override
    {
        fullScreen = !fullScreen;
        ++toggles;
    }
    bool GetSoundEffects() const override { return soundFx; }
    void SetSoundEffects(bool on) override { soundFx = on; }
    bool GetMusic() const override { return music; }
    void SetMusic(bool on) override { music = on; }
    bool HasGame() const override { return false; }
    bool StartMusic() override { return true; }
    void StopMusic() override { calls.push_back("stop"); }
    bool PlaySong(const std::string& file, bool) override
    {
        calls.push_back("play " + file);
        return true;
    }
    int GetMusicVolume() const override { return musicVolume; }
    void SetMusicVolume(int volume) override { musicVolume = volume; }
    int GetSoundVolume() const override { return soundVolume; }
    void SetSoundVolume(int volume) override { soundVolume = volume; }
    XControlProfile* GetGameControls() override { return profile; }
    XInputDevice* DeviceByName(const std::string& name) override
    {
        return name == "keyboard" ? keyboard : nullptr;
    }
    MenuManager* GetMenuManager() override { return nullptr; }

    // Start values: music volume 128 and sound volume 255. The tests check the screen's steps from
    // these.
    bool shadows = true, fullScreen = false, soundFx = true, music = true;
    int musicVolume = 128, soundVolume = 255, toggles = 0;
    std::vector<std::string> calls;
    XControlProfile* profile = nullptr;
    XInputDevice* keyboard = nullptr;
};

// Members are built in declaration order, so profile_ uses the base fixture's input_, which
// already exists.
class OptionsScreen : public ScreenTest {
protected:
    OptionsScreen()
        : profile_(input_.get(), "default", "resources/controls.xml"),
          handler_(HandlerNamed<OptionsMenuHandler>(OptionsMenuHandler::kName))
    {
        target_.profile = &profile_;
        target_.keyboard = Device(kInputTypeKeyboard);
        handler_.SetTarget(&target_);
        // The hook records each requested sleep in milliseconds instead of pausing. The previous
        // hook is kept and put back in the destructor.
        previousSleep_ = KSystem::SetSleepHook([this](std::uint32_t ms) { slept_.push_back(ms); });
    }
    ~OptionsScreen() override
    {
        // target_ is a member that dies with the fixture, so the handler must let go of it first.
        handler_.SetTarget(nullptr);
        KSystem::SetSleepHook(previousSleep_);
    }

    MenuListBox& Keys() { return *dynamic_cast<MenuListBox*>(menu_->GetControl("lb_controls")); }
    // The trigger of an action of the first keyboard in the player's copy of the controls.
    std::string StoredKey(const std::string& action)
    {
        XControlProfile reader(nullptr, "default", "resources/controls.xml");
        EXPECT_TRUE(reader.LoadDocument());
        std::string key, label;
        reader.GetBinding("k", "0", action, key, label);
        return key;
    }
    // Focus the key list on a row and accept it with Enter.
    void StartWaiting(int row)
    {
        // A frame with every key up first, so Enter is a fresh press for the accept action.
        Hold({});
        Frame(*menu_);
        menu_->SetFocus("lb_controls");
        Keys().SetSelection(row);
        Press(*menu_, {kKeyEnter});
    }

    XControlProfile profile_;
    OptionsMenuHandler& handler_;
    FakeTarget target_;
    std::vector<std::uint32_t> slept_;
    KSleepHook previousSleep_;
    std::unique_ptr<Menu> menu_;
};

// A music volume of 300 appears as 255 on the bar. The list starts with row 0 selected.
TEST_F(OptionsScreen, ShowsTheSevenActionsAndTheFlags)
{
    target_.fullScreen = true;
    target_.musicVolume = 300; // held to the bar's range
    menu_ = Load("options.mnu");
    ASSERT_NE(menu_, nullptr) << LogText();
    ASSERT_EQ(Keys().GetRowCount(), 7);
    const char* labels[] = {"Move up", "Move down", "Move right",    "Move left",
                            "Fire",    "Strafe",    "Special weapon"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Keys().GetFirstText(i), labels[i]) << i;
    }
    EXPECT_EQ(Keys().GetSecondText(0), "Up");
    EXPECT_EQ(Keys().GetSelection(), 0);
    EXPECT_TRUE(dynamic_cast<MenuCheckBox*>(menu_->GetControl("chk_fullscreen"))->IsChecked());
    EXPECT_EQ(dynamic_cast<MenuProgressBar*>(menu_->GetControl("pb_music"))->value, 255);
}

// Each row re-binds Fire (row 4, action "fp", bound to Left Ctrl in the bundled file). The frames
// are held while the screen waits, and the row then checks the waiting state, the label shown,
// and, once the wait has ended, what Back stores.
TEST_F(OptionsScreen, RebindingTakesTheFirstKeyButEnter)
{
    const struct {
        const char* what;
        std::vector<std::vector<int>> frames; // keys held in each frame while waiting
        bool waiting;                         // after the frames
        std::string shown;
        std::string stored; // of "fp" after Back
    } cases[] = {
        {"Enter is ignored", {{kKeyEnter}, {kKeyEnter}}, true, "___", "Left Ctrl"},
        {"nothing held", {{}}, true, "___", "Left Ctrl"},
        {"Escape keeps the key", {{kKeyEscape}}, false, "Left Ctrl", "Left Ctrl"},
        {"a key", {{kKeyEnter}, {0x1E}}, false, "A", "A"},
        {"the lowest of two", {{0x30, 0x1F}}, false, "S", "S"},
        {"a key of another action", {{0x39}}, false, "Space", "Space"},
    };
    for (const auto& c : cases) {
        // The user copy is removed so that every row starts from the bundled bindings.
        fs::remove(profile_.UserPath());
        menu_ = Load("options.mnu");
        ASSERT_NE(menu_, nullptr);
        StartWaiting(4); // "fp", Fire
        ASSERT_TRUE(handler_.IsWaitingForKey()) << c.what;
        EXPECT_EQ(Keys().GetSecondText(4), "___");
        for (const auto& keys : c.frames) {
            Hold(keys);
            Frame(*menu_);
        }
        // All keys are released before the next frame, so the Enter for Back below is not read as
        // a held key.
        Hold({});
        EXPECT_EQ(handler_.IsWaitingForKey(), c.waiting) << c.what;
        EXPECT_EQ(Keys().GetSecondText(4), c.shown) << c.what;
        EXPECT_EQ(Keys().GetFirstText(4), "Fire") << c.what;
        if (!c.waiting) {
            Frame(*menu_); // every key up
            menu_->SetFocus("btn_back");
            Press(*menu_, {kKeyEnter});
            EXPECT_EQ(StoredKey("fp"), c.stored) << c.what;
            EXPECT_EQ(StoredKey("strafe"), "Space") << c.what << ": the other actions stay";
        }
    }
}

// While the screen waits, Enter presses and holds neither end the wait nor move the selection.
// Down ends it as the new key for row 1, and the selection stays on row 1.
TEST_F(OptionsScreen, WhileWaitingNothingElseReacts)
{
    menu_ = Load("options.mnu");
    ASSERT_NE(menu_, nullptr);
    StartWaiting(1);
    Press(*menu_, {kKeyEnter});
    Hold({kKeyEnter});
    Frame(*menu_);
    EXPECT_TRUE(handler_.IsWaitingForKey());
    EXPECT_EQ(Keys().GetSelection(), 1);
    // Down ends the wait as the new key of "down" without moving the selection.
    Press(*menu_, {kKeyDown});
    EXPECT_FALSE(handler_.IsWaitingForKey());
    EXPECT_EQ(Keys().GetSelection(), 1);
    EXPECT_EQ(Keys().GetSecondText(1), "Down");
}

// Accepting by Enter sleeps once for 100 ms. Starting the wait with a click does not sleep.
TEST_F(OptionsScreen, PauseOnlyAfterAKeyboardAccept)
{
    menu_ = Load("options.mnu");
    ASSERT_NE(menu_, nullptr);
    StartWaiting(0);
    EXPECT_EQ(slept_, std::vector<std::uint32_t>{100});
    Press(*menu_, {kKeyEscape});
    ASSERT_FALSE(handler_.IsWaitingForKey());

    slept_.clear();
    MenuListBox& keys = Keys();
    const XRect area = keys.GetItemArea();
    menu_->SetFocus("lb_controls");
    // The y lands inside the third row. For example, with area.y 100 and a line height of 16, y is
    // 134, within row 2's band of 132–147.
    Click(*menu_, XPoint{area.x + 5, area.y + keys.GetLineHeight() * 2 + 2});
    EXPECT_TRUE(handler_.IsWaitingForKey());
    EXPECT_EQ(keys.GetSelection(), 2);
    EXPECT_TRUE(slept_.empty());
    Press(*menu_, {kKeyEscape});

    // A click on a scroll arrow scrolls at most and starts no wait.
    const XRect down = keys.GetDownRect();
    Click(*menu_, XPoint{down.x + 2, down.y + 2});
    EXPECT_FALSE(handler_.IsWaitingForKey());
}

// Shadows change only on Back, while full screen toggles at once. Two presses on music stop it and
// then play intro.ogg. Sound right at 255 stays at 255, and music left goes from 128 to 118.
TEST_F(OptionsScreen, BackWritesTheSettingsInTheirOrder)
{
    menu_ = Load("options.mnu");
    ASSERT_NE(menu_, nullptr);
    menu_->SetFocus("chk_shadows");
    Press(*menu_, {kKeyEnter});
    EXPECT_TRUE(target_.shadows) << "shadows change only on Back";
    menu_->SetFocus("chk_fullscreen");
    Press(*menu_, {kKeyEnter});
    EXPECT_EQ(target_.toggles, 1) << "full screen switches at once";
    menu_->SetFocus("chk_music");
    Press(*menu_, {kKeyEnter});
    Press(*menu_, {kKeyEnter});
    EXPECT_EQ(target_.calls, (std::vector<std::string>{"stop", "play intro.ogg"}));
    menu_->SetFocus("btn_sound_right");
    Press(*menu_, {kKeyEnter});
    EXPECT_EQ(target_.soundVolume, 255) << "held at the maximum";
    menu_->SetFocus("btn_music_left");
    Press(*menu_, {kKeyEnter});
    EXPECT_EQ(target_.musicVolume, 118);

    menu_->SetFocus("btn_back");
    Press(*menu_, {kKeyEnter});
    EXPECT_FALSE(target_.shadows);
    // The file has the video section first, then a blank line, then audio, with CRLF line ends.
    EXPECT_EQ(testfiles::Read(fs::path(UserFolder()) / "quellbay.cfg"),
              "[video]\r\ndrawshadows=0\r\nfullscreen=1\r\n\r\n[audio]\r\nmusic=1\r\nsoundfx=1\r\n"
              "musicvolume=118\r\nsoundvolume=255\r\n");
    EXPECT_TRUE(fs::exists(profile_.UserPath())) << "the bindings are written too";
}

TEST_F(OptionsScreen, ABindingsFileWithoutAnActionKeepsTheScreenShut)
{
    // The parent folder is created first so the write of the edited copy can succeed.
    fs::create_directories(profile_.UserPath().parent_path());
    std::string controls = testfiles::Read(fs::path(QUELLBAY_STAGE_DIR) / "resources/controls.xml");
    const std::string strafe = "<control action=\"strafe\" trigger=\"39\" text=\"Strafe\" />";
    // Checks that the exact element is present, so the replace below really removes strafe.
    // Loading then fails and the log names the missing action.
    ASSERT_NE(controls.find(strafe), std::string::npos);
    controls.replace(controls.find(strafe), strafe.size(), "");
    ASSERT_TRUE(testfiles::Write(profile_.UserPath(), controls));
    EXPECT_EQ(Load("options.mnu"), nullptr);
    EXPECT_NE(LogText().find("strafe"), std::string::npos);
}

TEST_F(OptionsScreen, AFailedBindingsSaveIsLogged)
{
    menu_ = Load("options.mnu");
    ASSERT_NE(menu_, nullptr);
    // A folder where the player's copy goes: it cannot be written.
    fs::create_directories(profile_.UserPath());
    menu_->SetFocus("btn_back");
    Press(*menu_, {kKeyEnter});
    EXPECT_NE(LogText().find("Failed to save the control bindings"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(profile_.UserPath()));
}

} // namespace
