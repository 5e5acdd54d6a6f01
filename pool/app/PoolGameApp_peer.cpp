// Peer-to-peer play in the application: the network-play screen's new game hosts (listens, opens
// the game view and waits for an opponent) or joins (connects to the typed address and opens the
// game view once connected); the host's settings and the joiner's name start the game on both
// sides; a failure shows its message over the front end, which stays usable.
#include "PoolGameApp.h"

#include "DebugLog.h"

#include "net/NetLog.h"

#include "Hooks.h"
#include "WindowMessages.h"

#include <cstring>

using namespace platform;

namespace {

constexpr int SettingsWaitMs = 500; // the host's pause before it sends its settings
constexpr int FirstTwoPlayerType = 3;
constexpr int LastTwoPlayerType = corvanta::kGameTypeCount - 1;

std::string ConnectFailure(const std::string& address, int port, int error)
{
    return "Could not connect to " + address + ":" + std::to_string(port) + " (" +
           (error == ETIMEDOUT ? std::string("no answer") : std::string(std::strerror(error))) +
           ")";
}

// A host whose peer closed before the settings were taken played no game with it: there is
// nothing to tell the player, and the game view already waits for the next one.
bool HostStillWaiting(const MenuBar& menu, bool waitingForOpponent)
{
    return menu.IsChecked(MenuBar::PeerToPeer) && menu.IsChecked(MenuBar::HostGame) &&
           waitingForOpponent;
}

} // namespace

void PoolGameApp::ShowNetworkNotice(const std::string& text)
{
    networkNotice = ShownText(text);
    DebugLog(networkNotice.c_str());
}

void PoolGameApp::DrawNetworkNotice()
{
    if (networkNotice.empty() || device == nullptr || modalPage != &frontEnd)
        return;
    const Rect client = ClientRect();
    const int cx = (client.right - client.left) / 2;
    const int cy = (client.bottom - client.top) / 2;
    // In the page's right panel, between its last line and its buttons.
    const WidgetRect box{cx - 80, cy + 126, cx + 330, cy + 154};
    DrawFilledRect(device.get(), box, 0xe0503232, true);
    DrawFrame(device.get(), box, 0x96c8c8ff);
    if (currentFont != nullptr)
        currentFont->DrawText(static_cast<float>(cx - 72), static_cast<float>(cy + 133), 0xffffffff,
                              networkNotice.c_str(), 0);
}

void PoolGameApp::StartPeerGame(std::string_view playerName, std::string_view hostAddress)
{
    networkNotice.clear();
    if (menuBar.IsChecked(MenuBar::JoinGame)) {
        const std::optional<std::string> address = ParseHostAddress(hostAddress);
        if (!address) {
            ShowNetworkNotice("Type the host's IP address (four numbers, like 192.168.1.20)");
            return;
        }
        const int result = peerLink.Join(*address);
        SyncLobbyLinks();
        if (result != SocketOk) {
            ShowNetworkNotice("Could not connect to " + *address + " (socket error " +
                              std::to_string(result) + ")");
            return;
        }
        SetPlayerOneName(playerName);
        ShowNetworkNotice("Connecting to " + *address + "...");
        return;
    }
    if (!menuBar.IsChecked(MenuBar::HostGame))
        return;
    const int result = peerLink.Host();
    SyncLobbyLinks();
    if (result != SocketOk) {
        ShowNetworkNotice("Could not host a game on port " + std::to_string(peerLink.Port()) +
                          (result == SocketBindError
                               ? " (the port is in use)"
                               : " (socket error " + std::to_string(result) + ")"));
        return;
    }
    NetLog("hosting a game on port " + std::to_string(peerLink.ListeningPort()) +
           "; waiting for an opponent");
    prefs.SetGameMode(2);
    resultBannerShown = false;
    PrepareMatch();
    EnterGameView();
    SetPlayerOneName(playerName);
    SetPlayerTwoName(UnknownOpponentName);
    waitingForOpponent = true;
    peerConnected = false;
    leftGame = false;
    GetLobbyInbox().ClearGameMessages();
    NewGame(prefs.GameType());
}

void PoolGameApp::OnPeerConnected(int error)
{
    if (error != 0) {
        ShowNetworkNotice(ConnectFailure(peerLink.Address(), peerLink.Port(), error));
        return;
    }
    if (!menuBar.IsChecked(MenuBar::PeerToPeer) || !menuBar.IsChecked(MenuBar::JoinGame) ||
        modalPage != &frontEnd) {
        peerLink.Close(); // the player chose otherwise meanwhile
        SyncLobbyLinks();
        return;
    }
    networkNotice.clear();
    NetLog("connected to the host " + peerLink.Address());
    // The game view opens at once; the host's settings decide the game and who breaks.
    prefs.SetGameMode(2);
    resultBannerShown = false;
    PrepareMatch();
    EnterGameView();
    SetPlayerTwoName(UnknownOpponentName);
    waitingForOpponent = false;
    peerConnected = false;
    leftGame = false;
    turn.one = 0;
    turn.two = 1;
    control = RemoteControl;
    NewGame(prefs.GameType());
}

