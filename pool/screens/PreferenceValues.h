// What the preferences page shows beside its choosers and where its pictures lie. The texts come
// from the chooser check marks and the preference block, so the page never holds its own copy of
// a choice that a command could change behind it.
#pragma once

#include <string>

class MenuBar;
class PreferenceBlock;

// The checked resolution entry's text ("Window Mode", "640 x 480 x 16", ...); empty when none
// of the resolution entries is checked.
std::string ResolutionValueText(const MenuBar& menu);
// "Normal" or "Fast", the checked one; empty when neither is.
std::string BallSpeedValueText(const MenuBar& menu);
// "ON" when the block's sound byte is set, else "OFF".
std::string SoundValueText(const PreferenceBlock& prefs);

struct PageRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The preferences page around origin o = (client centre x - 320, client centre y - 250).
struct PreferencesLayout {
    static constexpr int kResolutionRow = 90;
    static constexpr int kBallSpeedRow = 120;
    static constexpr int kSoundRow = 180;
    static constexpr int kOptimizationRow = 210;

    int originX = 0;
    int originY = 0;

    static PreferencesLayout ForClientCentre(int centreX, int centreY);

    int LabelX() const { return originX + 260; }
    int ChooserX() const { return originX + 500; }
    int Row(int rowOffset) const { return originY + rowOffset; }
    // The value box of a row: 120 x 20 at (o.x + 350, row).
    PageRect ValueBox(int rowOffset) const;

    PageRect RoomPreview() const;
    PageRect TablePreview() const;   // 110 pixels right of the room
    PageRect BallSetPreview() const; // another 110 pixels right
    PageRect CuePreview() const;
};
