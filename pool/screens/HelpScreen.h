// The help tab (mouse controls and hot keys, buttons that open the manual and the web site)
// and the exit tab's blank screen, which draws nothing: its tab closes the program.
#pragma once

#include "Screen.h"
#include "Widgets.h"

class HelpScreen : public Screen {
public:
    void Init(ScreenServices& app) override;
    void Activate() override;
    void Render() override;
    bool WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

    Button manualButton;
    Button websiteButton;
};

class BlankScreen : public Screen {
public:
    void Init(ScreenServices& app) override;
    bool WndProc(std::uint32_t, std::uintptr_t, std::intptr_t) override { return true; }
};
