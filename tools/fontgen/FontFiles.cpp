/*
 * Turns a GlyphAtlas into the two files a font needs: a square, uncompressed 32-bit TGA of the
 * atlas and a width table. The table starts with the colour key and then gives a width for each
 * code from 0 to 255. Both go through WriteReplacing, and the table is written only after the
 * picture has been written.
 */
#include "FontFiles.h"
#include "WriteReplacing.h"

#include <cstdio>
#include <string>

namespace {

// Writes the low byte and then the high byte, so 512 becomes 0x00, 0x02.
void PutLittle16(std::string& out, int value)
{
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

std::string EncodeTga(const GlyphAtlas& atlas)
{
    std::string out;
    out.reserve(18 + atlas.rgba.size());
    out.push_back(0); // no image id
    out.push_back(0); // no colour map
    out.push_back(2); // uncompressed true colour
    // Five zero bytes describe an empty colour map; the two zeros after them are the picture's x
    // and y origin.
    out.append(5, '\0');
    PutLittle16(out, 0);
    PutLittle16(out, 0);
    // Width and height are both atlas.size, so the picture is square.
    PutLittle16(out, atlas.size);
    PutLittle16(out, atlas.size);
    out.push_back(32);
    out.push_back(0x28); // 8 alpha bits, rows stored top first
    // Reorders each pixel from red, green, blue, alpha into the blue, green, red, alpha order TGA
    // stores.
    for (std::size_t i = 0; i < atlas.rgba.size(); i += 4) {
        out.push_back(static_cast<char>(atlas.rgba[i + 2]));
        out.push_back(static_cast<char>(atlas.rgba[i + 1]));
        out.push_back(static_cast<char>(atlas.rgba[i]));
        out.push_back(static_cast<char>(atlas.rgba[i + 3]));
    }
    return out;
}

std::string EncodeWidths(const GlyphAtlas& atlas)
{
    char key[16];
    // The key is written as six lowercase hex digits.
    std::snprintf(key, sizeof key, "%06x", static_cast<unsigned>(kAtlasColourKey));
    std::string out = "[Char Widths]\r\ncolorkey=" + std::string(key) + "\r\n";
    // Every line of the table ends with CRLF.
    for (int code = 0; code < 256; ++code) {
        out += std::to_string(code) + "=" +
               std::to_string(atlas.widths[static_cast<std::size_t>(code)]) + "\r\n";
    }
    return out;
}

} // namespace

bool WriteFontFiles(const std::string& stem, const GlyphAtlas& atlas, std::string& error)
{
    // The table is written only if the picture was written; on failure, error describes the first
    // write that failed.
    return WriteReplacing(stem + ".tga", EncodeTga(atlas), error) &&
           WriteReplacing(stem + ".ini", EncodeWidths(atlas), error);
}
