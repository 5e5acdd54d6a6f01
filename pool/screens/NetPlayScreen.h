// The network-play tab: the road into the Internet lobby and peer-to-peer games.
#pragma once

#include "Screen.h"

class NetPlayScreen : public Screen {
public:
    void Init(ScreenServices& app) override;
    void Activate() override;
    void Render() override;
    bool WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
};
