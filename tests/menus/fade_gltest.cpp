// The cross-fade as drawn on a real window: each presented frame shows the new screen blended
// over the old one at the frame's alpha, read back from the frame before it is presented.
#include "menu_fixture.h"

#include "KDisplay.h"
#include "KGraphic.h"

#include "sdl_gl_session.h"

#include <SDL.h>
#include <SDL_opengl.h>

namespace {

class OnScreenFade : public MenuTest {
protected:
    OnScreenFade()
    {
        // The bench's headless manager gives way to one with a window.
        window_ = std::make_unique<XGraphics>();
        services_.graphics = window_.get();
        opened_ = window_->Init(false, 640, 480, 32, "fade", true);
        WriteSolid("red.tga", 255, 0, 0);
        WriteSolid("blue.tga", 0, 0, 255);
        WriteResource("red.mnu", MenuText("", "<backimage>red.tga</backimage>\n"));
        WriteResource("blue.mnu", MenuText("", "<backimage>blue.tga</backimage>\n"));
    }
    ~OnScreenFade() override { services_.graphics = graphics_.get(); }

    void WriteSolid(const std::string& file, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        std::vector<std::uint8_t> rgb;
        for (int i = 0; i < 640 * 480; ++i) {
            rgb.insert(rgb.end(), {r, g, b});
        }
        WriteResource(file, KGraphic::EncodeTga(640, 480, rgb));
    }
    static std::array<int, 3> Pixel(int x, int y)
    {
        KDisplay::SelectReadBuffer();
        std::array<std::uint8_t, 4> p{};
        glReadPixels(x, 480 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<XGraphics> window_;
    bool opened_ = false;
};

TEST_F(OnScreenFade, EachFrameBlendsTheNewScreenOverTheOld)
{
    ASSERT_TRUE(opened_);
    MenuManager manager;
    ASSERT_TRUE(manager.ShowMenu("red.mnu"));
    std::vector<std::pair<float, std::array<int, 3>>> frames;
    manager.SetFadeObserver([&](float alpha) { frames.emplace_back(alpha, Pixel(100, 100)); });
    ASSERT_TRUE(manager.ShowMenu("blue.mnu"));
    ASSERT_EQ(frames.size(), 11u);
    for (const auto& [alpha, rgb] : frames) {
        SCOPED_TRACE(alpha);
        EXPECT_NEAR(rgb[0], 255.0 * (1.0 - alpha), 3.0);
        EXPECT_EQ(rgb[1], 0);
        EXPECT_NEAR(rgb[2], 255.0 * alpha, 3.0);
    }
    EXPECT_EQ(frames.front().second, (std::array<int, 3>{255, 0, 0})) << "the old screen alone";
    EXPECT_EQ(frames.back().second, (std::array<int, 3>{0, 0, 255})) << "the new screen opaque";
}

} // namespace
