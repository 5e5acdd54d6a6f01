// The preferences tab: the resolution, ball speed, sound and render-option choosers with the
// value each shows, and pictures of the chosen room, table, ball set and cue. Every change
// happens in the chooser commands; the page only places them and shows what they chose.
#pragma once

#include "Screen.h"

class PreferencesScreen : public Screen {
public:
    // Common set-up, the previews from the application's pictures, the tab rectangle.
    void Init(ScreenServices& app) override;
    // The title picture when none is held.
    void Activate() override;
    void Render() override;
    // Moves hover the pictures and the choosers; a click goes to the choosers, then their
    // command. The pictures do nothing when clicked.
    bool WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

    Widget valueLabel; // reused for every value box
    ImageButton roomPreview;
    ImageButton cuePreview;
    ImageButton ballSetPreview;
    ImageButton tablePreview;

private:
    void DrawRow(int labelX, int row, const char* label);
    void DrawValue(const WidgetRect& box, const std::string& value);
};
