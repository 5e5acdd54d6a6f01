/*
 * Loads a bitmap font from two files: a glyph picture laid out as a 16 x 16 grid of square cells,
 * and a widths settings file. From them it builds one source rectangle per character code, and
 * then draws, measures and wraps text with those rectangles. Load must succeed before anything is
 * drawn; until then picture_ is null and DrawGlyph does nothing. Drawing, measuring and line
 * breaking all read the same glyphs_ table, so their widths always agree. The picture is borrowed
 * from the graphics manager's texture cache, and is given back only while that same manager,
 * recognised by its generation, still exists.
 */
#include "XFont.h"

#include "XGraphics.h"
#include "XIniReader.h"
#include "XLogManager.h"
#include "XPaths.h"
#include "XString.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace {

// Same rule as the pictures, so the widths always come from beside the glyph picture.
std::string ResolveDataPath(const std::string& fileName)
{
    const std::filesystem::path native = ToNativePath(fileName);
    // An absolute path is used unchanged; a relative one such as fonts/small.ini becomes
    // DataRoot()/fonts/small.ini.
    return native.is_absolute() ? native.string() : (DataRoot() / native).string();
}

// A width must be a whole decimal number (a sign allowed); anything else in the file is damage,
// and its prefix rule would read "1O" as 1 and "abc" as 0.
bool IsWholeNumber(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    // Trailing '\r' is trimmed as well, so a value on a line ending in CR LF still passes.
    const std::size_t last = text.find_last_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return false;
    }
    // The value is now trimmed, e.g. " -12\r" becomes "-12".
    text = text.substr(first, last - first + 1);
    if (text.front() == '-' || text.front() == '+') {
        text.remove_prefix(1);
    }
    // A lone sign fails here, because nothing is left once it is removed.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A colour key of six hexadecimal digits at most, "0x" allowed.
bool IsHexColour(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return false;
    }
    text = text.substr(first, last - first + 1);
    // A bare "0x" is not stripped; it then fails on the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    return !text.empty() && text.size() <= 8 &&
           text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

} // namespace

XFont::XFont() = default;

XFont::XFont(const std::string& stem)
{
    Load(stem);
}

XFont::~XFont()
{
    // Goes through ReleasePicture so that the generation check also applies at destruction.
    ReleasePicture();
}

void XFont::ReleasePicture()
{
    XGraphics* const graphics = XGraphics::Instance();
    // The picture goes back only to the manager that handed it out; a newer manager has another
    // generation, and a destroyed one leaves Instance() null.
    if (picture_ != nullptr && graphics != nullptr && graphics->GetGeneration() == generation_) {
        graphics->GetTextureCache().ReleaseByName(textureName_);
    }
    // Cleared on every path, so IsLoaded turns false even when nothing was given back.
    picture_ = nullptr;
}

