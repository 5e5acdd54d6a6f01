// fontgen: renders a bitmap font for the game from an installed TrueType face.
//   fontgen --family NAME --style NAME --size PIXELS [--cell PIXELS, default: fit]
//           [--effect none|shadow|outline] [--edge PIXELS]
//           [--fill RRGGBB[:RRGGBB]] [--edge-colour RRGGBB] --out STEM
#include "FontFile.h"
#include "FontFiles.h"
#include "GlyphAtlas.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Accepts exactly six hex digits, checked before strtoul, so signs, spaces and a 0x prefix are
// refused. Each shift and cast keeps one byte, so ff8000 gives 255, 128, 0.
bool ParseRgb(const std::string& text, Rgb& out)
{
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
    }
    const unsigned long value = std::strtoul(text.c_str(), nullptr, 16);
    out = Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
              static_cast<std::uint8_t>(value)};
    return true;
}

// Parses a whole decimal string within low..high inclusive. The empty check matters because strtol
// on an empty string returns 0 with end already on the terminator, which would pass as 0 when low
// is 0. Trailing text such as 12px leaves end on 'p' and is refused.
bool ParseInt(const std::string& text, int low, int high, int& out)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// Prints the message to stderr and returns 1, for use as the exit status.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "fontgen: %s\n", message.c_str());
    return 1;
}

// SDL_ttf and fontconfig for the length of one run.
class Libraries {
public:
    // Records whether TTF_Init succeeded, so that the destructor calls TTF_Quit only after a
    // successful start; FcFini runs in either case.
    Libraries() : ttf_(TTF_Init() == 0) {}
    ~Libraries()
    {
        if (ttf_) {
            TTF_Quit();
        }
        FcFini();
    }
    // Copying is disabled so that one run can never shut the libraries down twice.
    Libraries(const Libraries&) = delete;
    Libraries& operator=(const Libraries&) = delete;
    bool Ready() const { return ttf_; }

private:
    bool ttf_;
};

int Run(const std::map<std::string, std::string>& options)
{
    // Returns the fallback when the option was not given. main stores each flag with its value, so
    // an option given twice keeps the last one.
    auto option = [&](const std::string& name, const std::string& fallback) {
        const auto found = options.find(name);
        return found == options.end() ? fallback : found->second;
    };
    const std::string family = option("--family", "");
    const std::string style = option("--style", "Book");
    const std::string stem = option("--out", "");
    if (family.empty() || stem.empty()) {
        return Fail("--family and --out are required");
    }
    int pixelSize = 0;
    AtlasStyle atlasStyle;
    if (!ParseInt(option("--size", ""), 4, 128, pixelSize) ||
        !ParseInt(option("--cell", "0"), 0, 256, atlasStyle.cell) ||
        !ParseInt(option("--edge", "1"), 1, 8, atlasStyle.edge)) {
        return Fail(
            "--size (4..128), --cell (0 = automatic, up to 256) or --edge (1..8) is not valid");
    }
    const std::string effect = option("--effect", "shadow");
    if (effect == "none") {
        atlasStyle.effect = GlyphEffect::None;
    } else if (effect == "shadow") {
        atlasStyle.effect = GlyphEffect::Shadow;
    } else if (effect == "outline") {
        atlasStyle.effect = GlyphEffect::Outline;
    } else {
        return Fail("unknown effect " + effect);
    }
    // A fill without a colon is used for both ends, giving a solid colour; ff0000:0000ff runs from
    // red at the top to blue at the bottom.
    const std::string fill = option("--fill", "ebebeb");
    const std::size_t colon = fill.find(':');
    if (!ParseRgb(fill.substr(0, colon), atlasStyle.fillTop) ||
        !ParseRgb(colon == std::string::npos ? fill : fill.substr(colon + 1),
                  atlasStyle.fillBottom) ||
        !ParseRgb(option("--edge-colour", "000000"), atlasStyle.edgeColour)) {
        return Fail("colours are written RRGGBB");
    }

    // The libraries start only once every option is valid. They are declared before face and
    // atlas, so those are destroyed first, before the libraries shut down.
    const Libraries libraries;
    if (!libraries.Ready()) {
        return Fail(std::string("SDL_ttf did not start: ") + TTF_GetError());
    }
    const std::string file = FindFontFile(family, style);
    if (file.empty()) {
        return Fail("no installed font \"" + family + "\" in style \"" + style +
                    "\" (see tools/deps.txt)");
    }
    const FontFace face(file, pixelSize);
    if (!face.IsOpen()) {
        return Fail("cannot open " + file + ": " + TTF_GetError());
    }
    GlyphAtlas atlas;
    std::string error;
    // Files are written only after a complete atlas is built; both calls report through the same
    // error string.
    if (!BuildAtlas(face, atlasStyle, atlas, error) || !WriteFontFiles(stem, atlas, error)) {
        return Fail(stem + ": " + error);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Every argument must be a --name followed by a value, so a trailing flag without one
        // prints the usage. Names are not checked here, and Run ignores any it does not look up.
        if (name.rfind("--", 0) != 0 || i + 1 >= argc) {
            return Fail("usage: fontgen --family NAME [--style NAME] --size PX [--cell PX] "
                        "[--effect none|shadow|outline] [--edge PX] [--fill RRGGBB[:RRGGBB]] "
                        "[--edge-colour RRGGBB] --out STEM");
        }
        options[name] = argv[++i];
    }
    return Run(options);
}
