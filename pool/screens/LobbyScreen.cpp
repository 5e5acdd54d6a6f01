// The lobby screen's drawing and clicks.
#include "LobbyScreen.h"

#include "LobbyRoomList.h"
#include "ScreenServices.h"
#include "TextureFont.h"
#include "WebAddresses.h"
#include "net/LobbyClient.h"

#include "Folders.h"
#include "Hooks.h"
#include "WindowMessages.h"

using namespace platform;

namespace {

// Drawing is skipped while no font is loaded; the integer layout coordinates become the float
// position the font takes.
void DrawAt(TextureFont* font, int x, int y, std::uint32_t colour, const std::string& text)
{
    if (font != nullptr)
        font->DrawText(static_cast<float>(x), static_cast<float>(y), colour, text.c_str(), 0);
}

} // namespace

// The owned room screen is initialised before the base screen; the link rectangles set here are
// placeholders that Render replaces every frame.
void LobbyScreen::Init(ScreenServices& services)
{
    room.Init(services);
    Screen::Init(services);
    label.SetColours(0xffc8c8ff, 0xc8646464, 0xc8323232);
    services.Menu().Check(ChooserGroup::HostJoin, MenuBar::HostGame);
    for (Button* link : {&lowerLink, &upperLink}) {
        link->Setup("More...", 0xffffff00, 0x96c89650, 0x9600c8c8, 0xc8ff8000);
        link->SetRect(20, 20, 120, 50);
    }
    const AppTextureSlots& textures = services.Textures();
    leaveButton.SetTextures(textures.buttons[AppTextureSlots::Leave],
                            textures.buttons[AppTextureSlots::LeaveHover]);
    roomIcon.SetTextures(textures.roomIcon, textures.roomIcon);
    // Room buttons are caption-less hit areas; only their hover outline is ever drawn.
    for (Button& button : roomButtons)
        button.Setup(" ", 0, 0, 0, 0xffffff00);
}

// Only the leave button's hover is dropped, so it does not come back highlighted when this screen
// is current again.
void LobbyScreen::Reset()
{
    leaveButton.hovered = false;
}

void LobbyScreen::Activate()
{
    LoadLoginReply();
}

// Without an application or lobby client the previous reply stays; otherwise the inbox's reply
// replaces it and its header's user id and session go to the client.
void LobbyScreen::LoadLoginReply()
{
    LobbyClient* lobby = app != nullptr ? app->Lobby() : nullptr;
    if (lobby == nullptr)
        return;
    loginReply = lobby->Inbox().GetLoginReply();
    lobby->SetIds({loginReply.header.userId, loginReply.header.session});
}

// The room screen shares the switch and tab-bar pointers and returns to this screen. Its game-type
// code is roomGameType[clickedRoom], or 0 when clickedRoom is out of range, as with the -1 held
// before any click.
void LobbyScreen::EnterRoom()
{
    room.switchLink = switchLink;
    room.backLink = this;
    room.tabBar = tabBar;
    room.Reset();
    const int code = clickedRoom >= 0 && clickedRoom < static_cast<int>(MaxRoomCount)
                         ? loginReply.roomGameType[static_cast<std::size_t>(clickedRoom)]
                         : 0;
    room.EnterRoom(clickedRoom, code);
    if (switchLink != nullptr)
        *switchLink = &room;
    if (tabBar != nullptr)
        *tabBar = false;
}

// Positions follow the centre the background returns, and the link and leave-button rectangles are
// set again each frame, so WndProc hit-tests what was last drawn: a centre of (400, 300) puts the
// leave button at (590, 490)-(710, 522).
void LobbyScreen::Render()
{
    if (app == nullptr)
        return;
    const Point centre = DrawLobbyPageBackground();
    const int cx = centre.x;
    const int cy = centre.y;
    DrawProfile(cx - 320, cy - 270);
    DrawRoomList(cx, cy);
    lowerLink.SetRect(cx - 160, cy + 140, cx - 90, cy + 160);
    upperLink.SetRect(cx - 160, cy - 50, cx - 90, cy - 30);
    lowerLink.DrawLabel(device, font);
    upperLink.DrawLabel(device, font);
    leaveButton.SetRect(cx + 190, cy + 190, cx + 310, cy + 222);
    leaveButton.Draw(device);
}

// Without a lobby client the news and profile are empty. One label widget draws every box, so its
// colours and text are set before each group: the untitled panels, then their title bars, then the
// text lines.
void LobbyScreen::DrawProfile(int x, int y)
{
    LobbyClient* lobby = app->Lobby();
    const PlayerProfile profile = lobby != nullptr ? lobby->Inbox().GetProfile() : PlayerProfile{};
    const std::string news = lobby != nullptr ? lobby->Inbox().GetNews() : std::string();
    label.SetText(" ");
    label.SetColours(0xc8ffffff, 0x64505050, 0x32ffffff);
    label.SetRect(x + 30, y + 100, x + 240, y + 250);
    label.DrawBox(device, font, true);
    label.SetRect(x + 30, y + 260, x + 240, y + 440);
    label.DrawBox(device, font, true);
    label.SetColours(0xc8ffffff, 0x1effff1e, 0x0affffff);
    label.SetText("News");
    label.SetRect(x + 30, y + 100, x + 240, y + 120);
    label.DrawBox(device, font, true);
    label.SetText("My Profile");
    label.SetRect(x + 30, y + 260, x + 240, y + 280);
    label.DrawBox(device, font, true);
    label.SetColours(0xc8ffff64, 0x1effff1e, 0x0affffff);
    // Each text line is 20 pixels tall and starts 10 pixels left of the panels; the five profile
    // lines start at y + 300 through y + 380, inside the profile panel.
    const auto line = [&](int row, const std::string& text) {
        label.SetRect(x + 20, row, x + 240, row + 20);
        label.SetText(text);
        label.DrawText(device, font);
    };
    line(y + 140, news);
    const std::array<std::string, 5> lines = ProfileLines(profile);
    for (std::size_t i = 0; i < lines.size(); ++i)
        line(y + 300 + 20 * static_cast<int>(i), lines[i]);
}

