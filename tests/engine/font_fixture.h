// A font written by the test itself: a blank glyph picture of a chosen size and a widths file,
// in a data root of its own, loaded through a headless graphics manager.
#pragma once

#include "XFont.h"
#include "XGraphics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class FontFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // resources/<stem>.tga of size x size pixels, and resources/<stem>.ini holding iniText
    // (no .ini when iniText is empty).
    void WriteFont(const std::string& stem, int size, const std::string& iniText);
    // "[Char Widths]" with every character `width` pixels wide except those in `special`
    // ("65=7\r\n..." lines appended after).
    static std::string WidthsFile(int width, const std::string& special);

    std::filesystem::path root_;
    std::unique_ptr<XGraphics> graphics_;
};
