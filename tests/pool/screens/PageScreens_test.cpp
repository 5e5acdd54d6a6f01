/*
 * Checks how the high-score and preferences pages pass mouse messages on to the application, and
 * how the front end routes messages while the submission dialog is open. Each screen is `Init`ed
 * with a `PassRecordingServices`, which turns every hover, click and command pass into a "what
 * x,y" string in `app.calls`. The tests then feed `WndProc` messages whose point is packed by
 * `PointParam`, and compare the recorded order. The `ScreenManager` test must `Attach` and
 * `Render` first so the tabs have rectangles before any click is tested against them.
 */
#include "FakeScreenServices.h"
#include "HighScoreScreen.h"
#include "PreferencesScreen.h"
#include "ScreenManager.h"

#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

// Packs a client point into the lparam form `WndProc` and `HandleMessage` read, so the case tables
// can give plain coordinates.
std::intptr_t At(int x, int y)
{
    return PointParam(x, y);
}

// The application with an 800 x 600 client area, recording the chooser passes in order.
class PassRecordingServices : public FakeScreenServices {
public:
    // The 800 x 600 client fixes the layout, and every expected rectangle below follows from it
    // (centre 400, 300).
    PassRecordingServices() { client = {0, 0, 800, 600}; }
    void OnMenuHover(int x, int y) override { Record("hover", x, y); }
    void OnMenuClick(int x, int y) override { Record("click", x, y); }
    void OnMenuCommand(int x, int y) override { Record("command", x, y); }

private:
    // Records both order and coordinates: `Record("click", 30, 40)` appends "click 30,40".
    // Comparing whole vectors therefore also catches a pass sent twice or at the wrong point.
    void Record(const char* what, int x, int y)
    {
        calls.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

TEST(PageScreens, TopPlayersRunTheCommandBeforeTheClickPreferencesAfterIt)
{
    struct Case {
        std::uint32_t message;
        std::vector<std::string> highScores;
        std::vector<std::string> preferences;
    };
    // A move gives only a hover. A button press gives both passes, but in the opposite order on
    // each page. A key press gives none, yet `WndProc` still returns true.
    const std::vector<Case> cases = {
        {WM_MOUSEMOVE, {"hover 30,40"}, {"hover 30,40"}},
        {WM_LBUTTONDOWN, {"command 30,40", "click 30,40"}, {"click 30,40", "command 30,40"}},
        {WM_KEYDOWN, {}, {}},
    };
    for (const Case& c : cases) {
        PassRecordingServices app;
        HighScoreScreen highScores;
        PreferencesScreen preferences;
        highScores.Init(app);
        preferences.Init(app);
        EXPECT_TRUE(highScores.WndProc(c.message, 0, At(30, 40)));
        EXPECT_EQ(app.calls, c.highScores) << c.message;
        // Both screens share one app, so the list is emptied to leave only the preferences page's
        // own passes.
        app.calls.clear();
        EXPECT_TRUE(preferences.WndProc(c.message, 0, At(30, 40)));
        EXPECT_EQ(app.calls, c.preferences) << c.message;
    }
}

TEST(PageScreens, TopPlayersStartOnTheNineBallListAndPreviewsTakeNoClick)
{
    PassRecordingServices app;
    // Fifteen is checked first so the test can show that `Init` moves the check to the nine-ball
    // list, not merely leaves an unchecked group.
    app.menu.Check(ChooserGroup::HighScoreList, MenuBar::TarvoPoolFifteen);
    HighScoreScreen highScores;
    highScores.Init(app);
    EXPECT_TRUE(app.menu.IsChecked(MenuBar::TarvoPoolNine));
    EXPECT_FALSE(app.menu.IsChecked(MenuBar::TarvoPoolFifteen));
    // The high-score tab sits 65 pixels below the preferences tab (310 against 245), in the same
    // 150 x 40 size.
    EXPECT_EQ(highScores.relativeTabRect, (WidgetRect{70, 310, 220, 350}));

    // The pictures hover under the pointer; a click on one only reaches the choosers.
    PreferencesScreen preferences;
    preferences.Init(app);
    EXPECT_EQ(preferences.relativeTabRect, (WidgetRect{70, 245, 220, 285}));
    preferences.Render(); // places the pictures; no device, so nothing is drawn
    const WidgetRect table = preferences.tablePreview.rect;
    EXPECT_EQ(table, (WidgetRect{450, 350, 550, 430}));
    // The centre of the table picture: (450 + 550) / 2 = 500 and (350 + 430) / 2 = 390, which are
    // the coordinates expected in the recorded passes.
    const int x = (table.left + table.right) / 2;
    const int y = (table.top + table.bottom) / 2;
    preferences.WndProc(WM_MOUSEMOVE, 0, At(x, y));
    EXPECT_TRUE(preferences.tablePreview.hovered);
    EXPECT_FALSE(preferences.roomPreview.hovered);
    app.calls.clear();
    preferences.WndProc(WM_LBUTTONDOWN, 0, At(x, y));
    // The same click-then-command order as the preferences case in the first test, so a picture
    // under the pointer adds no pass of its own.
    EXPECT_EQ(app.calls, (std::vector<std::string>{"click 500,390", "command 500,390"}));
}

TEST(PageScreens, AnOpenSubmissionPageTakesEveryMessageUntilItCloses)
{
    FakeScreenServices app;
    app.client = {0, 0, 800, 600};
    ScreenManager frontEnd;
    frontEnd.Attach(app);
    frontEnd.Render(); // places the tabs; no device, so nothing is drawn
    // The preferences tab, at (70, 245, 220, 285) of the page whose origin is (40, 30).
    const std::intptr_t preferencesTab = PointParam(185, 295);

    // From here on the dialog takes the messages, so the typed character lands in its form.
    frontEnd.submitDialog.Show(app);
    frontEnd.HandleMessage(WM_CHAR, 'q', 0);
    EXPECT_EQ(frontEnd.submitDialog.Form().name, "q");
    frontEnd.HandleMessage(WM_MOUSEMOVE, 0, preferencesTab);
    frontEnd.HandleMessage(WM_LBUTTONDOWN, MK_LBUTTON, preferencesTab);
    // The page stays on quick play and the tab is not hovered, so neither the move nor the click
    // reached the page behind the dialog.
    EXPECT_EQ(frontEnd.Current(), &frontEnd.quickPlay);
    EXPECT_FALSE(frontEnd.preferences.tabHover);

    frontEnd.HandleMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(frontEnd.submitDialog.IsOpen());
    // Once Escape has closed the dialog, the same click now reaches the tab and switches to the
    // preferences page.
    frontEnd.HandleMessage(WM_LBUTTONDOWN, MK_LBUTTON, preferencesTab);
    EXPECT_EQ(frontEnd.Current(), &frontEnd.preferences);
}

} // namespace
