/*
 * Tests the text shown in the preference value boxes and the geometry of the preferences page.
 * `MenuBar::RunCommand` updates the checked chooser entries and the `PreferenceBlock` through a
 * `ChooserServices`. `QuietServices` provides one whose hooks do nothing except track a fullscreen
 * flag. `ResolutionValueText` and `BallSpeedValueText` then read the menu's checks, and
 * `SoundValueText` reads the block. `PreferencesLayout::ForClientCentre` places the boxes and
 * pictures relative to an origin derived from the client centre.
 */
#include "MenuBar.h"
#include "PreferenceBlock.h"
#include "PreferenceValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Services that only keep what the value texts depend on.
class QuietServices : public ChooserServices {
public:
    // The fullscreen state is kept because resolution commands can toggle or initialize
    // fullscreen, and later commands see what earlier ones left.
    bool IsFullscreen() const override { return fullscreen; }
    void ToggleFullscreen() override { fullscreen = !fullscreen; }
    void ReleaseDeviceObjects() override {}
    void SelectFullscreenMode(int, int) override {}
    void SavePrefs() override {}
    void Initialize3DEnvironment() override { fullscreen = true; }
    void SetSoundEnabled(bool) override {}
    void RebuildBallMesh(int) override {}
    void SetShotFrameInterval(double) override {}
    void RenderAndPresent() override {}

    bool fullscreen = false;
};

TEST(PreferenceValues, ResolutionBoxShowsTheEntryTheCommandChecked)
{
    struct Case {
        int entry;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {MenuBar::Mode1024x768x32, "1024 x 768 x 32"}, {MenuBar::Mode800x600x16, "800 x 600 x 16"},
        {MenuBar::Mode640x480x16, "640 x 480 x 16"},   {MenuBar::Mode800x600x32, "800 x 600 x 32"},
        {MenuBar::Mode1024x768x16, "1024 x 768 x 16"}, {MenuBar::WindowMode, "Window Mode"},
    };
    MenuBar menu;
    PreferenceBlock prefs;
    QuietServices app;
    // A new menu starts with the window-mode entry checked.
    EXPECT_EQ(ResolutionValueText(menu), "Window Mode");
    for (const Case& c : cases) {
        menu.RunCommand(c.entry, prefs, app);
        EXPECT_EQ(ResolutionValueText(menu), c.shown) << c.entry;
    }
    // Clearing the group's check with -1 leaves no entry to name, so the box shows an empty
    // string.
    menu.Check(ChooserGroup::Resolution, -1);
    EXPECT_EQ(ResolutionValueText(menu), "");
}

TEST(PreferenceValues, BallSpeedAndSoundFollowTheirCommandsAtOnce)
{
    MenuBar menu;
    PreferenceBlock prefs;
    QuietServices app;
    EXPECT_EQ(BallSpeedValueText(menu), "Normal");
    menu.RunCommand(MenuBar::FastSpeed, prefs, app);
    EXPECT_EQ(BallSpeedValueText(menu), "Fast");
    menu.RunCommand(MenuBar::NormalSpeed, prefs, app);
    EXPECT_EQ(BallSpeedValueText(menu), "Normal");

    // A stored speed of 2 checks neither: the box stays empty.
    prefs.SetBallSpeed(2);
    // `ApplyPreferences` copies the stored speed to the menu; 2 matches neither the normal nor the
    // fast entry.
    menu.ApplyPreferences(prefs, app);
    EXPECT_EQ(BallSpeedValueText(menu), "");

    // A new block's sound byte is zero, shown as OFF; each sound command flips it.
    EXPECT_EQ(SoundValueText(prefs), "OFF");
    menu.RunCommand(MenuBar::SoundChooser, prefs, app);
    EXPECT_EQ(SoundValueText(prefs), "ON");
    menu.RunCommand(MenuBar::SoundChooser, prefs, app);
    EXPECT_EQ(SoundValueText(prefs), "OFF");
}

TEST(PreferenceValues, PicturesAndBoxesLieAroundTheClientCentre)
{
    // With centre (400, 300), the centre of an 800 x 600 client, the origin is (80, 50). The table
    // picture below matches the one the preferences page places at that client size.
    const PreferencesLayout layout = PreferencesLayout::ForClientCentre(400, 300);
    EXPECT_EQ(layout.originX, 80);
    EXPECT_EQ(layout.originY, 50);
    struct Case {
        PageRect rect;
        PageRect expected;
    };
    // Three pictures, each 100 x 80, sit side by side with 10-pixel gaps from x 340. The cue
    // picture spans all three (340..660), and the value boxes start at x 430 and are 120 x 20.
    const std::vector<Case> cases = {
        {layout.ValueBox(PreferencesLayout::kResolutionRow), {430, 140, 550, 160}},
        {layout.ValueBox(PreferencesLayout::kSoundRow), {430, 230, 550, 250}},
        {layout.RoomPreview(), {340, 350, 440, 430}},
        {layout.TablePreview(), {450, 350, 550, 430}},
        {layout.BallSetPreview(), {560, 350, 660, 430}},
        {layout.CuePreview(), {340, 460, 660, 490}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.left, c.expected.left);
        EXPECT_EQ(c.rect.top, c.expected.top);
        EXPECT_EQ(c.rect.right, c.expected.right);
        EXPECT_EQ(c.rect.bottom, c.expected.bottom);
    }
    // Labels start at origin + 260 and choosers at origin + 500.
    EXPECT_EQ(layout.LabelX(), 340);
    EXPECT_EQ(layout.ChooserX(), 580);
}

} // namespace
