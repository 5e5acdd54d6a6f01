// The room screen's drawing, clicks and per-frame room event.
#include "RoomScreen.h"

#include "ScreenServices.h"
#include "TextureFont.h"
#include "net/LobbyClient.h"

#include "WindowMessages.h"

using namespace platform;

namespace {

// Copies the layout rectangle into the widget's rectangle type, field by field.
WidgetRect ToWidget(const LayoutRect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

void DrawAt(TextureFont* font, int x, int y, std::uint32_t colour, const std::string& text)
{
    // Draws nothing when no font is loaded.
    if (font != nullptr)
        font->DrawText(static_cast<float>(x), static_cast<float>(y), colour, text.c_str(), 0);
}

} // namespace

void RoomScreen::Init(ScreenServices& services)
{
    Screen::Init(services);
    // Render and DrawMessages set the label's colours again before drawing, so these colours only
    // last until the first frame.
    label.SetColours(0xffc8c8ff, 0xc8646464, 0xc8323232);
    services.Menu().Check(ChooserGroup::HostJoin, MenuBar::HostGame);
    const AppTextureSlots& textures = services.Textures();
    leaveButton.SetTextures(textures.buttons[AppTextureSlots::Leave],
                            textures.buttons[AppTextureSlots::LeaveHover]);
    pageForwardButton.SetTextures(textures.buttons[AppTextureSlots::MoveOn],
                                  textures.buttons[AppTextureSlots::MoveOnHover]);
    pageBackButton.SetTextures(textures.buttons[AppTextureSlots::MoveBack],
                               textures.buttons[AppTextureSlots::MoveBackHover]);
    // Render overwrites these rectangles every frame from the layout functions, so they only
    // matter before the first frame.
    for (ImageButton* button : {&leaveButton, &pageForwardButton, &pageBackButton})
        button->SetRect(20, 20, 120, 50);
    yesButton.Setup("  YES", 0xffffffff, 0x96c89650, 0x32c8c8c8, 0xc8ff8000);
    noButton.Setup("   NO", 0xffffffff, 0x96c89650, 0x32c8c8c8, 0xc8ff8000);
    tablePicture.SetTextures(textures.previews[AppTextureSlots::TablePreview], nullptr);
}

void RoomScreen::Reset()
{
    // Clearing hover keeps a button that was hovered when the screen was left from drawing
    // highlighted on return.
    leaveButton.hovered = false;
    pageForwardButton.hovered = false;
    pageBackButton.hovered = false;
}

void RoomScreen::EnterRoom(std::int32_t room, int code)
{
    Reset();
    LobbyClient* lobby = app != nullptr ? app->Lobby() : nullptr;
    // Without a lobby client the room is not entered, and the model keeps its previous room.
    if (lobby == nullptr)
        return;
    model.EnterRoom(room, code, lobby->Ids().userId, lobby->Inbox().GetRoomState());
    // Reports the model's own table, or -1, to the lobby client once the seating is rebuilt.
    SyncTableIndex();
}

void RoomScreen::Activate()
{
    Reset();
    LobbyClient* lobby = app != nullptr ? app->Lobby() : nullptr;
    if (lobby == nullptr)
        return;
    // Reload keeps the room number, code and user id from EnterRoom, and rebuilds the seats and
    // clears the invitation.
    model.Reload(lobby->Inbox().GetRoomState());
    SyncTableIndex();
}

void RoomScreen::SyncTableIndex()
{
    if (LobbyClient* lobby = app != nullptr ? app->Lobby() : nullptr)
        lobby->SetTableIndex(model.OwnTable());
}

void RoomScreen::PollEvents()
{
    LobbyClient* lobby = app != nullptr ? app->Lobby() : nullptr;
    if (lobby == nullptr)
        return;
    const RoomEventOutcome outcome = model.PollEvents(lobby->Inbox());
    // The sync runs after every poll, so the lobby client's table index follows the sits and
    // stands applied from events.
    SyncTableIndex();
    // The local player has left. The screen switches to the back link when both links are set, the
    // tab bar is hidden, and the room list is requested again.
    if (outcome.backToLobby) {
        if (backLink != nullptr && switchLink != nullptr) {
            backLink->Reset();
            *switchLink = backLink;
        }
        if (tabBar != nullptr)
            *tabBar = false;
        lobby->RequestRooms();
    }
    if (outcome.match) {
        // The lobby client gets the match and opponent ids before the application starts the
        // match; app is non-null here, since the lobby came from it.
        lobby->SetMatch({outcome.match->matchId, outcome.match->opponentId});
        app->StartLobbyMatch(*outcome.match);
    }
}

void RoomScreen::Render()
{
    // Events are taken at the start of each frame, so the frame drawn below already shows their
    // effects.
    PollEvents();
    if (app == nullptr)
        return;
    // Every position on this screen is an offset from the centre that DrawLobbyPageBackground
    // returns.
    const Point centre = DrawLobbyPageBackground();
    const int cx = centre.x;
    const int cy = centre.y;
    label.SetColours(0xc8ffffff, 0x64505050, 0x32ffffff);
    for (int cell = 0; cell < RoomScreenModel::TablesPerPage; ++cell) {
        const LayoutRect rect = TableCell(cell, cx, cy);
        DrawTable(rect.left, rect.top, model.TableOfCell(cell));
        // A temporary button serves only to draw the yellow outline around the table cell under
        // the pointer.
        Button outline;
        outline.SetRect(rect.left, rect.top, rect.right, rect.bottom);
        outline.frameColour = 0xffffff00;
        outline.hovered = rect.Contains(mouseX_, mouseY_);
        if (outline.hovered)
            outline.DrawOutline(device);
    }
    DrawMessages(cx - 278, cy + 110);
    // Button rectangles come from the same layout functions that the model's HitButton tests
    // clicks against.
    leaveButton.rect = ToWidget(RoomLeaveButton(cx, cy));
    pageForwardButton.rect = ToWidget(RoomPageForwardButton(cx, cy));
    pageBackButton.rect = ToWidget(RoomPageBackButton(cx, cy));
    leaveButton.Draw(device);
    pageForwardButton.Draw(device);
    pageBackButton.Draw(device);
    // The Yes and No buttons are positioned and drawn only while the model shows an invitation.
    if (model.InvitationButtonsShown()) {
        const LayoutRect yes = RoomYesButton(cx, cy);
        const LayoutRect no = RoomNoButton(cx, cy);
        yesButton.SetRect(yes.left, yes.top, yes.right, yes.bottom);
        noButton.SetRect(no.left, no.top, no.right, no.bottom);
        yesButton.Draw(device, font);
        noButton.Draw(device, font);
    }
}

void RoomScreen::DrawTable(int x, int y, int table)
{
    tablePicture.SetRect(x, y, x + 50, y + 40);
    // The picture's hover state comes from the last stored pointer position, not from a mouse
    // message.
    tablePicture.hovered = tablePicture.HitTest(mouseX_, mouseY_);
    tablePicture.DrawFramed(device, 0x32ffffff, 0x64ffffff);
    label.SetRect(x + 54, y, x + 174, y + 20);
    // Seats are numbered 1 and 2; an empty seat shows a single space.
    label.SetText(model.SeatName(table, 1, " "));
    label.DrawBox(device, font, true);
    label.SetRect(x + 54, y + 20, x + 174, y + 40);
    label.SetText(model.SeatName(table, 2, " "));
    label.DrawBox(device, font, true);
    // The table number is drawn 16 pixels left of the picture; table 0 shows as "01".
    DrawAt(font, x - 16, y, 0xffffff64, TableNumberText(table));
}

void RoomScreen::DrawMessages(int x, int y)
{
    // The label's colours are set here as well, so this box does not depend on which colours the
    // table cells left behind.
    label.SetColours(0xc8ffffff, 0x64505050, 0x32ffffff);
    label.SetRect(x, y, x + 450, y + 110);
    label.SetText(model.Title());
    label.DrawBox(device, font, true);
    // Both name players the server sent: they stay inside the box.
    DrawTextWithin(font, x + 20, y + 20, x + 450, 0xc8ffffff, model.MessageText());
    DrawTextWithin(font, x + 20, y + 45, x + 450, 0xc8ffff64, model.InvitationText());
}

void RoomScreen::Send(const std::vector<RoomRequest>& requests)
{
    LobbyClient* lobby = app != nullptr ? app->Lobby() : nullptr;
    if (lobby == nullptr)
        return;
    // Requests go out in the model's order, so a Stand from the old table is sent before the Sit
    // at a new one.
    for (const RoomRequest& request : requests) {
        switch (request.kind) {
        case RoomRequest::Kind::Stand:
            lobby->Stand(request.index);
            break;
        case RoomRequest::Kind::Sit:
            lobby->Sit(request.index);
            break;
        case RoomRequest::Kind::LeaveRoom:
            lobby->LeaveRoom(request.index);
            break;
        case RoomRequest::Kind::AcceptInvite:
            lobby->AcceptInvite(request.index);
            break;
        }
    }
}

bool RoomScreen::WndProc(std::uint32_t message, std::uintptr_t, std::intptr_t lParam)
{
    // Every path returns true, whether or not the message was used.
    if (app == nullptr)
        return true;
    // Coordinates are read from lParam for every message, but only mouse messages use them.
    const int x = PointParamX(lParam);
    const int y = PointParamY(lParam);
    if (message == WM_MOUSEMOVE) {
        mouseX_ = x;
        mouseY_ = y;
        // The menu bar gets the pointer before the room's own buttons.
        app->OnMenuHover(x, y);
        leaveButton.UpdateHover(x, y);
        pageForwardButton.UpdateHover(x, y);
        pageBackButton.UpdateHover(x, y);
        if (model.InvitationButtonsShown()) {
            yesButton.UpdateHover(x, y);
            noButton.UpdateHover(x, y);
        }
    } else if (message == WM_LBUTTONDOWN) {
        app->OnMenuClick(x, y);
        app->OnMenuCommand(x, y);
        const Rect client = app->ClientRect();
        // Read before Click, which may rewrite the invitation. Afterwards the Yes and No buttons
        // lose their hover, so they do not come back highlighted.
        const bool answering = model.InvitationButtonsShown();
        // The model tests the click against layouts centred on half the client width and height.
        Send(model.Click(x, y, (client.right - client.left) / 2, (client.bottom - client.top) / 2));
        if (answering) {
            yesButton.hovered = false;
            noButton.hovered = false;
        }
    }
    return true;
}
