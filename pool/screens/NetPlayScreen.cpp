// The network-play tab: counters, login and the peer-to-peer choices.
#include "NetPlayScreen.h"

#include "MenuBar.h"
#include "PreferenceBlock.h"
#include "ScreenServices.h"
#include "SettingsDocument.h"
#include "SheetChoices.h"
#include "TextureFont.h"
#include "WebAddresses.h"
#include "net/LobbyClient.h"

#include "Hooks.h"
#include "WindowMessages.h"

#include <string>

using namespace platform;

namespace {

constexpr std::uint32_t BoxText = 0xffc8c8ff;
constexpr std::uint32_t BoxFill = 0xc8646464;
constexpr std::uint32_t BoxFrame = 0xc8969696;
constexpr std::uint32_t Caption = 0x96ffff00;
constexpr std::uint32_t Counter = 0x96ffffff;
constexpr int PageHalfWidth = 360; // the page is 720 pixels wide around the centre
constexpr int CounterGap = 10;     // between a counter and the next column or the page's edge

void DrawAt(TextureFont* font, int x, int y, std::uint32_t colour, const std::string& text)
{
    if (font != nullptr)
        font->DrawText(static_cast<float>(x), static_cast<float>(y), colour, text.c_str(), 0);
}

} // namespace

bool NetPlayScreen::LobbyMode() const
{
    // The three mode tests read the menu's check marks, not a copy held by the screen, and they
    // are all false when no app is attached.
    return app != nullptr && app->Menu().IsChecked(MenuBar::InternetLobby);
}

bool NetPlayScreen::Hosting() const
{
    return app != nullptr && app->Menu().IsChecked(MenuBar::HostGame);
}

bool NetPlayScreen::Joining() const
{
    return app != nullptr && app->Menu().IsChecked(MenuBar::JoinGame);
}

void NetPlayScreen::Init(ScreenServices& services)
{
    lobby.Init(services);
    Screen::Init(services);
    valueLabel.SetColours(BoxText, BoxFill, BoxFrame);
    // The boxes use the screen's device and font, so they are attached only after Screen::Init has
    // run.
    hostAddressBox.Attach(device, font, 150, 20);
    hostAddressBox.SetValue("0.0.0.0");
    // The login boxes start empty; LoadSheet2 at the end of Init fills them from the stored login.
    for (EditBox* box : {&passwordBox, &loginIdBox}) {
        box->Attach(device, font, 150, 20);
        box->SetValue("");
    }
    playerNameBox.Attach(device, font, 150, 20);
    playerNameBox.SetValue(services.Settings().NetPlayPlayerOneName());
    for (EditBox* box : {&hostAddressBox, &passwordBox, &loginIdBox, &playerNameBox})
        box->SetColours(BoxText, BoxFill, BoxFrame);
    MenuBar& menu = services.Menu();
    // These are default choices only: LoadSheet2 below runs after them and gives the stored sheet
    // to the same menu.
    menu.Check(ChooserGroup::NetworkMode, MenuBar::InternetLobby);
    menu.Check(ChooserGroup::HostJoin, MenuBar::HostGame);
    const AppTextureSlots& textures = services.Textures();
    continueButton.SetTextures(textures.buttons[AppTextureSlots::Continue],
                               textures.buttons[AppTextureSlots::ContinueHover]);
    newGameButton.SetTextures(textures.buttons[AppTextureSlots::NewGame],
                              textures.buttons[AppTextureSlots::NewGameHover]);
    loginButton.SetTextures(textures.buttons[AppTextureSlots::Login],
                            textures.buttons[AppTextureSlots::LoginHover]);
    registerButton.SetTextures(textures.buttons[AppTextureSlots::Register],
                               textures.buttons[AppTextureSlots::RegisterHover]);
    SetTabRect({70, 180, 220, 220});
    LoadSheet2();
}

void NetPlayScreen::LoadSheet2()
{
    if (app == nullptr)
        return;
    // The loader writes the settings, prefs and menu marks and returns the stored login for the
    // two boxes; SelectRules is called once the loader has run.
    const LobbyLogin login = LoadNetPlaySheet(app->Settings(), app->Prefs(), app->Menu());
    app->SelectRules();
    loginIdBox.SetValue(login.userId);
    passwordBox.SetValue(login.password);
}

void NetPlayScreen::SaveSheet2()
{
    if (app == nullptr)
        return;
    // The game type stored is the one in the preference block, together with the three box values.
    app->Settings().SaveNetPlay(
        {playerNameBox.Value(), app->Prefs().GameType(), loginIdBox.Value(), passwordBox.Value()});
}

