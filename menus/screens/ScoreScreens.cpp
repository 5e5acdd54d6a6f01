/*
 * Runs two menu screens: the high-score screen and the credits page. The high-score handler fills
 * both list boxes once in Init, from the tables set through SetScores or else the application's.
 * It shows one list at a time through ShowScoreTable, keyed by shownTable_, which the left and
 * right buttons flip between 0 and 1. The credits handler reloads its two fonts on each Init, then
 * draws every line of Page in PreDraw, before the screen's controls. Both Update methods return
 * false only when the back button has really moved to another screen.
 */
#include "ScoreScreens.h"

#include "HighScores.h"
#include "MainMenuHandler.h"
#include "MenuListBox.h"
#include "MenuManager.h"
#include "MenuTextBox.h"
#include "Quellbay.h"
#include "ScreenInput.h"
#include "XFont.h"
#include "XString.h"

namespace {

// The six name lines under the first six headings.
constexpr const char* kNameLines[] = {"Mira Quell",    "Jonas Bay",   "Ilse Harrow",
                                      "Teo Lindqvist", "Ada Fenwick", "Rosa Marlin"};
// Paired by index with kNameLines; Page loops over std::size(kHeadings) and reads kNameLines[i],
// so both arrays must keep the same length.
constexpr const char* kHeadings[] = {"Design & Programming",    "Art",           "Level Design",
                                     "Additional Level Design", "Music & Audio", "Voices"};

MenuManager* Manager(Quellbay* application)
{
    return application != nullptr ? application->GetMenuManager() : nullptr;
}

// Back to the menu's back target; true when the screen changed.
bool ShowBackTarget(Quellbay* application, Menu* menu)
{
    MenuManager* manager = Manager(application);
    // False when there is no application, no menu manager, or ShowMenu refuses; callers return its
    // negation, so false from Update means the screen was left.
    return manager != nullptr && manager->ShowMenu(menu->GetBackTarget());
}

} // namespace

void HighScoresMenuHandler::FillScores(MenuListBox& list, const std::vector<ScoreRecord>& table)
{
    // Cleared first, so filling again on a later visit does not append a second copy of the rows.
    list.Clear();
    int place = 1;
    for (const ScoreRecord& entry : table) {
        // The place counts from 1 in table order, so the third entry reads "3. name" with its
        // score in the second column.
        list.AddRow(IntToString(place++) + ". " + entry.name, IntToString(entry.score));
    }
}

bool HighScoresMenuHandler::Init(Menu* menu)
{
    application_ = dynamic_cast<Quellbay*>(XApplication::Instance());
    input_ = menu->GetInput();
    // A table set through SetScores wins over the application's; with neither, both lists keep
    // whatever rows they already hold.
    const HighScores* scores = scores_;
    if (scores == nullptr && application_ != nullptr) {
        scores = application_->GetHighScores();
    }
    // Looked up even without scores, so a screen file lacking either list throws XMLError here.
    MenuListBox& one = RequiredControl<MenuListBox>(menu, "lb_scores1p");
    MenuListBox& two = RequiredControl<MenuListBox>(menu, "lb_scores2p");
    if (scores != nullptr) {
        FillScores(one, scores->GetTable(ScoreTable::OnePlayer));
        FillScores(two, scores->GetTable(ScoreTable::TwoPlayer));
    }
    ShowScoreTable(menu);
    return true;
}

void HighScoresMenuHandler::ShowScoreTable(Menu* menu)
{
    MenuListBox& one = RequiredControl<MenuListBox>(menu, "lb_scores1p");
    MenuListBox& two = RequiredControl<MenuListBox>(menu, "lb_scores2p");
    MenuTextBox& title = RequiredControl<MenuTextBox>(menu, "txtbox_scores");
    // Only exactly 1 selects the two-player list; any other value shows the one-player list.
    const bool second = shownTable_ == 1;
    one.SetVisible(!second);
    two.SetVisible(second);
    title.SetText(second ? "2 Player Scores" : "1 Player Scores");
}

