#include "PreferencesScreen.h"

#include "MenuBar.h"
#include "PreferenceValues.h"
#include "ScreenServices.h"
#include "TextureFont.h"

#include "WindowMessages.h"

using namespace platform;

namespace {

constexpr std::uint32_t kLabelColour = 0x96ffff00;
constexpr std::uint32_t kPreviewFrame = 0x64ffffff;
constexpr std::uint32_t kPreviewFrameHovered = 0x96ffffff;

WidgetRect ToWidgetRect(const PageRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

void Place(ImageButton& picture, const PageRect& r)
{
    picture.SetRect(r.left, r.top, r.right, r.bottom);
}

} // namespace

void PreferencesScreen::Init(ScreenServices& services)
{
    Screen::Init(services);
    valueLabel.SetColours(0xffc8c8ff, 0xc8646464, 0xc8969696);
    const auto& previews = services.Textures().previews;
    roomPreview.SetTextures(previews[AppTextureSlots::RoomPreview], nullptr);
    cuePreview.SetTextures(previews[AppTextureSlots::CuePreview], nullptr);
    ballSetPreview.SetTextures(previews[AppTextureSlots::BallSetPreview], nullptr);
    tablePreview.SetTextures(previews[AppTextureSlots::TablePreview], nullptr);
    SetTabRect({70, 245, 220, 285});
}

void PreferencesScreen::Activate()
{
    LoadTitle("texture\\pref.bmp", "texture\\pref_a.bmp", "pref.bmp not found");
}

void PreferencesScreen::Render()
{
    const Point c = DrawPageBackground();
    if (app == nullptr)
        return;
    const PreferencesLayout layout = PreferencesLayout::ForClientCentre(c.x, c.y);
    MenuBar& menu = app->Menu();

    const int resolutionRow = layout.Row(PreferencesLayout::kResolutionRow);
    DrawRow(layout.LabelX(), resolutionRow, "Resolution");
    DrawValue(ToWidgetRect(layout.ValueBox(PreferencesLayout::kResolutionRow)),
              ResolutionValueText(menu));
    menu.ShowChooser(MenuBar::ResolutionChooser, layout.ChooserX(), resolutionRow);

    const int speedRow = layout.Row(PreferencesLayout::kBallSpeedRow);
    DrawRow(layout.LabelX(), speedRow, "Ball Speed");
    DrawValue(ToWidgetRect(layout.ValueBox(PreferencesLayout::kBallSpeedRow)),
              BallSpeedValueText(menu));
    menu.ShowChooser(MenuBar::BallSpeedChooser, layout.ChooserX(), speedRow);

    const int soundRow = layout.Row(PreferencesLayout::kSoundRow);
    DrawRow(layout.LabelX(), soundRow, "Sound");
    DrawValue(ToWidgetRect(layout.ValueBox(PreferencesLayout::kSoundRow)),
              SoundValueText(app->Prefs()));
    menu.ShowChooser(MenuBar::SoundChooser, layout.ChooserX(), soundRow);

    // The render options carry their own check marks in the open list: no value box.
    const int optionsRow = layout.Row(PreferencesLayout::kOptimizationRow);
    DrawRow(layout.LabelX(), optionsRow, "Optimization");
    menu.ShowChooser(MenuBar::RenderOptionsChooser, layout.ChooserX(), optionsRow);

    Place(roomPreview, layout.RoomPreview());
    Place(tablePreview, layout.TablePreview());
    Place(ballSetPreview, layout.BallSetPreview());
    Place(cuePreview, layout.CuePreview());
    if (device != nullptr) {
        device->SetTextureStageState(0, TSS_MAGFILTER, TEXF_POINT);
        device->SetTextureStageState(0, TSS_MINFILTER, TEXF_POINT);
        for (const ImageButton* picture :
             {&roomPreview, &tablePreview, &ballSetPreview, &cuePreview})
            picture->DrawFramed(device, kPreviewFrame, kPreviewFrameHovered);
        device->SetTextureStageState(0, TSS_MAGFILTER, TEXF_LINEAR);
        device->SetTextureStageState(0, TSS_MINFILTER, TEXF_LINEAR);
    }
    DrawPageChoosersAndMarker();
}

bool PreferencesScreen::WndProc(std::uint32_t message, std::uintptr_t, std::intptr_t lParam)
{
    if (app == nullptr)
        return true;
    const int x = PointParamX(lParam);
    const int y = PointParamY(lParam);
    if (message == WM_MOUSEMOVE) {
        for (ImageButton* picture : {&roomPreview, &cuePreview, &ballSetPreview, &tablePreview})
            picture->UpdateHover(x, y);
        app->OnMenuHover(x, y);
    } else if (message == WM_LBUTTONDOWN) {
        app->OnMenuClick(x, y);
        app->OnMenuCommand(x, y);
    }
    return true;
}

void PreferencesScreen::DrawRow(int labelX, int row, const char* label)
{
    if (font != nullptr)
        font->DrawText(static_cast<float>(labelX), static_cast<float>(row), kLabelColour, label, 0);
}

void PreferencesScreen::DrawValue(const WidgetRect& box, const std::string& value)
{
    valueLabel.rect = box;
    valueLabel.SetText(value);
    valueLabel.DrawBox(device, font, false);
}
