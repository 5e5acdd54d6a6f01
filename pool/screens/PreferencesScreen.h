// The preferences tab: resolution, render options, sound and ball speed choosers and the
// room, table, cue and ball-set previews.
#pragma once

#include "Screen.h"

class PreferencesScreen : public Screen {
public:
    void Init(ScreenServices& app) override;
    void Activate() override;
    void Render() override;
    bool WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
};
