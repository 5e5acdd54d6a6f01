// The lobby screen: the news and the player's profile, the room list, the lobby service's links
// and the leave button. A room click asks the server to enter the room (or for the tournament
// rack); the room state that answers it makes the room screen, held here, current.
#pragma once

#include "RoomScreen.h"
#include "Screen.h"
#include "Widgets.h"
#include "net/LobbyInbox.h"

#include <array>

class LobbyScreen : public Screen {
public:
    void Init(ScreenServices& app) override;
    // Loads the login reply.
    void Activate() override;
    void Render() override;
    bool WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void Reset() override;

    // The last login reply: the rooms, and the user id and session of every later record.
    void LoadLoginReply();
    // The room state answered a room click: the room screen becomes current.
    void EnterRoom();

    RoomScreen room;
    LoginReply loginReply;
    int clickedRoom = -1;
    std::string message = "Please click a room to enter.";

private:
    void DrawProfile(int x, int y);
    void DrawRoomList(int cx, int cy);

    Button lowerLink;
    Button upperLink;
    std::array<Button, LobbyRoomList::RoomButtonCount> roomButtons;
    ImageButton leaveButton;
    ImageButton roomIcon;
    Widget label;
};