// Header cells are 60, 140, 80 and 80 pixels wide; the rows are rebuilt from the current login
// reply every frame, so a new reply shows at the next Render.
void LobbyScreen::DrawRoomList(int cx, int cy)
{
    const LayoutPoint origin = LobbyRoomList::Origin(cx, cy);
    const int x = origin.x;
    const int y = origin.y;
    DrawAt(font, x, y + 110, 0xc8ffff64, "Rooms for Club Members:");
    DrawAt(font, x, y + 330, 0xa0c8ffff, message);
    label.SetColours(0xc8ffffff, 0x64505050, 0x32ffffff);
    const auto cell = [&](const LayoutRect& rect, const std::string& text) {
        label.SetRect(rect.left, rect.top, rect.right, rect.bottom);
        label.SetText(text);
        label.DrawBox(device, font, true);
    };
    cell({x, y, x + 60, y + 20}, "Room");
    cell({x + 60, y, x + 200, y + 20}, "Game Type");
    cell({x + 200, y, x + 280, y + 20}, "Players");
    cell({x + 280, y, x + 360, y + 20}, "Status");
    const LobbyRoomList list(loginReply);
    for (int r = 0; r < list.Count(); ++r) {
        const RoomRow row = list.Row(r, cx, cy);
        cell(row.numberCell, row.number);
        roomIcon.SetRect(row.icon.left, row.icon.top, row.icon.right, row.icon.bottom);
        roomIcon.Draw(device);
        cell(row.typeCell, row.gameType);
        cell(row.playersCell, row.players);
        // The status colour is restored right after the status cell so the next row's other cells
        // keep the common colour.
        label.textColour = row.statusColour;
        cell(row.statusCell, row.status);
        label.textColour = 0xc8ffffff;
        Button& button = roomButtons[static_cast<std::size_t>(r)];
        button.SetRect(row.button.left, row.button.top, row.button.right, row.button.bottom);
        if (button.hovered)
            button.DrawOutline(device);
    }
}

// Every message returns true. The centre given to the room-list hit tests is half the client size:
// an 800 by 600 client gives (400, 300).
bool LobbyScreen::WndProc(std::uint32_t msg, std::uintptr_t, std::intptr_t lParam)
{
    if (app == nullptr)
        return true;
    LobbyClient* lobby = app->Lobby();
    const int x = PointParamX(lParam);
    const int y = PointParamY(lParam);
    const Rect client = app->ClientRect();
    const int cx = (client.right - client.left) / 2;
    const int cy = (client.bottom - client.top) / 2;
    switch (msg) {
    case WM_MOUSEMOVE: {
        app->OnMenuHover(x, y);
        lowerLink.UpdateHover(x, y);
        upperLink.UpdateHover(x, y);
        leaveButton.UpdateHover(x, y);
        // A miss gives -1, which clears every room button's hover; otherwise only the button of
        // the hit room is marked.
        const int hit = LobbyRoomList(loginReply).HitRoom(x, y, cx, cy);
        for (std::size_t r = 0; r < roomButtons.size(); ++r)
            roomButtons[r].hovered = static_cast<int>(r) == hit;
        break;
    }
    case WM_LBUTTONDOWN: {
        app->OnMenuClick(x, y);
        app->OnMenuCommand(x, y);
        if (lowerLink.Contains(x, y)) {
            if (const auto manual = FindDataFile("manual.htm"))
                OpenDocument(manual->string());
        }
        // Leaving resets the screen to return to, logs out, switches back only when both pointers
        // exist and restores the tab bar; returning early keeps the click from reaching the links
        // or rooms.
        if (leaveButton.HitTest(x, y)) {
            if (backLink != nullptr)
                backLink->Reset();
            if (lobby != nullptr)
                lobby->Logout();
            if (switchLink != nullptr && backLink != nullptr)
                *switchLink = backLink;
            if (tabBar != nullptr)
                *tabBar = true;
            return true;
        }
        if (upperLink.Contains(x, y))
            OpenDocument(LobbySitePage(""));
        if (lowerLink.Contains(x, y))
            OpenDocument(LobbySitePage("login.jsp"));
        // A negative room is a miss. A plain room sends the enter request before the index is set;
        // a contest sets the index first, then requests the contest. clickedRoom is kept for the
        // EnterRoom that a later room state triggers.
        const RoomClick click = LobbyRoomList(loginReply).Click(x, y, cx, cy);
        if (click.room >= 0 && lobby != nullptr) {
            if (!click.requestContest)
                lobby->EnterRoom(click.room);
            clickedRoom = click.room;
            lobby->SetRoomIndex(click.room);
            if (click.requestContest)
                lobby->RequestContest();
        }
        break;
    }
    case WM_NET_LOGIN_REPLY:
        LoadLoginReply();
        break;
    case WM_NET_ROOM_STATE:
        EnterRoom();
        break;
    case WM_NET_CONTEST_RACK:
        app->StartContestGame();
        break;
    default:
        break;
    }
    return true;
}
