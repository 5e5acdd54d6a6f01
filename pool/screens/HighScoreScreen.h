// The high-score tab: one Tarvo Pool top-player list at a time, chosen with its chooser. Unlike
// the other tabs, a click runs the hovered chooser entry's command before the click pass.
#pragma once

#include "Screen.h"

class HighScoreScreen : public Screen {
public:
    // Common set-up; the nine-ball list checked; the tab rectangle.
    void Init(ScreenServices& app) override;
    // The title picture when none is held.
    void Activate() override;
    void Render() override;
    bool WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

    Widget listLabel; // the title and every row box
};
