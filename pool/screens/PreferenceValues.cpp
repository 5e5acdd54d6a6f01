/*
 * Turns chooser check marks and the preference block into the texts that the preferences page
 * shows, and derives every picture and value rectangle from one origin. For a client centre of
 * (400, 300) the origin is (80, 50). The resolution row's value box, ValueBox(90), is then (430,
 * 140, 550, 160). The room preview is (340, 350, 440, 430), and the table and ball-set previews
 * sit 110 and 220 pixels to the right of it.
 */
#include "PreferenceValues.h"

#include "MenuBar.h"
#include "PreferenceBlock.h"

std::string ResolutionValueText(const MenuBar& menu)
{
    // The checked entry of the resolution group picks the text; any entry outside the six shown
    // gives an empty string.
    switch (menu.CheckedIn(ChooserGroup::Resolution)) {
    case MenuBar::WindowMode:
        return "Window Mode";
    case MenuBar::Mode640x480x16:
        return "640 x 480 x 16";
    case MenuBar::Mode800x600x16:
        return "800 x 600 x 16";
    case MenuBar::Mode1024x768x16:
        return "1024 x 768 x 16";
    case MenuBar::Mode800x600x32:
        return "800 x 600 x 32";
    case MenuBar::Mode1024x768x32:
        return "1024 x 768 x 32";
    default:
        return {};
    }
}

std::string BallSpeedValueText(const MenuBar& menu)
{
    // Normal is tested first, so it wins if both entries are checked.
    if (menu.IsChecked(MenuBar::NormalSpeed))
        return "Normal";
    if (menu.IsChecked(MenuBar::FastSpeed))
        return "Fast";
    return {};
}

std::string SoundValueText(const PreferenceBlock& prefs)
{
    return prefs.SoundByte() != 0 ? "ON" : "OFF";
}

PreferencesLayout PreferencesLayout::ForClientCentre(int centreX, int centreY)
{
    return {centreX - 320, centreY - 250};
}

PageRect PreferencesLayout::ValueBox(int rowOffset) const
{
    const int top = Row(rowOffset);
    return {originX + 350, top, originX + 470, top + 20};
}

PageRect PreferencesLayout::RoomPreview() const
{
    return {originX + 260, originY + 300, originX + 360, originY + 380};
}

PageRect PreferencesLayout::TablePreview() const
{
    PageRect r = RoomPreview();
    r.left += 110;
    r.right += 110;
    return r;
}

PageRect PreferencesLayout::BallSetPreview() const
{
    PageRect r = TablePreview();
    r.left += 110;
    r.right += 110;
    return r;
}

PageRect PreferencesLayout::CuePreview() const
{
    return {originX + 260, originY + 410, originX + 580, originY + 440};
}
