// Bitmap fonts without a display: the glyph grid, widths and their limits, loading failures,
// the return values of drawing in a rectangle and the line breaking.
#include "font_fixture.h"

#include "XLogManager.h"
#include "test_files.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using FontLoad = FontFixture;

TEST_F(FontLoad, GlyphsSitInTheGridWithTheirWidths)
{
    // A 256-pixel picture makes 16-pixel cells; code c sits at x = (c % 16) * 16, y = (c / 16) *
    // 16, so 65 is at (16, 64) and 200 at (128, 192).
    WriteFont("grid", 256, "[Char Widths]\r\ncolorkey=ff00ff\r\n65=7\r\n200=9\r\n");
    XFont font("resources\\grid");
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.GetCellSize(), 16);
    EXPECT_EQ(font.GetHalfCell(), 8);
    EXPECT_EQ(font.GetTextureName(), "resources\\grid.tga");

    struct GlyphCase {
        unsigned char code;
        int x, y, w;
    };
    const GlyphCase cases[] = {
        {65, 16, 64, 7}, {200, 128, 192, 9}, {0, 0, 0, 16}, {255, 240, 240, 16}};
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        const XRect& glyph = font.GetGlyph(c.code);
        EXPECT_EQ(glyph.x, c.x);
        EXPECT_EQ(glyph.y, c.y);
        EXPECT_EQ(glyph.w, c.w);
        EXPECT_EQ(glyph.h, 16);
    }
    // Byte 0xC8 is negative as a signed char; the width lookup must treat it as 200.
    EXPECT_EQ(font.GetTextWidth("\xc8"), 9) << "byte 200 is glyph 200, never a negative index";
    // The literal is split because "\xc8A" would read as one hex escape; 7 + 9 + 7 = 23.
    EXPECT_EQ(font.GetTextWidth("A\xc8"
                                "A"),
              23);
    EXPECT_EQ(font.GetTextWidth(""), 0);
}

TEST_F(FontLoad, WidthsOutsideTheCellAreHeldToIt)
{
    // A 128-pixel picture gives 8-pixel cells: 40 is held to 8 and -3 to 0. There is no colorkey
    // line.
    WriteFont("wide", 128, "[Char Widths]\r\n66=40\r\n67=-3\r\n68=8\r\n");
    XFont font("resources\\wide");
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.GetCellSize(), 8);
    EXPECT_EQ(font.GetGlyph(66).w, 8);
    EXPECT_EQ(font.GetGlyph(67).w, 0);
    EXPECT_EQ(font.GetGlyph(68).w, 8);
}

TEST_F(FontLoad, WithoutWidthsFileEveryGlyphIsACell)
{
    // A 64-pixel picture gives 4-pixel cells, so "abc" is three cells, 12 pixels.
    WriteFont("plain", 64, "");
    XFont font("resources\\plain");
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.GetGlyph('x').w, 4);
    EXPECT_EQ(font.GetTextWidth("abc"), 12);
}