bool XFont::Load(const std::string& stem)
{
    const std::string iniName = stem + ".ini";
    // A missing widths file is not fatal: every lookup below finds nothing, and each character
    // gets the full cell width.
    const XIniReader widths(ResolveDataPath(iniName));
    XLogManager* const log = XLogManager::Instance();
    if (!widths.IsOpen()) {
        log->Log(1, "XFont::Load: no widths file " + iniName + "; every character is a cell wide");
    }
    // Key 0 stays when colorkey is absent or refused; the log message calls that "black is
    // transparent".
    unsigned key = 0;
    if (const auto colour = widths.GetRaw("", "Char Widths", "colorkey")) {
        if (IsHexColour(*colour)) {
            key = HexStringToInt(*colour);
        } else {
            log->Log(1, "XFont::Load: colorkey \"" + std::string(*colour) + "\" in " + iniName +
                            " refused: not a hexadecimal colour; black is transparent");
        }
    }

    // The old picture is released before the new one is acquired, so a failed Load leaves the font
    // unloaded while glyphs_ keeps the earlier rectangles.
    ReleasePicture();
    textureName_ = stem + ".tga";
    XGraphics* const graphics = XGraphics::Instance();
    if (graphics == nullptr) {
        XLogManager::Instance()->Log(1, "XFont::Load: no graphics manager for " + textureName_);
        return false;
    }
    XTextureCache& cache = graphics->GetTextureCache();
    // Only the low 24 bits of the key are passed. A picture narrower than 16 pixels is refused
    // below, because its cell size would come out as 0.
    XPicture* const picture = cache.Acquire(textureName_, true, static_cast<int>(key & 0xffffff));
    // A missing file of a picture type loads as an empty picture; that is no font either.
    if (picture == nullptr || picture->GetWidth() < 16) {
        if (picture != nullptr) {
            // Drops the reference Acquire just took, so the refused picture is not left held in
            // the cache.
            cache.Release(picture);
        }
        XLogManager::Instance()->Log(1, "XFont::Load: no glyph picture " + textureName_);
        return false;
    }
    picture_ = picture;
    // Recorded so that ReleasePicture can later tell whether this manager still exists.
    generation_ = graphics->GetGeneration();
    // A 256-pixel-wide picture gives cell 16 and half cell 8; the height is not checked, and rows
    // are assumed to be cells of the same size.
    cell_ = picture->GetWidth() / 16;
    halfCell_ = cell_ / 2;

    log->Log(150, "Font sizes for: " + stem);
    log->Log(150, "x, y, w, h");
    int missing = 0;
    // The keys are "0" to "255"; an absent or refused entry leaves the width at one cell.
    for (int c = 0; c < 256; ++c) {
        int given = cell_;
        if (const auto text = widths.GetRaw("", "Char Widths", std::to_string(c))) {
            if (IsWholeNumber(*text)) {
                given = StringToInt(*text);
            } else {
                log->LogFormat(1,
                               "XFont::Load: width \"%s\" of character %d in %s refused: not a "
                               "whole number; the character is a cell wide",
                               std::string(*text).c_str(), c, iniName.c_str());
            }
        } else {
            ++missing;
        }
        // With cell 16, "20" becomes 16 and "-3" becomes 0, and both are logged; a width-0 glyph
        // draws nothing and advances the pen by nothing.
        const int width = std::clamp(given, 0, cell_);
        if (width != given) {
            log->LogFormat(1, "XFont::Load: width %d of character %d in %s is outside 0..%d", given,
                           c, iniName.c_str(), cell_);
        }
        XRect& glyph = glyphs_[static_cast<std::size_t>(c)];
        // For c = 65 and cell 16: column 1, row 4, so the rectangle is (16, 64, width, 16).
        glyph = XRect((c % 16) * cell_, (c / 16) * cell_, width, cell_);
        log->Log(150, glyph.ToString(", "));
    }
    // Only when the file opened, because a missing file was already logged once above.
    if (widths.IsOpen() && missing > 0) {
        // A cut or damaged file loses its widths silently otherwise: the text is mis-spaced.
        log->LogFormat(1,
                       "XFont::Load: %s gives no width for %d of the 256 characters; they are a "
                       "cell wide",
                       iniName.c_str(), missing);
    }
    return true;
}

void XFont::DrawGlyph(char c, int x, int y)
{
    // Indexing by unsigned char maps codes above 127 to 128..255 instead of negative indices.
    const XRect& glyph = glyphs_[static_cast<unsigned char>(c)];
    // With no picture, every glyph is skipped, but the callers still advance by the stored widths.
    if (picture_ == nullptr || glyph.w <= 0) {
        return;
    }
    // The source region is passed as left, top, right and bottom edges.
    picture_->GetGraphic().DrawRegionBlended(
        static_cast<float>(glyph.x), static_cast<float>(glyph.y),
        static_cast<float>(glyph.x + glyph.w), static_cast<float>(glyph.y + glyph.h),
        static_cast<short>(x), static_cast<short>(y));
}

