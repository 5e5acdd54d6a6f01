// The room screen: the tables of a lobby room with the seated players, the room's title and last
// event, the invitation with its answers, leaving and paging. Its state is RoomScreenModel's;
// this class draws it, turns clicks into lobby requests and takes the queued room events each
// frame.
#pragma once

#include "RoomScreenModel.h"
#include "Screen.h"
#include "Widgets.h"

class RoomScreen : public Screen {
public:
    void Init(ScreenServices& app) override;
    // After a match: the room reloaded from the room state just received.
    void Activate() override;
    // Takes the queued room events, then draws.
    void Render() override;
    bool WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void Reset() override;

    // The lobby's answer to a room click: the room state has arrived.
    void EnterRoom(std::int32_t room, int code);
    // The queued room events, with what they lead to.
    void PollEvents();

    RoomScreenModel model;

private:
    void SyncTableIndex();
    void Send(const std::vector<RoomRequest>& requests);
    void DrawTable(int x, int y, int table);
    void DrawMessages(int x, int y);

    Button yesButton;
    Button noButton;
    ImageButton leaveButton;
    ImageButton pageForwardButton;
    ImageButton pageBackButton;
    ImageButton tablePicture;
    Widget label;
    int mouseX_ = -1; // the last pointer position, for the hovered table
    int mouseY_ = -1;
};
