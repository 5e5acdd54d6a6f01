/*
 * Builds one scratch data root for the quellbay fuzzers and fills it with what their loaders read.
 * Prepare points the data and user folders at that root and copies every bundled .xml and .mnu
 * file into its resources folder. While copying, it scans their text for picture names and "fnt_"
 * stems. It then writes a generated picture for each picture name, and a glyph sheet plus a widths
 * file for each stem, before it starts headless graphics. WriteResource puts every file under the
 * root, both these and the fuzzers' own inputs, so Prepare must run first.
 */
#include "quellbay_root.h"
#include "scratch_folder.h"

#include "XGraphics.h"
#include "quiet_log.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace fuzzroot {
namespace {

std::string gRoot;
std::unique_ptr<XGraphics> gGraphics;

// The 18-byte header stores width and height low byte first at offsets 12 to 15, followed by 4
// bytes per pixel; Picture(64, 64) puts 64 and 0 at offsets 12 and 13 and adds 16,384 pixel bytes.
std::string Picture(int width, int height)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    bytes.append(static_cast<std::size_t>(width * height * 4), '\x7f');
    return bytes;
}

std::string FontWidths()
{
    std::string text = "[Char Widths]\ncolorkey=0\n";
    // Character c gets width 4 + c % 9, so widths run from 4 to 12; for example, c = 10 gives the
    // line "10=5".
    for (int c = 0; c < 256; ++c)
        text += std::to_string(c) + "=" + std::to_string(4 + c % 9) + "\n";
    return text;
}

bool IsNameByte(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '\\' || c == '/';
}

// Each name in text that ends in one of the suffixes (a picture file).
void FindPictures(const std::string& text, std::set<std::string>& names)
{
    for (const char* suffix : {".tga", ".png", ".TGA", ".PNG"}) {
        for (std::size_t at = text.find(suffix); at != std::string::npos;
             at = text.find(suffix, at + 1)) {
            std::size_t begin = at;
            // The scan walks back only over name bytes, and a dot is not one, so "door.blue.tga"
            // yields "blue.tga"; a suffix with nothing before it is skipped.
            while (begin > 0 && IsNameByte(text[begin - 1]))
                --begin;
            if (begin < at)
                names.insert(text.substr(begin, at - begin + 4));
        }
    }
}

// Each "fnt_..." stem in text (a font).
void FindFonts(const std::string& text, std::set<std::string>& stems)
{
    for (std::size_t at = text.find("fnt_"); at != std::string::npos;
         at = text.find("fnt_", at + 1)) {
        std::size_t end = at + 4;
        // A stem also stops at a path separator, so "fnt_main\\big" gives "fnt_main".
        while (end < text.size() && IsNameByte(text[end]) && text[end] != '\\' && text[end] != '/')
            ++end;
        stems.insert(text.substr(at, end - at));
    }
}

// The bundled object and menu files as they are, and every picture and font they name as a
// stand-in, each written once.
void WriteStandIns()
{
    const fs::path resources = fs::path(FUZZ_SOURCE_DIR) / "data" / "quellbay" / "resources";
    std::set<std::string> pictures;
    std::set<std::string> fonts;
    std::error_code error;
    // Because the error code is passed, a resources folder that cannot be read yields no entries
    // instead of throwing.
    for (const auto& entry : fs::recursive_directory_iterator(resources, error)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".xml" && extension != ".mnu"))
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        WriteResource(entry.path().lexically_relative(resources).string(), text);
        FindPictures(text, pictures);
        FindFonts(text, fonts);
    }
    const std::string standIn = Picture(64, 64);
    for (const std::string& name : pictures)
        WriteResource(name, standIn);
    const std::string glyphs = Picture(128, 128);
    const std::string widths = FontWidths();
    for (const std::string& stem : fonts) {
        WriteResource(stem + ".tga", glyphs);
        WriteResource(stem + ".ini", widths);
    }
}

} // namespace

void WriteResource(std::string_view name, std::string_view bytes)
{
    std::string relative(name);
    // Backslashed names become subfolders, so "maps\\fuzz.map" lands in resources/maps under the
    // root that Prepare set.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const fs::path path = fs::path(gRoot) / "resources" / relative;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Prepare()
{
    // Repeat calls return at once, so the root and graphics are made only once per process.
    if (!gRoot.empty())
        return;
    gRoot = fuzzing::ScratchFolder("quellbay");
    const char* made = gRoot.c_str();
    setenv("QUELLBAY_DATA_DIR", made, 1);
    setenv("XDG_DATA_HOME", made, 1);
    fuzzing::QuietQuellbayLog();
    WriteStandIns();
    gGraphics = std::make_unique<XGraphics>();
    gGraphics->InitHeadless(640, 480);
}

XGraphics* Graphics()
{
    return gGraphics.get();
}

} // namespace fuzzroot