int XFont::Draw(const XPoint& position, std::string_view text)
{
    // Screen coordinates are 16-bit, as the blits take them.
    short x = static_cast<short>(position.x);
    // Raised by half a cell, so position.y is the vertical centre of the drawn line.
    const int y = position.y - halfCell_;
    for (const char c : text) {
        DrawGlyph(c, x, y);
        x = static_cast<short>(x + GlyphWidth(c));
    }
    // The full length is returned, including glyphs that drew nothing.
    return static_cast<int>(text.size());
}

int XFont::GetTextWidth(std::string_view text) const
{
    int width = 0;
    for (const char c : text) {
        width += GlyphWidth(c);
    }
    return width;
}

int XFont::DrawInRect(const XRect& rect, std::string_view text, bool centre)
{
    int x = rect.x;
    if (centre) {
        // For rect.w 100 and a text width of 60, x moves right by 20; text wider than the
        // rectangle moves it left.
        x += (rect.w - GetTextWidth(text)) / 2;
    }
    const int y = rect.y - halfCell_;
    for (const char c : text) {
        const int width = GlyphWidth(c);
        // With the rectangle spanning 0..100, x 90 and width 16, this returns 106 and draws no
        // further characters.
        if (x + width > rect.x + rect.w) {
            return x + width;
        }
        DrawGlyph(c, x, y);
        x += width;
    }
    return static_cast<int>(text.size());
}

int XFont::BreakLine(std::string& line, int width, std::string_view text) const
{
    line.clear();
    int used = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t found = text.find_first_of(" \n", start);
        const bool lineFeed = found != std::string_view::npos && text[found] == '\n';
        // A blank stays with its word so that its width is counted; a line feed is left out. In
        // "ab cd" the first word is "ab " and next is 3.
        const std::size_t wordEnd = found == std::string_view::npos ? text.size()
                                    : lineFeed                      ? found
                                                                    : found + 1;
        const std::size_t next = found == std::string_view::npos ? text.size() : found + 1;
        const std::string_view word = text.substr(start, wordEnd - start);
        const int wordWidth = GetTextWidth(word);
        // Because of >=, a line must stay strictly narrower than width: with width 50, used 40 and
        // a word of width 10, the line breaks.
        if (used + wordWidth >= width) {
            if (!line.empty()) {
                // The word that did not fit starts the next line; this line keeps the blank of the
                // word before it.
                return static_cast<int>(start);
            }
            // A word wider than the whole line: break inside it, at least one character, so
            // a caller looping over lines always gets further.
            std::size_t taken = 0;
            int takenWidth = 0;
            // taken == 0 forces the first character in even when it alone is wider than the line.
            while (taken < word.size() &&
                   (taken == 0 || takenWidth + GlyphWidth(word[taken]) < width)) {
                takenWidth += GlyphWidth(word[taken]);
                ++taken;
            }
            line.assign(word.substr(0, taken));
            if (taken < word.size()) {
                return static_cast<int>(start + taken);
            }
            // When text ends in a line feed, this returns text.size(), and the next call gives an
            // empty line and -1.
            return lineFeed || next < text.size() ? static_cast<int>(next) : -1;
        }
        line.append(word);
        used += wordWidth;
        if (lineFeed) {
            // The line feed is consumed, and the next line starts just after it.
            return static_cast<int>(next);
        }
        start = next;
    }
    // Everything fitted, so nothing is left for another line.
    return -1;
}

int XFont::DrawWrappedLine(const XRect& rect, std::string_view text, bool centre)
{
    std::string line;
    // The line is broken first and then drawn inside rect; DrawInRect's return value is dropped.
    const int next = BreakLine(line, rect.w, text);
    DrawInRect(rect, line, centre);
    return next;
}

int XFont::MeasureWrappedLine(std::string& line, const XRect& rect, std::string_view text) const
{
    return BreakLine(line, rect.w, text);
}
