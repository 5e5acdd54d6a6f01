// The high-score tab: the Tarvo Pool top-player lists, one shown at a time by its chooser.
#pragma once

#include "Screen.h"

class HighScoreScreen : public Screen {
public:
    void Init(ScreenServices& app) override;
    void Activate() override;
    void Render() override;
    bool WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
};
