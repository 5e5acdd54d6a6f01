// The help tab's controls reference and its two buttons, and the exit tab's blank screen.
#include "HelpScreen.h"

#include "MenuBar.h"
#include "ScreenServices.h"
#include "TextureFont.h"
#include "WebAddresses.h"

#include "Folders.h"
#include "Hooks.h"
#include "WindowMessages.h"

using namespace platform;

namespace {

// Colours of the help lines: Heading for section titles, KeyName for key names, Explanation for
// every explanation and for the closing two-line note.
constexpr std::uint32_t Heading = 0xc800ff00;
constexpr std::uint32_t KeyName = 0xc8ffc8c8;
constexpr std::uint32_t Explanation = 0xa0ffff00;

// One row of the help page; Render draws the key and the explanation independently, so a row may
// carry either, both or neither.
struct HelpLine {
    int y;           // below the page origin
    const char* key; // at o.x + 250, null for none
    std::uint32_t keyColour;
    int explanationX; // from the page origin
    const char* explanation;
};

// Rows with a null key continue the explanation of the row above, 15 pixels lower; the closing
// note sits in the key slot in the Explanation colour with no explanation.
constexpr HelpLine HelpLines[] = {
    {85, "Controls", Heading, 0, nullptr},
    {115, "Adjust Aim", KeyName, 360, "- Move mouse left or right"},
    {130, "Raise View", KeyName, 360, "- Move mouse forward or backward"},
    {145, "Zoom in/out", KeyName, 360, "- Press right button and move mouse forward"},
    {160, nullptr, KeyName, 360, "  and backward"},
    {175, "Shoot", KeyName, 360, "- Press 'Ctrl' key and move mouse backward"},
    {190, nullptr, KeyName, 360, "  and forward"},
    {205, "Adjust Ball Points", KeyName, 360, "- Press left button and move mouse"},
    {220, "Adjust Cue Angle", KeyName, 360, "- Press 'Shift' key and move mouse forward"},
    {235, nullptr, KeyName, 360, "  and backward"},
    {265, "Hot Keys", Heading, 0, nullptr},
    {295, "Tab", KeyName, 320, "- Pause Game"},
    {310, "F1", KeyName, 320, "- Quick Help"},
    {325, "Esc", KeyName, 320, "- Back to game menu"},
    {340, "Return", KeyName, 320, "- Send message when play online"},
    {365, "If you want to observe any ball closely, hit Tab key to show", Explanation, 0, nullptr},
    {380, "the mouse cursor, then move the cursor onto the ball.", Explanation, 0, nullptr},
};

// Both link buttons share one look, so only the caption differs.
void SetupLinkButton(Button& button, const char* caption)
{
    button.Setup(caption, 0xffffffff, 0x96c89650, 0x32c8c8c8, 0xc8ff8000);
}

} // namespace

void HelpScreen::Init(ScreenServices& services)
{
    Screen::Init(services);
    SetupLinkButton(manualButton, "Manual");
    SetupLinkButton(websiteButton, "Website");
    services.Menu().Check(ChooserGroup::HostJoin, MenuBar::HostGame);
    SetTabRect({70, 375, 220, 415});
}

void HelpScreen::Activate()
{
    LoadTitle("texture\\help.bmp", "texture\\help_a.bmp", "help.bmp not found");
}

// Everything is placed from the page centre: with a centre of (400, 300) the origin is (80, 50),
// so "Adjust Aim" lands at (330, 165) and its explanation at x 440. Without a font no text is
// drawn, but the buttons still get their rectangles and their Draw call.
void HelpScreen::Render()
{
    const Point c = DrawPageBackground();
    const int ox = c.x - 320;
    const int oy = c.y - 250;
    if (font != nullptr) {
        for (const HelpLine& line : HelpLines) {
            const float y = static_cast<float>(oy + line.y);
            if (line.key != nullptr)
                font->DrawText(static_cast<float>(ox + 250), y, line.keyColour, line.key, 0);
            if (line.explanation != nullptr)
                font->DrawText(static_cast<float>(ox + line.explanationX), y, Explanation,
                               line.explanation, 0);
        }
    }
    // The button rectangles are set on every frame, so the hover and click tests in WndProc use
    // the position of the last drawn frame.
    manualButton.SetRect(ox + 300, oy + 420, ox + 380, oy + 440);
    websiteButton.SetRect(ox + 470, oy + 420, ox + 550, oy + 440);
    manualButton.Draw(device, font);
    websiteButton.Draw(device, font);
    DrawTabIcon();
}

// Every message is reported as handled, also when the screen has no services yet.
bool HelpScreen::WndProc(std::uint32_t message, std::uintptr_t, std::intptr_t lParam)
{
    if (app == nullptr)
        return true;
    const int x = PointParamX(lParam);
    const int y = PointParamY(lParam);
    if (message == WM_MOUSEMOVE) {
        app->OnMenuHover(x, y);
        manualButton.UpdateHover(x, y);
        websiteButton.UpdateHover(x, y);
    } else if (message == WM_LBUTTONDOWN) {
        app->OnMenuClick(x, y);
        app->OnMenuCommand(x, y);
        // The manual opens only when FindDataFile finds it; otherwise the click on it does
        // nothing.
        if (manualButton.Contains(x, y)) {
            if (const auto manual = FindDataFile("manual.htm"))
                OpenDocument(manual->string());
        }
        if (websiteButton.Contains(x, y))
            OpenDocument(GameSiteAddress());
    }
    return true;
}

// Sets the services, device and tab rectangle itself instead of going through Screen::Init.
void BlankScreen::Init(ScreenServices& services)
{
    app = &services;
    device = services.GetDevice();
    SetTabRect({70, 445, 220, 485});
}