void NetPlayScreen::Activate()
{
    if (app == nullptr)
        return;
    MenuBar& menu = app->Menu();
    // The single-player types, which are Tarvo (9), Tarvo (15) and Tournament, cannot be chosen in
    // network play; QuickPlayScreen::Activate enables them again.
    menu.SetEnabled(MenuBar::TarvoNine, false);
    menu.SetEnabled(MenuBar::TarvoFifteen, false);
    menu.SetEnabled(MenuBar::Tournament, false);
    LoadSheet2();
    // Continue needs both a saved network game (mode 2) and a network game that is still live.
    continueAvailable = app->SavedGameMode() == 2 && app->NetworkGameLive();
    LoadTitle("texture\\netplay.bmp", "texture\\netplay_a.bmp", "netplay.bmp not found");
    // Asked at once rather than through a posted message: the counters' connection is the
    // lobby client's, whatever screen is current when its events arrive.
    if (LobbyMode()) {
        // Without a lobby client no request is sent, and the counters keep whatever the inbox
        // already holds.
        if (LobbyClient* client = app->Lobby())
            client->Stats();
    }
}

void NetPlayScreen::Reset()
{
    // Clearing hover stops a button from coming back highlighted on the next visit.
    for (ImageButton* button : {&continueButton, &newGameButton, &loginButton, &registerButton})
        button->hovered = false;
}

void NetPlayScreen::DrawValue(int x, int y, const char* text)
{
    // The value box is 120 by 20 at x + 350; with ox = c.x - 320 its left edge is at c.x + 30.
    valueLabel.SetRect(x + 350, y, x + 470, y + 20);
    valueLabel.SetText(text);
    valueLabel.DrawBox(device, font, false);
}

void NetPlayScreen::Render()
{
    if (app == nullptr)
        return;
    MenuBar& menu = app->Menu();
    const Point c = DrawPageBackground();
    const int ox = c.x - 320;
    const int oy = c.y - 220;
    const bool lobbyMode = LobbyMode();
    const bool hosting = Hosting();
    const bool joining = Joining();

    menu.ShowChooser(MenuBar::NetworkModeChooser, c.x + 180, c.y - 160);
    menu.ShowChooser(MenuBar::HostJoinChooser, c.x + 180, c.y - 130);
    menu.ShowChooser(MenuBar::GameTypeChooser, c.x + 180, c.y - 100);
    // After all three are placed, the game-type chooser stays visible only when hosting
    // peer-to-peer, and host/join only outside the lobby.
    if (lobbyMode || !hosting)
        menu.HideChooser(MenuBar::GameTypeChooser);
    if (lobbyMode)
        menu.HideChooser(MenuBar::HostJoinChooser);

    DrawAt(font, ox + 260, oy + 60, Caption, "Game Mode");
    DrawValue(ox, oy + 60, lobbyMode ? "Internet Lobby" : "Peer to Peer");

    if (!lobbyMode) {
        DrawAt(font, c.x - 60, c.y - 10, Caption, "Input your name");
        playerNameBox.Draw(c.x + 80, c.y - 10);
        if (joining) {
            DrawAt(font, c.x - 60, c.y + 30, Caption, "Host IP Address");
            hostAddressBox.Draw(c.x + 80, c.y + 30);
        }
        if (hosting) {
            struct Label {
                int entry;
                const char* text;
            };
            // The value box is drawn once for each checked entry in this table; if none is
            // checked, no game-type value is drawn.
            static constexpr Label Labels[] = {
                {MenuBar::TarvoNine, "Tarvo (9)"}, {MenuBar::TarvoFifteen, "Tarvo (1)"},
                {MenuBar::ThreeBall, "3-Ball"},    {MenuBar::EightBall, "8-Ball"},
                {MenuBar::NineBall, "9-Ball"},     {MenuBar::TenBall, "10-Ball"},
                {MenuBar::FifteenBall, "15-Ball"}, {MenuBar::Straight, "Straight"},
                {MenuBar::Rotation, "Rotation"},   {MenuBar::BlackJack, "Black Jack"},
            };
            DrawAt(font, ox + 260, oy + 120, Caption, "Game Type");
            for (const Label& label : Labels) {
                if (menu.IsChecked(label.entry))
                    DrawValue(ox, oy + 120, label.text);
            }
        }
        DrawAt(font, ox + 260, oy + 90, Caption, "Host / Join");
        if (hosting)
            DrawValue(ox, oy + 90, "Host a game");
        // If neither hosting nor joining is checked, the "Host / Join" caption has no value box.
        if (joining)
            DrawValue(ox, oy + 90, "Join a game");
        newGameButton.SetRect(c.x + 160, c.y + 170, c.x + 280, c.y + 202);
        newGameButton.Draw(device);
        if (continueAvailable) {
            continueButton.SetRect(c.x - 60, c.y + 170, c.x + 60, c.y + 202);
            continueButton.Draw(device);
        }
    } else {
        LobbyClient* client = app->Lobby();
        // Without a client, the counters show a default-constructed ServerStats.
        const ServerStats stats =
            client != nullptr ? client->Inbox().GetServerStats() : ServerStats{};
        // The server's counts, each cut at the edge of its column: the left one ends where the
        // right one starts, the right one at the page's edge.
        const int leftColumn = c.x - 60;
        const int rightColumn = c.x + 100;
        // With c.x = 400, the left counters run from 340 to 490 and the right ones from 500 to
        // 750.
        const int leftEdge = rightColumn - CounterGap;
        const int rightEdge = c.x + PageHalfWidth - CounterGap;
        const auto counter = [&](int x, int y, int edge, const char* caption, std::int32_t value) {
            DrawTextWithin(font, x, y, edge, Counter, caption + std::to_string(value));
        };
        counter(leftColumn, c.y - 100, leftEdge, "Game Servers: ", stats.gameServers);
        counter(leftColumn, c.y - 80, leftEdge, "Game Rooms: ", stats.gameRooms);
        counter(rightColumn, c.y - 100, rightEdge, "Running Contests: ", stats.runningContests);
        counter(rightColumn, c.y - 80, rightEdge, "Players Online: ", stats.playersOnline);
        DrawAt(font, c.x - 60, c.y + 20, Caption, "Login ID");
        loginIdBox.Draw(c.x + 30, c.y + 20);
        DrawAt(font, c.x - 60, c.y + 50, Caption, "Password");
        passwordBox.DrawMasked(c.x + 30, c.y + 50);
        loginButton.SetRect(c.x + 160, c.y + 170, c.x + 280, c.y + 202);
        registerButton.SetRect(c.x - 60, c.y + 170, c.x + 60, c.y + 202);
        loginButton.Draw(device);
        registerButton.Draw(device);
        DrawAt(font, c.x - 60, c.y + 110, 0x78c8ffff,
               "Please click the 'register' button to get a free account.");
    }
    DrawPageChoosersAndMarker();
}

