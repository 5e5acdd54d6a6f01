// The high-score screen (rows, switching tables with wrap, the table kept across visits, list
// selection under up and down) and the credits page positions.
#include "screen_fixture.h"

#include "HighScores.h"
#include "KGraphic.h"
#include "MenuListBox.h"
#include "MenuObject.h"
#include "MenuTextBox.h"
#include "ScoreScreens.h"
#include "XFont.h"

#include <filesystem>

namespace {

// Each test starts on one table: fifteen one-player rows scoring 1000 down to 860 in steps of ten,
// and a single two-player row at -5, with the one-player table shown.
class HighScoreScreen : public ScreenTest {
protected:
    HighScoreScreen() : handler_(HandlerNamed<HighScoresMenuHandler>(HighScoresMenuHandler::kName))
    {
        scores_.Clear();
        for (int i = 0; i < 15; ++i) {
            // Score is 1000 - i * 10, so row 14 holds 860, the value checked as the last row's
            // score.
            scores_.Record(ScoreTable::OnePlayer, static_cast<std::uint32_t>(i), 1000 - i * 10,
                           "One" + std::to_string(i), "");
        }
        scores_.Record(ScoreTable::TwoPlayer, 100, -5, "Player 1", "");
        handler_.SetScores(&scores_);
        handler_.SetShownTable(0);
    }
    // Detaching in the destructor means the handler keeps no pointer to scores_, which ends with
    // the fixture.
    ~HighScoreScreen() override { handler_.SetScores(nullptr); }

    MenuListBox& List(const char* name) const
    {
        // The named control must exist and be a list box; the result is used without a check.
        return *dynamic_cast<MenuListBox*>(menu_->GetControl(name));
    }
    std::string Title() const
    {
        return dynamic_cast<MenuTextBox*>(menu_->GetControl("txtbox_scores"))->GetText();
    }
    void Activate(const std::string& name)
    {
        // One frame with no key held comes before Enter, so Enter is down in the pressing frame
        // after a frame where it was up.
        Hold({});
        Frame(*menu_);
        menu_->SetFocus(name);
        Press(*menu_, {kKeyEnter});
    }

