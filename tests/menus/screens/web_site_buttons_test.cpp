// The "Web site" button of every screen that has one: each hands the maker's address to the
// real opener and gives way (minimises) only when a viewer started, so an xdg-open without a
// browser never hides the game from any screen.
#include "screen_fixture.h"

#include "KDisplay.h"

#include "stand_in_opener.h"

#include <filesystem>

namespace {

class WebSiteButtons : public ScreenTest {
protected:
    int Minimised() const { return graphics_->GetDisplay().GetMinimizeRequests(); }
};

TEST_F(WebSiteButtons, EveryScreenMinimisesOnlyForAViewerThatStarted)
{
    // The load-game screen opens only with a save to list.
    ASSERT_TRUE(testfiles::Write(std::filesystem::path(UserFolder()) / "Ann.sav",
                                 "<savegame><difficulty>2</difficulty><players/></savegame>"));
    using Ends = testfiles::StandInOpener::Ends;
    for (const char* file : {"mainmenu.mnu", "newgame.mnu", "loadgame.mnu", "options.mnu",
                             "highscores.mnu", "credits.mnu"}) {
        const std::unique_ptr<Menu> menu = Load(file);
        ASSERT_NE(menu, nullptr) << file << "\n" << LogText();
        ASSERT_NE(menu->GetControl("btn_website"), nullptr) << file;
        for (const Ends ends : {Ends::Fails, Ends::Succeeds}) {
            const testfiles::StandInOpener opener(ends);
            const int before = Minimised();
            menu->SetFocus("btn_website");
            Press(*menu, {kKeyEnter});
            const std::string what = std::string(file) + ", xdg-open " + opener.Name(ends);
            EXPECT_EQ(opener.Asked().rfind("https://", 0), 0u) << what << ": " << opener.Asked();
            EXPECT_EQ(Minimised() - before, ends == Ends::Succeeds ? 1 : 0) << what;
        }
    }
}

} // namespace
