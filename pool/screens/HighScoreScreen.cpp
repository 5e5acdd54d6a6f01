#include "HighScoreScreen.h"

#include "HighScoreRows.h"
#include "HighScoreTable.h"
#include "MenuBar.h"
#include "ScreenServices.h"

#include "WindowMessages.h"

using namespace platform;

void HighScoreScreen::Init(ScreenServices& services)
{
    Screen::Init(services);
    MenuBar& menu = services.Menu();
    menu.Check(ChooserGroup::HighScoreList, MenuBar::TarvoPoolNine);
    SetTabRect({70, 310, 220, 350});
}

void HighScoreScreen::Activate()
{
    LoadTitle("texture\\highscore.bmp", "texture\\highscore_a.bmp", "highscore.bmp not found");
}

void HighScoreScreen::Render()
{
    const Point c = DrawPageBackground();
    if (app == nullptr)
        return;
    MenuBar& menu = app->Menu();
    const int list = ShownHighScoreList(menu);
    const int x = c.x - 60;
    const int y = c.y - 170;

    listLabel.SetColours(0x9600ff00, 0x966480ff, 0xffffffff);
    listLabel.SetText(HighScoreTitle(list));
    listLabel.SetRect(x, y + 10, x + 400, y + 30);
    listLabel.DrawText(device, font);

    listLabel.SetColours(0xffffc832, 0x64505050, 0x32ffffff);
    const HighScoreTable& table = GetHighScoreTable();
    for (int rank = 1; rank <= HighScoreTable::kEntries; ++rank) {
        const HighScoreRow row = HighScoreRowOf(table, list, rank);
        const int top = y + 60 + 20 * (rank - 1);
        listLabel.SetRect(x, top, x + 250, top + 20);
        listLabel.SetText(row.rankAndName);
        listLabel.DrawBox(device, font, true);
        listLabel.SetRect(x + 250, top, x + 330, top + 20);
        listLabel.SetText(row.score);
        listLabel.DrawBox(device, font, true);
    }

    menu.ShowChooser(MenuBar::HighScoreChooser, c.x + 200, c.y - 160);
    DrawPageChoosersAndMarker();
}

bool HighScoreScreen::WndProc(std::uint32_t message, std::uintptr_t, std::intptr_t lParam)
{
    if (app == nullptr)
        return true;
    const int x = PointParamX(lParam);
    const int y = PointParamY(lParam);
    if (message == WM_MOUSEMOVE) {
        app->OnMenuHover(x, y);
    } else if (message == WM_LBUTTONDOWN) {
        // The command first: the entry hovered before this click is the one chosen.
        app->OnMenuCommand(x, y);
        app->OnMenuClick(x, y);
    }
    return true;
}
