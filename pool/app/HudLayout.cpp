// The overlay's rectangles and status lines.
#include "HudLayout.h"

#include <cstdio>

namespace {

int Trunc(double v)
{
    // Truncates toward zero, so fractional pixels are dropped, not rounded.
    return static_cast<int>(v);
}

std::string Format(const char* format, int a, int b)
{
    // snprintf cuts any longer result to 127 characters.
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

HudLayout ComputeHudLayout(int W, int H, bool tarvoGame)
{
    HudLayout layout;
    // s = W / 1024; at W 800 it is 0.78125, so the small font is used.
    const float s = static_cast<float>(W) * 0.0009765625f;
    layout.scale = s;
    layout.largeFont = s > 0.8f;
    // Spans from 60% of the width to the right edge and from 40 × s above the bottom; at 1024 ×
    // 768 that is 614, 728, 1024, 768.
    layout.bottomBar = {Trunc(0.6 * W), Trunc(H - 40.0f * s), W, H};
    // Two ninths of the width, 227 at W 1024, is the width of each name bar and of the left rules
    // picture.
    const int F = Trunc(W * 0.2222222222222222);
    const int margin = W / 100;
    if (tarvoGame) {
        const int top = Trunc(20.0f * s);
        layout.rulesPicture = {margin, top, margin + F, Trunc(50.0f * s + static_cast<float>(top))};
    } else {
        layout.nameBars = true;
        const int top = Trunc(5.0f * s);
        const int bottom = Trunc(90.0f * s + static_cast<float>(top));
        layout.leftNameBar = {margin, top, margin + F, bottom};
        layout.rightNameBar = {W - margin - F, top, W - margin, bottom};
        const int rulesTop = Trunc(20.0f * s);
        layout.rulesPicture = {Trunc(W / 2 - 0.4 * F), rulesTop, Trunc(W / 2 + 0.4 * F),
                               Trunc(50.0f * s + static_cast<float>(rulesTop))};
        layout.scoreX = 96 * W / 100;
        layout.scoreY = 9 * H / 10;
    }
    // At 1024 × 768: 853 - 102 = 751, 691 - 170 = 521, 1024 - 102 = 922 and 691.
    layout.spinIndicator = {5 * W / 6 - W / 10, 9 * H / 10 - W / 6, W - W / 10, 9 * H / 10};
    return layout;
}

WidgetRect SpinDot(const WidgetRect& r, float spinX, float spinY)
{
    // The centre moves by half the box size times the spin; y sits 2 pixels lower, and the dot is
    // a 4 × 4 square.
    const int x = Trunc(static_cast<float>(r.right - r.left) * spinX * 0.5f +
                        static_cast<float>((r.left + r.right) / 2));
    const int y = Trunc(static_cast<float>(r.bottom - r.top) * spinY * 0.5f +
                        static_cast<float>((r.top + r.bottom) / 2) + 2.0f);
    return {x - 2, y - 2, x + 2, y + 2};
}

std::vector<StatusLine> ComposeStatusLines(const StatusInputs& in)
{
    std::vector<StatusLine> lines;
    // When play is not running, the result banner or the pause line is the whole output, and no
    // other line is tested.
    if (!in.playRunning) {
        if (in.lobbyChecked && in.resultBannerShown) {
            lines.push_back({40, in.resultBannerWin ? Format("You win! (Rate +%d, Coins +%d)",
                                                             in.bannerRate, in.bannerCoins)
                                                    : Format("You lose! (Rate -%d, Coins -%d)",
                                                             in.bannerRate, in.bannerCoins)});
            lines.push_back({20, "Press any key to continue,press 'Esc' to back to room."});
        } else {
            lines.push_back({20, "Game paused,press TAB key to continue..."});
        }
        return lines;
    }
    if (in.ballInHand) {
        // The hint applies when control is 0, or control is 1 and turnOne is set; every other case
        // gets the short line.
        const bool mine = in.control == 0 || (in.control == 1 && in.turnOne);
        lines.push_back(
            {20, mine ? "Ball in hand, left click mouse to drop it" : "Ball in hand..."});
    }
    // Shown only in game mode 2 with all three flags set; with no local address, the line holds an
    // empty address.
    if (in.gameMode == 2 && in.peerToPeerChecked && in.hostChecked && in.waitingForOpponent)
        lines.push_back(
            {20, "Host IP Address " + in.localAddress + " , Waiting your opponent to join..."});
    return lines;
}