bool NetPlayScreen::WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (app == nullptr)
        return true;
    const bool lobbyMode = LobbyMode();
    if (lobbyMode) {
        // Only the boxes visible in the current mode get input, so hidden boxes keep their text;
        // the host address is edited only while joining.
        loginIdBox.HandleMessage(message, wParam, lParam);
        passwordBox.HandleMessage(message, wParam, lParam);
    } else {
        playerNameBox.HandleMessage(message, wParam, lParam);
        if (Joining())
            hostAddressBox.HandleMessage(message, wParam, lParam);
    }
    const int x = PointParamX(lParam);
    const int y = PointParamY(lParam);
    LobbyClient* client = app->Lobby();
    switch (message) {
    case WM_MOUSEMOVE:
        if (lobbyMode) {
            loginButton.UpdateHover(x, y);
            registerButton.UpdateHover(x, y);
        } else {
            newGameButton.UpdateHover(x, y);
            if (continueAvailable)
                continueButton.UpdateHover(x, y);
        }
        app->OnMenuHover(x, y);
        break;
    case WM_LBUTTONDOWN:
        // Menu click and command run before the buttons, so a mode change made by the click is
        // already in the menu when Hosting and Joining are read below.
        app->OnMenuClick(x, y);
        app->OnMenuCommand(x, y);
        if (lobbyMode) {
            if (registerButton.HitTest(x, y))
                OpenDocument(LobbySitePage("register.jsp"));
            // The answer does not come back here: it arrives later as WM_NET_LOGIN_REPLY and is
            // handled by OnLoginReply.
            if (loginButton.HitTest(x, y) && client != nullptr)
                client->Lobin(loginIdBox.Value(), passwordBox.Value());
        } else if (newGameButton.HitTest(x, y) && (Hosting() || Joining())) {
            SaveSheet2();
            newGameButton.hovered = false;
            app->StartPeerGame(playerNameBox.Value(), Joining() ? hostAddressBox.Value() : "");
        } else if (continueAvailable && continueButton.HitTest(x, y)) {
            app->RestoreGameSettings();
            app->EnterGameView();
            continueButton.hovered = false;
        }
        break;
    case WM_NET_LOGIN_REPLY:
        OnLoginReply();
        break;
    default:
        break;
    }
    return true;
}

void NetPlayScreen::OnLoginReply()
{
    // The sheet is saved first, so the login just used is the one stored.
    SaveSheet2();
    // The lobby gets the same switch slot and tab-bar flag as this screen, and this screen as its
    // way back, before it is reset and activated.
    lobby.switchLink = switchLink;
    lobby.backLink = this;
    lobby.tabBar = tabBar;
    lobby.Reset();
    lobby.Activate();
    // The lobby becomes current only when the switch slot is written, and the flag tabBar points
    // at is cleared.
    if (switchLink != nullptr)
        *switchLink = &lobby;
    if (tabBar != nullptr)
        *tabBar = false;
}