void PoolGameApp::OnPeerSettings()
{
    peerConnected = true;
    if (menuBar.IsChecked(MenuBar::JoinGame)) {
        if (peerLink.SettingsTaken()) {
            NetLog("the host sent its settings again; ignored");
            return;
        }
        peerLink.SetSettingsTaken();
        const PeerSettings settings = GetLobbyInbox().GetPeerSettings();
        if (settings.gameType < FirstTwoPlayerType || settings.gameType > LastTwoPlayerType) {
            NetLog("the host's game type " + std::to_string(settings.gameType) +
                   " is no two-player game; leaving");
            ReturnToFrontEnd();
            ShowNetworkNotice("The host offered a game this program cannot play (type " +
                              std::to_string(settings.gameType) + ")");
            return;
        }
        prefs.SetGameType(settings.gameType);
        SetPlayerTwoName(settings.hostName);
        // Game messages sent before the settings were dropped when they arrived.
        if (settings.hostBreaks == 1) {
            turn.one = 0;
            turn.two = 1;
            control = RemoteControl;
        } else {
            turn.one = 1;
            turn.two = 0;
            control = LocalControl;
        }
        NetLog("peer game: " + shotResult.playerOneName + " against " + shotResult.playerTwoName);
        const Record name = BuildPeerName(shotResult.playerOneName);
        if (lobbySocket != nullptr)
            lobbySocket->Send(name.data(), name.size());
        NewGame(settings.gameType);
    }
    if (menuBar.IsChecked(MenuBar::HostGame)) {
        NetLog("an opponent joined");
        waitingForOpponent = false;
        LobbyWait(SettingsWaitMs);
        const Record settings = BuildGameSettings(prefs.GameType(), shotResult.playerOneName);
        if (hostSocket == nullptr) {
            LobbyMessageBox("Network error!", "");
        } else if (peerLink.OpponentGone() ||
                   hostSocket->SendToPeer(settings.data(), settings.size()) != SocketOk) {
            // Anyone who reaches the port can connect and reset at once; no game was played
            // with that peer, so nothing is shown and the next one is taken.
            NetLog("the opponent left before the game's settings reached it; waiting again");
            peerLink.DropOpponent();
            SyncLobbyLinks();
            peerConnected = false;
            waitingForOpponent = true;
            return;
        }
        turn.one = 1;
        turn.two = 0;
        control = LocalControl;
        NewGame(prefs.GameType());
    }
}

bool PoolGameApp::RoutePeerMessage(std::uint32_t message, std::uintptr_t wParam,
                                   std::intptr_t lParam)
{
    const std::optional<LobbyNetMessage> taken = peerLink.TakeMessage(message, wParam, lParam);
    if (!taken)
        return false;
    const bool gameView = modalPage == nullptr && playActive;
    peerLink.Handle(*taken);
    SyncLobbyLinks();
    switch (taken->message) {
    case WM_NET_CONNECTED:
        OnPeerConnected(taken->error);
        break;
    case WM_NET_SETTINGS:
        if (gameView)
            OnPeerSettings();
        break;
    case WM_NET_PEER_NAME:
        if (gameView) {
            SetPlayerTwoName(GetLobbyInbox().GetPeerName());
            NetLog("opponent: " + shotResult.playerTwoName);
        }
        break;
    case WM_NET_CHAT:
        if (gameView) {
            receivedChat = GetLobbyInbox().GetChat().text;
            NetLog("chat from " + shotResult.playerTwoName + ": " + receivedChat);
        }
        break;
    case WM_NET_CLOSED:
        NetLog("the connection to the other player closed");
        if (gameView)
            OnDisconnected();
        else
            ShowNetworkNotice("The connection to the other player closed");
        break;
    default:
        break;
    }
    return true;
}

void PoolGameApp::PollPeerClosed()
{
    if (!peerLink.PollClosed())
        return;
    NetLog("the connection to the other player closed");
    SyncLobbyLinks();
    if (HostStillWaiting(menuBar, waitingForOpponent))
        NetLog("it left before the game began; waiting again");
    else if (modalPage == nullptr && playActive)
        OnDisconnected();
}
