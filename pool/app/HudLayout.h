// Where the game view's two-dimensional overlay goes for a client size, and which status lines
// it shows. Pure functions of their inputs, so the layout can be checked for any window size;
// the renderer draws exactly these rectangles and texts.
#pragma once

#include "Widgets.h"

#include <string>
#include <vector>

struct HudLayout {
    float scale = 1.0f;     // client width / 1024
    bool largeFont = false; // Arial 13 above a scale of 0.8, else Arial 10
    WidgetRect bottomBar{};
    // Tarvo Pool game types show only the rules picture at the left; the others two name bars,
    // the rules picture in the middle and the score.
    bool nameBars = false;
    WidgetRect leftNameBar{};
    WidgetRect rightNameBar{};
    WidgetRect rulesPicture{};
    int scoreX = 0;
    int scoreY = 0;
    WidgetRect spinIndicator{};
};

HudLayout ComputeHudLayout(int width, int height, bool tarvoGame);

// The red dot of the spin indicator for the spin point (x, y), each within -0.8..0.8.
WidgetRect SpinDot(const WidgetRect& indicator, float spinX, float spinY);

// What decides the status lines under the game view.
struct StatusInputs {
    bool playRunning = false;
    bool lobbyChecked = false; // "Internet Lobby"
    bool resultBannerShown = false;
    bool resultBannerWin = false;
    int bannerRate = 1;
    int bannerCoins = 5;
    bool ballInHand = false;
    int control = 0; // 0 local, 1 computer, 2 remote
    bool turnOne = true;
    int gameMode = 0;               // 2 for a network game
    bool peerToPeerChecked = false; // "Peer to Peer"
    bool hostChecked = false;       // "Host a Game"
    bool waitingForOpponent = false;
    std::string localAddress; // empty when the machine has none
};

struct StatusLine {
    int fromBottom = 20; // the line's top lies this many pixels above the client's bottom
    std::string text;
};

std::vector<StatusLine> ComposeStatusLines(const StatusInputs& in);
