// The menu notice on the bundled screens: every screen that draws the footer can show a notice,
// and its band must cross none of that screen's controls (as its handler places them), so the
// text never runs over a button's frame.
#include "screen_fixture.h"

#include "Menu.h"
#include "MenuManager.h"
#include "MenuObject.h"
#include "XFont.h"
#include "XXMLNode.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class NoticeBand : public ScreenTest {};

TEST_F(NoticeBand, CrossesNoControlOnAnyScreenThatShowsIt)
{
    // The load-game screen opens only with a save to list; a two-player save shows every one of
    // its controls.
    ASSERT_TRUE(testfiles::Write(fs::path(UserFolder()) / "Ann.sav",
                                 "<savegame><difficulty>2</difficulty><players>"
                                 "<player slot=\"0\"><name>Ann</name></player>"
                                 "<player slot=\"1\"><name>Bo</name></player>"
                                 "</players></savegame>"));
    const XRect band = MenuManager::NoticeBand();
    // The text is centred in the band: a cell of the footer font must fit in it.
    const XFont font(ResourcePath("fnt_tahoma_8pt"));
    ASSERT_GT(font.GetCellSize(), 0);
    EXPECT_LE(font.GetCellSize(), band.h);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(QUELLBAY_STAGE_DIR) / "resources")) {
        if (entry.path().extension() == ".mnu") {
            files.push_back(entry.path().filename().string());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> checked;
    for (const std::string& file : files) {
        XXMLNode document;
        ASSERT_TRUE(document.Load((fs::path(QUELLBAY_STAGE_DIR) / "resources" / file).string()));
        if (document.HasChild("donotdrawlast")) {
            continue; // draws no footer, so no notice
        }
        const std::unique_ptr<Menu> menu = Load(file);
        ASSERT_NE(menu, nullptr) << file << "\n" << LogText();
        checked.push_back(file);
        for (const std::string& name : menu->GetControlNames()) {
            const XRect& control = menu->GetControl(name)->GetPosition();
            EXPECT_FALSE(band.Intersects(control))
                << file << ": " << name << " at " << control.ToString(",") << " crosses the band "
                << band.ToString(",");
        }
    }
    const std::vector<std::string> expected = {"credits.mnu",  "highscores.mnu", "loadgame.mnu",
                                               "mainmenu.mnu", "newgame.mnu",    "options.mnu"};
    EXPECT_EQ(checked, expected);
}

} // namespace
