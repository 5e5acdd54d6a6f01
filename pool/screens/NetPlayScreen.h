// The network-play tab: the road into the Internet lobby (the server's counters, fetched at
// every activation, and the login) and the peer-to-peer choices, whose new game hosts or joins
// a game. A successful login makes the lobby screen, held here, current.
#pragma once

#include "LobbyScreen.h"
#include "Screen.h"
#include "Widgets.h"

class NetPlayScreen : public Screen {
public:
    void Init(ScreenServices& app) override;
    // In lobby mode, asks the lobby for fresh counters.
    void Activate() override;
    void Render() override;
    bool WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void Reset() override;

    // The login was answered: the login becomes the stored one and the lobby screen current.
    void OnLoginReply();
    // SHEET2: the game type with its mark and the stored login into the boxes; and back.
    void LoadSheet2();
    void SaveSheet2();

    EditBox playerNameBox;
    EditBox hostAddressBox;
    EditBox loginIdBox;
    EditBox passwordBox;
    ImageButton continueButton;
    ImageButton newGameButton;
    ImageButton loginButton;
    ImageButton registerButton;
    Widget valueLabel;
    LobbyScreen lobby;
    bool continueAvailable = false;

private:
    bool LobbyMode() const;
    bool Hosting() const;
    bool Joining() const;
    void DrawValue(int x, int y, const char* text);
};
