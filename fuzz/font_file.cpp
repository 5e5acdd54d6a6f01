// Feeds arbitrary glyph-width files (.ini) to the bitmap font beside a fixed picture. Whatever
// widths it reads, measuring and line wrapping must stay inside the text and always move on.
#include "XFont.h"
#include "quellbay_root.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzroot::Prepare();
    // The glyph picture stays the same for every run, so it is written once here; each run
    // replaces only the widths file beside it.
    std::string picture(18, '\0');
    picture[2] = 2;
    picture[12] = 0;
    picture[13] = 1; // 256 x 256
    picture[14] = 0;
    picture[15] = 1;
    picture[16] = 32;
    picture[17] = 0x28;
    picture.append(256 * 256 * 4, '\x40');
    fuzzroot::WriteResource("fnt_fuzz.tga", picture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::WriteResource("fnt_fuzz.ini",
                            std::string_view(reinterpret_cast<const char*>(data), size));
    XFont font;
    if (!font.Load("resources\\fnt_fuzz"))
        return 0;
    std::string text;
    // The text holds every byte value from 255 down to 0, then spaces and a line break, so all 256
    // characters get measured and wrapping meets real break points; it comes to 262 bytes.
    for (int c = 255; c >= 0; --c)
        text += static_cast<char>(c);
    text += " a b\nc";
    (void)font.GetTextWidth(text);
    for (const int width : {0, 1, 7, 64, 640}) {
        std::size_t at = 0;
        int lines = 0;
        while (at < text.size()) {
            std::string line;
            const int next =
                font.MeasureWrappedLine(line, {0, 0, width, 20}, std::string_view(text).substr(at));
            if (next < 0)
                break;
            // Each line must take at least one byte and no more than remain, so 262 bytes allow at
            // most 262 lines; the count check turns a loop that never ends into a crash.
            Check(next > 0 && static_cast<std::size_t>(next) <= text.size() - at);
            at += static_cast<std::size_t>(next);
            Check(++lines <= static_cast<int>(text.size()));
        }
    }
    return 0;
}
