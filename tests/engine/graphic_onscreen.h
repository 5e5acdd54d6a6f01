// The on-screen fixture of the GL picture tests: a 640 x 480 window on Xvfb, the 3 x 2 test
// picture, the two texture paths and back-buffer reads. Header-only so that only the GL suite,
// which has a display, pulls it in.
#pragma once

#include "KDisplay.h"
#include "KGraphic.h"
#include "XGraphics.h"
#include "graphic_pictures.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace graphic_test {

inline constexpr std::uint32_t kRed = 0xFF0000FF;
inline constexpr std::uint32_t kGreen = 0x00FF00FF;
inline constexpr std::uint32_t kBlue = 0x0000FFFF;
inline constexpr std::uint32_t kWhite = 0xFFFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000FF;

// RGBA of the back buffer at a screen pixel (y downwards), as 0xRRGGBBAA with alpha forced.
inline std::uint32_t ScreenPixel(int x, int y)
{
    std::uint8_t p[4] = {};
    KDisplay::SelectReadBuffer();
    glReadPixels(x, KGraphic::GetScreenHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           0xFF;
}

// The two ways a picture reaches GL; every blit must draw the same pixels on both.
struct TexturePath {
    const char* name;
    bool forcePowerOfTwo;
    unsigned target; // of a picture that is not a square power of two
};
inline constexpr TexturePath kTexturePaths[] = {
    {"rectangle", false, KGraphic::kTargetRectangle},
    {"power of two", true, KGraphic::kTarget2D},
};

class OnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        graphics_ = std::make_unique<XGraphics>();
        ASSERT_TRUE(graphics_->Init(false, 640, 480, 32, "engine test", false));
        graphics_->GetDisplay().SetFrameRateCap(0);
        folder_ = std::getenv("XDG_DATA_HOME");
        graphics_->ClearScreen();
    }
    void TearDown() override
    {
        unsetenv("QUELLBAY_FORCE_POT_TEXTURES");
        graphics_.reset();
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    // Pictures loaded from now on take this path.
    static void UseTexturePath(const TexturePath& path)
    {
        setenv("QUELLBAY_FORCE_POT_TEXTURES", path.forcePowerOfTwo ? "1" : "0", 1);
    }

    // A 3 x 2 picture: red green blue / white black red.
    std::string WriteTestPicture(const std::string& name)
    {
        TestPicture picture = SolidPicture(3, 2, kWhite);
        picture.Set(0, 0, kRed);
        picture.Set(1, 0, kGreen);
        picture.Set(2, 0, kBlue);
        picture.Set(1, 1, kBlack);
        picture.Set(2, 1, kRed);
        const std::string path = Path(name);
        EXPECT_TRUE(WritePng(path, picture));
        return path;
    }

    std::unique_ptr<XGraphics> graphics_;
    std::filesystem::path folder_;
};

} // namespace graphic_test
