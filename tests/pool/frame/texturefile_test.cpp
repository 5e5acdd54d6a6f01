/*
 * Tests loading BMP pictures from the user folder into device textures. A picture loaded alone
 * becomes a 32-bit ARGB texture. Paired with a companion picture, the companion's blue channel
 * becomes the alpha of a 16-bit A4R4G4B4 texture. The fixture writes small solid-colour BMPs with
 * SDL and replaces the message-box hook, so each load failure is collected as "caption: text" and
 * can be checked in order.
 */
#include "TextureFile.h"

#include "Folders.h"
#include "Hooks.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Members are destroyed in reverse order, so scoped goes before boxes, which its message-box hook
// appends to.
struct TextureFileFixture : public testing::Test {
    TextureFileFixture()
    {
        DeviceCaps caps;
        caps.MaxTextureWidth = caps.MaxTextureHeight = 2048;
        device = std::make_unique<Device>(std::make_unique<RecordingBackend>(), PresentParameters{},
                                          caps);
        Hooks hooks;
        hooks.messageBox = [this](const MessageBoxRequest& r) {
            boxes.push_back(r.caption + ": " + r.text);
            return MessageResultOk;
        };
        scoped = std::make_unique<ScopedHooks>(hooks);
    }

    void WriteBmp(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        const std::filesystem::path path = UserFolder() / name;
        std::filesystem::create_directories(path.parent_path());
        // The picture is 3 by 2 pixels of 24-bit RGB, and every pixel gets the given colour.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
        // ASSERT_EQ in a void helper only leaves the helper, not the calling test.
        ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
        SDL_FreeSurface(s);
    }

    std::uint16_t FirstTexel(Texture& texture)
    {
        LockedRect locked;
        EXPECT_EQ(texture.LockRect(0, locked), DeviceOk);
        // Reads the first 16-bit texel of level 0 while the rect is locked, then unlocks it.
        const std::uint16_t texel = *static_cast<const std::uint16_t*>(locked.Bits);
        texture.UnlockRect(0);
        return texel;
    }

    std::unique_ptr<Device> device;
    std::vector<std::string> boxes;
    std::unique_ptr<ScopedHooks> scoped;
};

} // namespace

TEST_F(TextureFileFixture, AlphaComesFromTheCompanionsBlueChannel)
{
    WriteBmp("texture/pic.bmp", 0x30, 0x60, 0x90);
    struct Case {
        std::uint8_t blue;
        std::uint16_t texel;
    };
    // The colour 0x30, 0x60, 0x90 keeps its top nibbles 3, 6 and 9 as R, G and B. The companion's
    // blue gives A: 0xFF gives F, 0x00 gives 0, 0x88 gives 8. The companion's red and green are
    // ignored.
    for (const Case c : {Case{0xFF, 0xF369}, Case{0x00, 0x0369}, Case{0x88, 0x8369}}) {
        WriteBmp("texture/pic_a.bmp", 0x12, 0x34, c.blue);
        std::shared_ptr<Texture> texture;
        EXPECT_EQ(
            LoadAlphaTexture(device.get(), "texture\\pic.bmp", "texture\\pic_a.bmp", &texture), 1);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->PixelFormat(), FMT_A4R4G4B4);
        EXPECT_EQ(texture->Width(), 3u);
        EXPECT_EQ(FirstTexel(*texture), c.texel) << std::hex << int{c.blue};
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TextureFileFixture, EachMissingPictureIsNamed)
{
    WriteBmp("texture/pic.bmp", 0x30, 0x60, 0x90);
    std::shared_ptr<Texture> texture;
    // A missing companion is reported by name. The texture is still made from the colour picture
    // with full alpha, 0xF369.
    LoadAlphaTexture(device.get(), "texture\\pic.bmp", "texture\\gone_a.bmp", &texture);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error: Failed to load texture\\gone_a.bmp."}));
    ASSERT_NE(texture, nullptr) << "the colour picture keeps its own alpha";
    EXPECT_EQ(FirstTexel(*texture), 0xF369);

    boxes.clear();
    texture.reset();
    // texture was reset first, so its staying null shows nothing was made. Both names are
    // reported, colour picture first.
    LoadAlphaTexture(device.get(), "texture\\none.bmp", "texture\\none_a.bmp", &texture);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error: Failed to load texture\\none.bmp.",
                                               "Error: Failed to load texture\\none_a.bmp."}));
    EXPECT_EQ(texture, nullptr);

    EXPECT_EQ(LoadTextureFromFile(device.get(), "texture\\none.bmp", &texture), ResultFail);
    // Loaded alone, the picture becomes A8R8G8B8 and reads back as opaque RGBA of the written
    // colour.
    ASSERT_EQ(LoadTextureFromFile(device.get(), "texture\\pic.bmp", &texture), ResultOk);
    EXPECT_EQ(texture->PixelFormat(), FMT_A8R8G8B8);
    const std::vector<std::uint8_t> rgba = texture->ToRgba();
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 4),
              (std::vector<std::uint8_t>{0x30, 0x60, 0x90, 0xFF}));
}