// Damaged widths files: each value refused is named in the log with its file, and the
// character keeps the cell width; a file cut short says how many widths it lacks.
TEST_F(FontLoad, DamagedWidthsAreLoggedAndTakeTheCell)
{
    std::string damaged = "[Char Widths]\r\ncolorkey=zz00ff\r\n";
    for (int c = 0; c < 256; ++c) {
        // Characters 65, 66 and 67 get an unparsable, a mixed and an empty value; every other
        // character is 6 wide, and the colorkey is not hexadecimal.
        const std::string value = c == 65 ? "abc" : c == 66 ? "1O" : c == 67 ? "" : "6";
        damaged += std::to_string(c) + "=" + value + "\r\n";
    }
    // The cut falls just before the line for 100, so characters 0 to 99 keep their widths and 256
    // - 100 = 156 have none.
    const std::string cut = damaged.substr(0, damaged.find("\r\n100="));
    struct Case {
        const char* label;
        std::string ini;
        std::vector<std::string> lines; // expected in the log
        int w65, w66, w68, w200;
    };
    // In the cut file 200 lies past the cut and takes the cell width, 16; with no file every glyph
    // is a cell wide.
    const Case cases[] = {
        {"bad values",
         damaged,
         {"XFont::Load: width \"abc\" of character 65 in resources\\damaged.ini refused: not a "
          "whole number; the character is a cell wide",
          "width \"1O\" of character 66 in resources\\damaged.ini refused",
          "width \"\" of character 67 in resources\\damaged.ini refused",
          "XFont::Load: colorkey \"zz00ff\" in resources\\damaged.ini refused"},
         16,
         16,
         6,
         6},
        {"cut short",
         cut,
         {"XFont::Load: resources\\damaged.ini gives no width for 156 of the 256 characters; "
          "they are a cell wide"},
         16,
         16,
         6,
         16},
        {"no file", "", {"XFont::Load: no widths file resources\\damaged.ini"}, 16, 16, 16, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case loads with the log manager shut down beforehand, then reads the file of the
        // instance that recorded the load.
        XLogManager::Shutdown();
        // The previous case's ini is removed, because WriteFont with empty text writes none.
        std::filesystem::remove(root_ / "resources" / "damaged.ini");
        WriteFont("damaged", 256, c.ini);
        XFont font("resources\\damaged");
        ASSERT_TRUE(font.IsLoaded());
        EXPECT_EQ(font.GetGlyph(65).w, c.w65);
        EXPECT_EQ(font.GetGlyph(66).w, c.w66);
        EXPECT_EQ(font.GetGlyph(68).w, c.w68);
        EXPECT_EQ(font.GetGlyph(200).w, c.w200);
        const std::string log = testfiles::Read(XLogManager::Instance()->GetLog()->GetFilePath());
        for (const std::string& line : c.lines) {
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        }
    }
    // Shut down again so later tests do not share this log.
    XLogManager::Shutdown();
}

TEST_F(FontLoad, MissingPictureIsAFailedLoadThatHoldsNothing)
{
    XFont font;
    EXPECT_FALSE(font.Load("resources\\nothere"));
    EXPECT_FALSE(font.IsLoaded());
    // A failed load leaves nothing in the texture cache.
    EXPECT_EQ(graphics_->GetTextureCache().Size(), 0u);
    // Draw still returns the character count though nothing is drawn.
    EXPECT_EQ(font.Draw(XPoint{10, 10}, "abc"), 3) << "drawing an unloaded font draws nothing";

    WriteFont("grid", 256, "");
    EXPECT_TRUE(font.Load("resources\\grid"));
    // A failed reload releases the previous picture yet leaves the glyph rectangles as they were.
    EXPECT_FALSE(font.Load("resources\\nothere"));
    EXPECT_EQ(graphics_->GetTextureCache().Size(), 0u) << "the old picture was given back";
    EXPECT_EQ(font.GetGlyph(65).x, 16) << "glyphs stay as they were";
}

TEST_F(FontLoad, PictureIsSharedAndGivenBack)
{
    WriteFont("grid", 256, "");
    {
        XFont first("resources\\grid");
        XFont second("resources\\grid");
        // Two fonts of the same name share one cache entry holding two references; once both are
        // gone the entry is removed.
        EXPECT_EQ(graphics_->GetTextureCache().Find("resources\\grid.tga")->GetReferences(), 2);
    }
    EXPECT_EQ(graphics_->GetTextureCache().Size(), 0u);
}

TEST_F(FontLoad, FontOutlivingItsGraphicsManagerDoesNotTouchTheNextOne)
{
    WriteFont("grid", 256, "");
    auto font = std::make_unique<XFont>("resources\\grid");
    // The first font's manager is destroyed while the font lives on; releasing that font later
    // must not lower the count of the new manager's entry, which stays at 1.
    graphics_.reset();
    graphics_ = std::make_unique<XGraphics>();
    graphics_->InitHeadless(640, 480);
    XFont other("resources\\grid");
    font.reset();
    EXPECT_EQ(graphics_->GetTextureCache().Find("resources\\grid.tga")->GetReferences(), 1);
}

// Glyphs a..z and the other printable characters 5 pixels, the blank 3, in 16-pixel cells.
class FontText : public FontFixture {
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        WriteFont("text", 256, WidthsFile(5, "32=3\r\n98=7\r\n99=6\r\n"));
        font_ = std::make_unique<XFont>("resources\\text");
        ASSERT_TRUE(font_->IsLoaded());
    }
    std::unique_ptr<XFont> font_;
};