bool HighScoresMenuHandler::Update(Menu* menu)
{
    const ScreenInput in(input_);
    MenuObject* focused = menu->GetControl(menu->GetFocusedName());
    // Null unless the focused control is a list box, so up and down then only move focus.
    auto* list = focused != nullptr && focused->GetType() == MenuListBox::kType
                     ? static_cast<MenuListBox*>(focused)
                     : nullptr;
    // Without an accept, up and down first move the selection inside a focused list; focus moves
    // only when there is no list or it cannot move further. No button is tested in such a frame.
    if (!in.accept && !in.mouse) {
        if (in.Up()) {
            if (list == nullptr || !list->SelectPrevious()) {
                menu->FocusPrevious();
            }
        } else if (in.Down()) {
            if (list == nullptr || !list->SelectNext()) {
                menu->FocusNext();
            }
        }
        return true;
    }
    // An accept with no focused control does nothing.
    if (menu->GetFocusedName().empty()) {
        return true;
    }
    if (list != nullptr) {
        if (in.mouse && list->HitTest(menu->GetCursorPosition())) {
            list->OnClick(menu->GetCursorPosition());
        } else if (in.accept) {
            // The buttons are still tested below in this frame, with the new focus.
            menu->FocusNext();
        }
    }
    if (IsActivated("btn_scores_left", menu, in.accept, in.mouse)) {
        // With two tables both buttons toggle: 0 steps to -1 and wraps to 1, and 1 steps to 0.
        shownTable_ = shownTable_ - 1 < 0 ? 1 : shownTable_ - 1;
        ShowScoreTable(menu);
    } else if (IsActivated("btn_scores_right", menu, in.accept, in.mouse)) {
        // 1 steps to 2 and wraps to 0; 0 steps to 1.
        shownTable_ = shownTable_ + 1 > 1 ? 0 : shownTable_ + 1;
        ShowScoreTable(menu);
    } else if (IsActivated("btn_back", menu, in.accept, in.mouse)) {
        return !ShowBackTarget(application_, menu);
    } else if (IsActivated("btn_website", menu, in.accept, in.mouse)) {
        OpenWebSite();
    }
    return true;
}

// The fonts exist from construction, so GetTitleFont and GetNameFont are valid before the first
// Init.
CreditsMenuHandler::CreditsMenuHandler()
    : MenuHandler(kName), titleFont_(std::make_unique<XFont>()),
      nameFont_(std::make_unique<XFont>())
{
}

CreditsMenuHandler::~CreditsMenuHandler() = default;

bool CreditsMenuHandler::Init(Menu* menu)
{
    application_ = dynamic_cast<Quellbay*>(XApplication::Instance());
    input_ = menu->GetInput();
    // Fresh fonts each visit: the previous ones may belong to a graphics manager now gone.
    titleFont_ = std::make_unique<XFont>();
    nameFont_ = std::make_unique<XFont>();
    // The font files come from the screen's custom keys, resolved through ResourcePath.
    titleFont_->Load(ResourcePath(menu->GetCustom("creditstitlefont")));
    nameFont_->Load(ResourcePath(menu->GetCustom("creditsnamefont")));
    return true;
}

bool CreditsMenuHandler::Update(Menu* menu)
{
    const ScreenInput in(input_);
    // An accept with focus tests back before the website button and ends the frame; otherwise up
    // and down only move focus.
    if ((in.accept || in.mouse) && !menu->GetFocusedName().empty()) {
        if (IsActivated("btn_back", menu, in.accept, in.mouse)) {
            return !ShowBackTarget(application_, menu);
        }
        if (IsActivated("btn_website", menu, in.accept, in.mouse)) {
            OpenWebSite();
        }
        return true;
    }
    if (in.Up()) {
        menu->FocusPrevious();
    } else if (in.Down()) {
        menu->FocusNext();
    }
    return true;
}

std::vector<CreditsMenuHandler::Line> CreditsMenuHandler::Page(int titleCell, const Menu& menu)
{
    std::vector<Line> page;
    int y = 30;
    page.push_back({"Credits", true, y});
    y += 40;
    // Name lines sit half a title cell plus 5 below their heading; with a cell of 20 that is 15.
    // Tracing from "Credits" at 30: the first heading sits at 70 and its name at 85, and each
    // further pair sits 45 lower. The last name lands at 310, the "Testing" heading at 340, and
    // its three lines at 355, 370 and 385.
    const int underHeading = titleCell / 2 + 5;
    for (std::size_t i = 0; i < std::size(kHeadings); ++i) {
        if (i > 0) {
            y += 30;
        }
        page.push_back({kHeadings[i], true, y});
        y += underHeading;
        page.push_back({kNameLines[i], false, y});
    }
    y += 30;
    page.push_back({"Testing", true, y});
    y += underHeading;
    page.push_back({menu.GetCustom("testing1"), false, y});
    y += 15;
    page.push_back({menu.GetCustom("testing2"), false, y});
    y += 15;
    page.push_back({menu.GetCustom("testing3"), false, y});
    return page;
}

void CreditsMenuHandler::PreDraw(Menu* menu)
{
    // The page is rebuilt every frame from the title font's current cell size; a line whose font
    // did not load is skipped, and all lines start at x = kLeft.
    for (const Line& line : Page(titleFont_->GetCellSize(), *menu)) {
        XFont& font = line.title ? *titleFont_ : *nameFont_;
        if (font.IsLoaded()) {
            font.Draw(XPoint{kLeft, line.y}, line.text);
        }
    }
}