    HighScores scores_;
    HighScoresMenuHandler& handler_;
    std::unique_ptr<Menu> menu_;
};

TEST_F(HighScoreScreen, RowsArePlaceNameAndScore)
{
    menu_ = Load("highscores.mnu");
    ASSERT_NE(menu_, nullptr) << LogText();
    MenuListBox& one = List("lb_scores1p");
    ASSERT_EQ(one.GetRowCount(), 15);
    EXPECT_EQ(one.GetFirstText(0), "1. One0");
    EXPECT_EQ(one.GetSecondText(0), "1000");
    EXPECT_EQ(one.GetFirstText(14), "15. One14");
    EXPECT_EQ(one.GetSecondText(14), "860");
    MenuListBox& two = List("lb_scores2p");
    ASSERT_EQ(two.GetRowCount(), 1);
    EXPECT_EQ(two.GetFirstText(0), "1. Player 1");
    EXPECT_EQ(two.GetSecondText(0), "-5");
    EXPECT_EQ(one.GetSelection(), -1) << "no row selected at first";
}

TEST_F(HighScoreScreen, TablesWrapAndTheShownOneIsKept)
{
    menu_ = Load("highscores.mnu");
    ASSERT_NE(menu_, nullptr);
    // Right from table 0 shows 1 and right again wraps to 0; left wraps the same way in the other
    // direction, and each step leaves only the shown table's list visible.
    const struct {
        const char* button;
        int shown;
        const char* title;
    } steps[] = {{"btn_scores_right", 1, "2 Player Scores"},
                 {"btn_scores_right", 0, "1 Player Scores"},
                 {"btn_scores_left", 1, "2 Player Scores"},
                 {"btn_scores_left", 0, "1 Player Scores"},
                 {"btn_scores_left", 1, "2 Player Scores"}};
    for (const auto& s : steps) {
        Activate(s.button);
        EXPECT_EQ(handler_.GetShownTable(), s.shown) << s.button;
        EXPECT_EQ(Title(), s.title);
        EXPECT_EQ(List("lb_scores1p").IsVisible(), s.shown == 0);
        EXPECT_EQ(List("lb_scores2p").IsVisible(), s.shown == 1);
    }
    // A fresh load of the screen takes the shown table from the handler, which the last step left
    // at 1.
    menu_ = Load("highscores.mnu");
    ASSERT_NE(menu_, nullptr);
    EXPECT_EQ(Title(), "2 Player Scores") << "the next visit shows the table shown last";
    EXPECT_TRUE(List("lb_scores2p").IsVisible());
}

TEST_F(HighScoreScreen, UpAndDownMoveTheFocusUntilARowIsClicked)
{
    menu_ = Load("highscores.mnu");
    ASSERT_NE(menu_, nullptr);
    menu_->SetFocus("lb_scores1p");
    // With no row selected, Down leaves the list like any other control.
    Press(*menu_, {kKeyDown});
    EXPECT_NE(menu_->GetFocusedName(), "lb_scores1p");
    menu_->SetFocus("lb_scores1p");
    MenuListBox& one = List("lb_scores1p");
    ASSERT_LT(one.GetVisibleRows(), one.GetRowCount());
    const XRect area = one.GetItemArea();
    // The click lands 4 pixels in and on the top of the last visible row: item area top plus line
    // height times (visible rows - 1).
    Click(*menu_, XPoint{area.x + 4, area.y + one.GetLineHeight() * (one.GetVisibleRows() - 1)});
    EXPECT_EQ(one.GetSelection(), one.GetVisibleRows() - 1);
    // Once a row is selected, Down moves the selection instead of the focus, and going past the
    // last visible row scrolls the list by one.
    Press(*menu_, {kKeyDown});
    EXPECT_EQ(menu_->GetFocusedName(), "lb_scores1p");
    EXPECT_EQ(one.GetSelection(), one.GetVisibleRows());
    EXPECT_EQ(one.GetTopRow(), 1) << "scrolled at the last visible row";
}

TEST_F(HighScoreScreen, EnterOnTheListMovesOnAndTestsTheButtonsAtOnce)
{
    menu_ = Load("highscores.mnu");
    ASSERT_NE(menu_, nullptr);
    // Enter on the list hands the focus to the left arrow, which sees the same Enter and switches
    // from table 0, wrapping to 1.
    Activate("lb_scores1p");
    // The focus went to the next control, the left arrow, which the same frame pressed.
    EXPECT_EQ(menu_->GetFocusedName(), "btn_scores_left");
    EXPECT_EQ(handler_.GetShownTable(), 1);
}

TEST(CreditsPage, PositionsFollowTheTitleFontHeight)
{
    Menu menu;
    const auto page = CreditsMenuHandler::Page(16, menu);
    // With a cell of 16 the half cell is 8, so the row under the first heading sits at 70 + 8 + 5
    // = 83; the tall case below uses a half cell of 15.
    const int expected[] = {30,  70,  83,  113, 126, 156, 169, 199, 212,
                            242, 255, 285, 298, 328, 341, 356, 371};
    ASSERT_EQ(page.size(), std::size(expected));
    for (std::size_t i = 0; i < page.size(); ++i) {
        EXPECT_EQ(page[i].y, expected[i]) << i;
    }
    EXPECT_EQ(page[0].text, "Credits");
    EXPECT_TRUE(page[0].title);
    EXPECT_EQ(page[13].text, "Testing");
    EXPECT_FALSE(page[14].title);
    EXPECT_EQ(page[14].text, "") << "a missing custom key gives an empty line";
    // With a cell of 31 the half cell is 31 / 2 = 15 in integer division, giving 90 for the third
    // row.
    const auto tall = CreditsMenuHandler::Page(31, menu);
    EXPECT_EQ(tall[2].y, 70 + 15 + 5) << "half the cell, rounded toward zero";
}

class CreditsScreen : public ScreenTest {};

TEST_F(CreditsScreen, FontsAndTestersFromTheMenuFile)
{
    const auto menu = Load("credits.mnu");
    ASSERT_NE(menu, nullptr) << LogText();
    auto& handler = HandlerNamed<CreditsMenuHandler>(CreditsMenuHandler::kName);
    EXPECT_TRUE(handler.GetTitleFont().IsLoaded());
    EXPECT_TRUE(handler.GetNameFont().IsLoaded());
    const auto page = CreditsMenuHandler::Page(handler.GetTitleFont().GetCellSize(), *menu);
    EXPECT_EQ(page[14].text, menu->GetCustom("testing1"));
    EXPECT_FALSE(page[16].text.empty());
    menu->Draw(); // the page draws before the controls without a window
}

// The rows of the panel's top and bottom edges in the back picture: rows where a long run of
// pixels carries the edge's pale blue (stars are white and small).
std::pair<int, int> PanelEdges(const KPixels& back)
{
    // Returns -1 for top or the picture height for bottom when no qualifying row is found, which
    // the caller checks.
    int top = -1;
    int bottom = back.height;
    for (int y = 0; y < back.height; ++y) {
        int blue = 0;
        // Skips 60 columns at each side, so width - 120 columns are counted.
        for (int x = 60; x < back.width - 60; ++x) {
            // Pixels are four bytes each, row after row: red at offset 0, blue at offset 2.
            const std::size_t i = (static_cast<std::size_t>(y) * back.width + x) * 4;
            const int r = back.rgba[i];
            const int b = back.rgba[i + 2];
            blue += (b > 70 && b > r + 20) ? 1 : 0;
        }
        // A row counts as an edge when at least 90 percent of the counted columns are blue: for a
        // 640-wide picture, 468 of 520.
        if (blue * 10 >= (back.width - 120) * 9) {
            // In the upper half the last qualifying row wins, the lower side of the top edge; in
            // the lower half only the first is kept, the upper side of the bottom edge.
            if (y < back.height / 2) {
                top = y;
            } else if (bottom == back.height) {
                bottom = y;
            }
        }
    }
    return {top, bottom};
}

// The page's rows inside the back picture's panel (the page title above it, clear of its edge)
// and none of them under a button.
TEST_F(CreditsScreen, RowsFitThePanelClearOfTheButtons)
{
    const auto menu = Load("credits.mnu");
    ASSERT_NE(menu, nullptr) << LogText();
    auto& handler = HandlerNamed<CreditsMenuHandler>(CreditsMenuHandler::kName);
    ASSERT_TRUE(handler.GetTitleFont().IsLoaded());
    ASSERT_TRUE(handler.GetNameFont().IsLoaded());
    const auto back = KGraphic::DecodePicture(
        (std::filesystem::path(QUELLBAY_STAGE_DIR) / "resources" / "credits_back.tga").string(),
        "TGA");
    ASSERT_TRUE(back.has_value());
    const auto [top, bottom] = PanelEdges(*back);
    ASSERT_GT(top, 0) << "no panel top edge found";
    ASSERT_LT(bottom, back->height) << "no panel bottom edge found";
    // Required gap between a row's cells and a panel edge.
    constexpr int kClear = 3; // pixels between a row's cells and an edge
    const auto page = CreditsMenuHandler::Page(handler.GetTitleFont().GetCellSize(), *menu);
    for (std::size_t i = 0; i < page.size(); ++i) {
        const XFont& font = page[i].title ? handler.GetTitleFont() : handler.GetNameFont();
        // A row's y is the middle of its cells, so the cells begin half a cell above it and are
        // one cell tall.
        const XRect cells{CreditsMenuHandler::kLeft, page[i].y - font.GetHalfCell(),
                          font.GetTextWidth(page[i].text), font.GetCellSize()};
        if (i == 0) {
            // The page title must end at least kClear pixels above the row just over the top edge.
            EXPECT_LE(cells.y + cells.h + kClear, top - 1) << "the page title crosses the panel";
        } else {
            // The rows after the title must start at least kClear pixels below the top edge row.
            EXPECT_GE(cells.y, top + 1 + kClear) << page[i].text << " crosses the panel's top";
            EXPECT_LE(cells.y + cells.h + kClear, bottom)
                << page[i].text << " crosses the panel's bottom";
        }
        // The page is drawn before the controls, so a row under a button would be hidden.
        for (const char* button : {"btn_back", "btn_website"}) {
            MenuObject* control = menu->GetControl(button);
            ASSERT_NE(control, nullptr) << button;
            EXPECT_FALSE(control->GetPosition().Intersects(cells))
                << page[i].text << " under " << button;
        }
    }
    // The Back button must also lie between the two panel edges.
    const XRect backButton = menu->GetControl("btn_back")->GetPosition();
    EXPECT_GT(backButton.y, top);
    EXPECT_LT(backButton.y + backButton.h, bottom) << "Back sits inside the panel";
}

} // namespace
