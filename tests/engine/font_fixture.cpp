/*
 * Gives each font test a private data root under XDG_DATA_HOME: SetUp creates its resources
 * folder, points QUELLBAY_DATA_DIR at it and brings up a headless XGraphics, and TearDown destroys
 * that manager before clearing the variable. WriteFont places a solid picture and an optional
 * widths file in that folder, and WidthsFile builds the text for such a file.
 */
#include "font_fixture.h"

#include "graphic_pictures.h"

#include <cstdlib>
#include <fstream>

void FontFixture::SetUp()
{
    root_ = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "data";
    std::filesystem::create_directories(root_ / "resources");
    setenv("QUELLBAY_DATA_DIR", root_.c_str(), 1);
    graphics_ = std::make_unique<XGraphics>();
    graphics_->InitHeadless(640, 480);
}

void FontFixture::TearDown()
{
    graphics_.reset();
    unsetenv("QUELLBAY_DATA_DIR");
}

void FontFixture::WriteFont(const std::string& stem, int size, const std::string& iniText)
{
    const std::filesystem::path base = root_ / "resources" / stem;
    ASSERT_TRUE(graphic_test::WriteTga(base.string() + ".tga",
                                       graphic_test::SolidPicture(size, size, 0xff00ff00)));
    // Empty text writes no .ini, so the font loads with no widths file at all.
    if (!iniText.empty()) {
        std::ofstream(base.string() + ".ini", std::ios::binary) << iniText;
    }
}

std::string FontFixture::WidthsFile(int width, const std::string& special)
{
    // `special` lines come before the generated ones for the same codes; FontText expects b at 7
    // though 98=5 follows, so the earlier line is the one that counts.
    std::string text = "[Char Widths]\r\ncolorkey=ff00ff\r\n" + special;
    for (int c = 0; c < 256; ++c) {
        text += std::to_string(c) + "=" + std::to_string(width) + "\r\n";
    }
    return text;
}
