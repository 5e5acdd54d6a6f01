// The application's texture slots that the front end and the HUD draw with. The application
// loads them at every device creation and owns them; screens copy the pointers they need.
// An empty slot is a picture that failed to load: drawing with it binds no texture.
#pragma once

#include "DeviceResources.h"

#include <array>
#include <memory>

using TextureRef = std::shared_ptr<platform::Texture>;

struct AppTextureSlots {
    static constexpr int BallSlots = 30; // the first 16 are loaded, slot i for ball i
    static constexpr int ButtonSlots = 14;

    // Front-end buttons, normal then hovered picture of each.
    enum Button : int {
        NewGame = 0,
        NewGameHover,
        Continue,
        ContinueHover,
        Login,
        LoginHover,
        Register,
        RegisterHover,
        Leave,
        LeaveHover,
        MoveOn,
        MoveOnHover,
        MoveBack,
        MoveBackHover,
    };
    // Preview pictures of the preferences screen.
    enum Preview : int { TablePreview = 0, RoomPreview, CuePreview, BallSetPreview };

    std::array<TextureRef, BallSlots> balls{};
    TextureRef shadow; // under every ball
    TextureRef shine;  // the front end's tab marker
    TextureRef flare;  // the front end's tab hover picture
    std::array<TextureRef, 4> previews{};
    std::array<TextureRef, 2> flags{}; // "selflag", "cueflag"
    TextureRef nameBar;
    TextureRef rulesPicture;
    std::array<TextureRef, ButtonSlots> buttons{};
    TextureRef roomIcon;
    TextureRef bottomBar;
    TextureRef cueBallPicture;
    std::array<TextureRef, 2> menus{};    // chooser top entry, hovered top entry
    std::array<TextureRef, 2> listBars{}; // list entry, hovered list entry
    TextureRef intro;                     // front-end background
    TextureRef lobby;                     // lobby background
};
