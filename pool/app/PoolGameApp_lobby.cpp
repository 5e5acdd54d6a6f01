// Online play in the application: network messages routed to the lobby client first, then to
// the front end or the game view; lobby matches and the tournament game started; a lost
// connection or an opponent who left brings the player back to the front end.
#include "PoolGameApp.h"

#include "DebugLog.h"
#include "TarvoContestRules.h"

#include "Hooks.h"
#include "WindowMessages.h"

#include <SDL.h>

using namespace platform;

namespace {

bool IsNetMessage(std::uint32_t message)
{
    return message >= WM_NET_SETTINGS && message <= WM_NET_CONNECTED;
}

} // namespace

void PoolGameApp::LobbyMessageBox(const std::string& text, const std::string& caption)
{
    platform::ShowMessageBox({text, caption, MessageButtons::Ok, MessageResultOk});
}

void PoolGameApp::LobbyWait(int ms)
{
    WaitPumping(static_cast<std::uint32_t>(ms > 0 ? ms : 0));
}

void PoolGameApp::LobbyNotice(const std::string& text, int ms)
{
    if (device != nullptr) {
        Render();
        if (currentFont != nullptr) {
            const Rect client = ClientRect();
            currentFont->DrawText(5.0f, static_cast<float>(client.bottom - client.top - 130),
                                  0xc8ffff64, text.c_str(), 0);
        }
        device->Present();
    }
    LobbyWait(ms);
}

void PoolGameApp::LobbyLeaveGame(bool forfeit)
{
    leftGame = true;
    lobbyClient.LeaveGame(forfeit);
    SyncLobbyLinks();
}

bool PoolGameApp::RouteNetMessage(std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam)
{
    if (!IsNetMessage(message))
        return false;
    const std::optional<LobbyNetMessage> taken = lobbyClient.TakeMessage(message, wParam, lParam);
    if (!taken) {
        RoutePeerMessage(message, wParam, lParam);
        return true; // else of a connection given up since
    }
    lobbyClient.Handle(*taken);
    SyncLobbyLinks();
    if (message == WM_NET_CLOSED) {
        if (modalPage == nullptr && playActive)
            OnDisconnected();
        LeaveDeadLobbyScreens();
        return true;
    }
    if (modalPage == &frontEnd) {
        LobbyScreen& lobby = frontEnd.netPlay.lobby;
        if (message == WM_NET_LOGIN_REPLY && frontEnd.current != &lobby &&
            frontEnd.current != &lobby.room) {
            // The login's answer, whatever tab the player went to meanwhile.
            frontEnd.netPlay.switchLink = &frontEnd.current;
            frontEnd.netPlay.OnLoginReply();
            return true;
        }
        frontEnd.HandleMessage(message, wParam, lParam);
    } else if (modalPage == nullptr && playActive) {
        if (message == WM_NET_ROOM_STATE)
            OnOpponentLeft();
        else if (message == WM_NET_CHAT)
            receivedChat = lobbyClient.Inbox().GetChat().text;
    }
    return true;
}

void PoolGameApp::PollLobbyClosed()
{
    if (lobbyClient.PollLoginTimeout()) {
        SyncLobbyLinks();
        LeaveDeadLobbyScreens();
    }
    const bool closed = lobbyClient.PollClosed();
    SyncLobbyLinks();
    if (closed && modalPage == nullptr && playActive)
        OnDisconnected();
    if (closed)
        LeaveDeadLobbyScreens();
}

void PoolGameApp::LeaveDeadLobbyScreens()
{
    // Without the connection the lobby and room screens are dead ends (the room's Leave waits
    // for the server's answer, and the tabs are hidden): back to the network-play screen, where
    // the player can log in again.
    LobbyScreen& lobby = frontEnd.netPlay.lobby;
    if (frontEnd.current != &lobby && frontEnd.current != &lobby.room)
        return;
    frontEnd.netPlay.Reset();
    frontEnd.current = &frontEnd.netPlay;
    frontEnd.tabBarEnabled = true;
}

void PoolGameApp::SyncLobbyLinks()
{
    // A joining side sends what the lobby would carry through its connection to the host.
    lobbySocket = menuBar.IsChecked(MenuBar::InternetLobby) || !peerLink.Joining()
                      ? lobbyClient.Socket()
                      : peerLink.JoinSocket();
    hostSocket = peerLink.HostSocket();
    lobbyIds = lobbyClient.Ids();
    matchIds = lobbyClient.Match();
}

void PoolGameApp::InitLobbyHooks()
{
    lobbyReportWin = [this] { lobbyClient.ReportWin(); };
    lobbyLeaveGame = [this](int forfeit) { LobbyLeaveGame(forfeit != 0); };
    // A lobby tournament game runs in mode 0, so no tournament score is sent through the lobby.
    lobbySubmitContestScore = nullptr;
}

void PoolGameApp::ApplyMatchSetup(const MatchSetup& setup)
{
    prefs.SetGameType(setup.gameType);
    if (setup.ownName)
        SetPlayerOneName(*setup.ownName);
    if (setup.opponentName)
        SetPlayerTwoName(*setup.opponentName);
    turn.one = setup.turnOne ? 1 : 0;
    turn.two = setup.turnTwo ? 1 : 0;
    control = setup.control;
}

void PoolGameApp::StartLobbyMatch(const RoomMatchInfo& info)
{
    // A table that did not load cannot be played on: the match is left at once, so the
    // opponent and the server are not kept waiting.
    if (!TablePlayable()) {
        LobbyLeaveGame(false);
        return;
    }
    const MatchSetup setup = LobbyMatchSetup(info);
    prefs.SetGameMode(setup.gameMode);
    resultBannerShown = false;
    PrepareMatch();
    EnterGameView();
    ApplyMatchSetup(setup);
    leftGame = false;
    lobbyClient.ClearLeftGame();
    SyncLobbyLinks();
    // The game-message queue was cleared when the start arrived; what came after it is kept.
    NewGame(setup.gameType);
}