TEST_F(FontText, DrawInRectCountsWhatFitsOrGivesTheEdgeItWouldCross)
{
    struct RectCase {
        const char* text;
        bool centre;
        int expected;
    };
    // Rectangle x 10..30; a = 5, b = 7, c = 6 pixels.
    const RectCase cases[] = {
        {"abc", false, 3},    // 18 pixels fit
        {"abcb", false, 35},  // the fourth would end at 35
        {"bbbb", false, 31},  // the third would end at 31
        {"ab", true, 2},      // centred from x 14
        {"abcbab", true, 32}, // wider than the box: starts left of it at x 2
        {"", false, 0},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The rectangle spans x 10 to 30. When all fits the count is returned; otherwise it is the
        // x where the first non-fitting character would end. "abcb": 10 + 5 + 7 + 6 = 28, then b
        // ends at 35. Centred "abcbab" is 37 wide, so it starts at 10 + (20 - 37) / 2 = 2 and the
        // final a ends at 32.
        EXPECT_EQ(font_->DrawInRect(XRect(10, 50, 20, 16), c.text, c.centre), c.expected);
    }
    EXPECT_EQ(font_->Draw(XPoint{0, 0}, "abc"), 3);
    EXPECT_EQ(font_->Draw(XPoint{0, 0}, ""), 0);
}

TEST_F(FontText, LinesBreakAtBlanksAndLineFeeds)
{
    struct WrapCase {
        const char* text;
        int width;
        const char* line;
        int next;
    };
    // The result is where the next line starts, or -1 when the rest fits; a line fits only when
    // strictly narrower than the rectangle. "aaa aaa " is 15 + 3 + 15 + 3 = 36, and the third word
    // would cross 40. A blank ending a line stays in it, a line feed does not, and a word too long
    // for any line is broken after the 7 a's that measure 35.
    const WrapCase cases[] = {
        {"aaa aaa", 40, "aaa aaa", -1},
        {"aaa aaa aaa", 40, "aaa aaa ", 8},
        {"aaaaa ab", 40, "aaaaa ", 6}, // "aaaaa ab" is exactly 40: no fit
        {"aaaaa ab", 41, "aaaaa ab", -1},
        {"aaa\naaa", 40, "aaa", 4},
        {"aaa\n", 40, "aaa", 4}, // the next call gets an empty text
        {"", 40, "", -1},
        {"\n\naa", 40, "", 1},
        {"aa aaaaaaaaaaaa", 40, "aa ", 3}, // the long word begins the next line
        {"aaaaaaaaaa", 40, "aaaaaaa", 7},  // wider than the line on its own: broken
        {"aaaaaaaa aa", 40, "aaaaaaa", 7},
        {"ab", 0, "a", 1}, // even a zero-wide rectangle consumes a character
        {"a", 0, "a", -1},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        std::string line = "stale";
        // The line starts as "stale" to show it is replaced, not appended to; DrawWrappedLine must
        // return the same start.
        EXPECT_EQ(font_->MeasureWrappedLine(line, XRect(0, 0, c.width, 16), c.text), c.next);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(font_->DrawWrappedLine(XRect(0, 0, c.width, 16), c.text, false), c.next);
    }
}

TEST_F(FontText, WrappingALongTextAlwaysEnds)
{
    const std::string text = "a aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b\n\ncc aaaaaaaaaaaaaaaaaaa";
    for (const int width : {0, 1, 4, 9, 23, 40}) {
        SCOPED_TRACE(width);
        std::string_view rest = text;
        std::string joined;
        // Each call must consume at least one character; the bound stops a runaway loop.
        int calls = 0;
        // A correct wrap needs at most one call per character, so that count bounds the loop.
        for (; calls <= static_cast<int>(text.size()); ++calls) {
            std::string line;
            const int next = font_->MeasureWrappedLine(line, XRect(0, 0, width, 16), rest);
            joined += line;
            if (next < 0) {
                break;
            }
            ASSERT_GT(next, 0);
            ASSERT_LE(next, static_cast<int>(rest.size()));
            rest.remove_prefix(static_cast<std::size_t>(next));
        }
        EXPECT_LE(calls, static_cast<int>(text.size()));
        std::string withoutFeeds = text;
        // Line feeds are consumed without entering any line, so the joined lines equal the text
        // without them.
        std::erase(withoutFeeds, '\n');
        EXPECT_EQ(joined, withoutFeeds) << "no character is lost or repeated";
    }
}

} // namespace