void PoolGameApp::StartContestGame()
{
    if (!TablePlayable())
        return;
    // The tournament rules rack the lobby's positions; a rack that is off the table or
    // overlapping keeps the rack the rules had.
    const ContestRack received = lobbyClient.Inbox().GetContestRack();
    corvanta::ContestInfo rack;
    static_assert(std::tuple_size_v<ContestRack> == corvanta::ContestInfo::kSpots);
    for (std::size_t i = 0; i < received.size(); ++i)
        rack.spots[i] = {received[i].x, received[i].z};
    if (!gameTypes.contestRules().SetContestRack(rack))
        DebugLog("tournament rack from the lobby refused: a ball off the table or on another");
    const MatchSetup setup = ContestGameSetup();
    prefs.SetGameMode(setup.gameMode);
    ApplyMatchSetup(setup);
    PrepareMatch();
    EnterGameView();
    NewGame(setup.gameType);
}

void PoolGameApp::ReturnToFrontEnd()
{
    // A peer game ends with its view: the opponent sees the connection close.
    peerLink.Close();
    peerConnected = false;
    SyncLobbyLinks();
    // A paused game (the result banner, Tab) holds the framework's pause count: without this
    // the front end would never draw another frame.
    if (!playRunning) {
        playRunning = true;
        ResumePlay();
    }
    frontEnd.Open();
    playActive = false;
    modalPage = &frontEnd;
    if (window != nullptr)
        SDL_SetWindowMouseRect(window->Sdl(), nullptr);
    SDL_ShowCursor(SDL_ENABLE);
    playRunning = false;
}

void PoolGameApp::LeaveGameView()
{
    ReturnToFrontEnd();
    SaveGameSettings();
    // A network game ends with its view: the peer connection closed with it, and a lobby match
    // is over for the server and the opponent. A continued game would wait for nobody.
    if (savedGameMode == 2)
        savedGameMode = -1;
    if (frontEnd.Current() != nullptr)
        frontEnd.Current()->Activate();
}

bool PoolGameApp::NetworkGameLive() const
{
    // A lobby match is over once its view is left; a peer game lives while its opponent does.
    return peerConnected && ((peerLink.Hosting() && !peerLink.OpponentGone()) ||
                             (peerLink.Joining() && peerLink.SettingsTaken()));
}

void PoolGameApp::OnDisconnected()
{
    peerConnected = false;
    if (device != nullptr) {
        Render();
        const Rect client = ClientRect();
        const int x = (client.right - client.left) / 2 - 72;
        const int y = (client.bottom - client.top) / 3 + 60;
        DrawFilledRect(device.get(), {x - 30, y - 10, x + 174, y + 30}, 0x64646464, true);
        DrawFrame(device.get(), {x - 30, y - 10, x + 174, y + 30}, 0x96c8c8ff);
        if (currentFont != nullptr) {
            currentFont->DrawText(static_cast<float>(x + 1), static_cast<float>(y + 1), 0xe1323232,
                                  DisconnectedNotice, 0);
            currentFont->DrawText(static_cast<float>(x), static_cast<float>(y), 0xe1ffffff,
                                  DisconnectedNotice, 0);
        }
        device->Present();
    }
    LobbyWait(NoticeMs);
    SetPlayerTwoName(UnknownOpponentName);
    turn.one = 1;
    turn.two = 0;
    const DisconnectPlan plan = PlanDisconnect({menuBar.IsChecked(MenuBar::InternetLobby),
                                                menuBar.IsChecked(MenuBar::HostGame),
                                                menuBar.IsChecked(MenuBar::JoinGame)});
    if (plan.newGameWaiting) {
        waitingForOpponent = true;
        NewGame(prefs.GameType());
    }
    if (plan.toFrontEnd) {
        savedGameMode = -1;
        ReturnToFrontEnd();
    }
}

void PoolGameApp::OnOpponentLeft()
{
    if (const auto notice = OpponentLeftNotice(leftGame, shotResult.playerTwoName))
        LobbyNotice(*notice, NoticeMs);
    resultBannerShown = false;
    // The room screen reloads the room from the room state just received.
    LeaveGameView();
}

void PoolGameApp::OnLobbyWindowClose()
{
    lobbyClient.OnWindowClose(menuBar.IsChecked(MenuBar::InternetLobby), modalPage == nullptr);
    peerLink.Close();
    SyncLobbyLinks();
}

void PoolGameApp::SendChatLine()
{
    if (menuBar.IsChecked(MenuBar::InternetLobby)) {
        lobbyClient.SendChat(chatBox.Value());
        return;
    }
    // Peer to peer: the ids and match words mean nothing to the other side.
    SyncLobbyLinks();
    const Record record = BuildChatMessage({}, {}, chatBox.Value());
    if (menuBar.IsChecked(MenuBar::JoinGame) && lobbySocket != nullptr)
        lobbySocket->Send(record.data(), record.size());
    if (menuBar.IsChecked(MenuBar::HostGame) && hostSocket != nullptr)
        hostSocket->SendToPeer(record.data(), record.size());
}

bool PoolGameApp::OnChatKey(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        SendChatLine();
        chatBox.SetValue(" ");
        chatTyping = false;
    } else if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        chatTyping = false; // the line stays for the next Enter
    }
    chatBox.focused = true;
    chatBox.HandleMessage(message, wParam, lParam);
    return true;
}
