#include "XFont.h"

#include "XGraphics.h"
#include "XIniReader.h"
#include "XLogManager.h"
#include "XPaths.h"

#include <algorithm>
#include <filesystem>

namespace {

// Same rule as the pictures, so the widths always come from beside the glyph picture.
std::string ResolveDataPath(const std::string& fileName)
{
    const std::filesystem::path native = ToNativePath(fileName);
    return native.is_absolute() ? native.string() : (DataRoot() / native).string();
}

} // namespace

XFont::XFont() = default;

XFont::XFont(const std::string& stem)
{
    Load(stem);
}

XFont::~XFont()
{
    ReleasePicture();
}

void XFont::ReleasePicture()
{
    XGraphics* const graphics = XGraphics::Instance();
    if (picture_ != nullptr && graphics != nullptr && graphics->GetGeneration() == generation_) {
        graphics->GetTextureCache().ReleaseByName(textureName_);
    }
    picture_ = nullptr;
}

bool XFont::Load(const std::string& stem)
{
    const std::string iniName = stem + ".ini";
    const XIniReader widths(ResolveDataPath(iniName));
    const unsigned key = widths.GetHex("", "Char Widths", "colorkey", 0);

    ReleasePicture();
    textureName_ = stem + ".tga";
    XGraphics* const graphics = XGraphics::Instance();
    if (graphics == nullptr) {
        XLogManager::Instance()->Log(1, "XFont::Load: no graphics manager for " + textureName_);
        return false;
    }
    XTextureCache& cache = graphics->GetTextureCache();
    XPicture* const picture = cache.Acquire(textureName_, true, static_cast<int>(key & 0xffffff));
    // A missing file of a picture type loads as an empty picture; that is no font either.
    if (picture == nullptr || picture->GetWidth() < 16) {
        if (picture != nullptr) {
            cache.Release(picture);
        }
        XLogManager::Instance()->Log(1, "XFont::Load: no glyph picture " + textureName_);
        return false;
    }
    picture_ = picture;
    generation_ = graphics->GetGeneration();
    cell_ = picture->GetWidth() / 16;
    halfCell_ = cell_ / 2;

    XLogManager* const log = XLogManager::Instance();
    log->Log(150, "Font sizes for: " + stem);
    log->Log(150, "x, y, w, h");
    for (int c = 0; c < 256; ++c) {
        const int given = widths.GetInt("", "Char Widths", std::to_string(c), cell_);
        const int width = std::clamp(given, 0, cell_);
        if (width != given) {
            log->LogFormat(1, "XFont::Load: width %d of character %d in %s is outside 0..%d", given,
                           c, iniName.c_str(), cell_);
        }
        XRect& glyph = glyphs_[static_cast<std::size_t>(c)];
        glyph = XRect((c % 16) * cell_, (c / 16) * cell_, width, cell_);
        log->Log(150, glyph.ToString(", "));
    }
    return true;
}

void XFont::DrawGlyph(char c, int x, int y)
{
    const XRect& glyph = glyphs_[static_cast<unsigned char>(c)];
    if (picture_ == nullptr || glyph.w <= 0) {
        return;
    }
    picture_->GetGraphic().DrawRegionBlended(
        static_cast<float>(glyph.x), static_cast<float>(glyph.y),
        static_cast<float>(glyph.x + glyph.w), static_cast<float>(glyph.y + glyph.h),
        static_cast<short>(x), static_cast<short>(y));
}

int XFont::Draw(const XPoint& position, std::string_view text)
{
    // Screen coordinates are 16-bit, as the blits take them.
    short x = static_cast<short>(position.x);
    const int y = position.y - halfCell_;
    for (const char c : text) {
        DrawGlyph(c, x, y);
        x = static_cast<short>(x + GlyphWidth(c));
    }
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
        x += (rect.w - GetTextWidth(text)) / 2;
    }
    const int y = rect.y - halfCell_;
    for (const char c : text) {
        const int width = GlyphWidth(c);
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
        const std::size_t wordEnd = found == std::string_view::npos ? text.size()
                                    : lineFeed                      ? found
                                                                    : found + 1;
        const std::size_t next = found == std::string_view::npos ? text.size() : found + 1;
        const std::string_view word = text.substr(start, wordEnd - start);
        const int wordWidth = GetTextWidth(word);
        if (used + wordWidth >= width) {
            if (!line.empty()) {
                return static_cast<int>(start);
            }
            // A word wider than the whole line: break inside it, at least one character, so
            // a caller looping over lines always gets further.
            std::size_t taken = 0;
            int takenWidth = 0;
            while (taken < word.size() &&
                   (taken == 0 || takenWidth + GlyphWidth(word[taken]) < width)) {
                takenWidth += GlyphWidth(word[taken]);
                ++taken;
            }
            line.assign(word.substr(0, taken));
            if (taken < word.size()) {
                return static_cast<int>(start + taken);
            }
            return lineFeed || next < text.size() ? static_cast<int>(next) : -1;
        }
        line.append(word);
        used += wordWidth;
        if (lineFeed) {
            return static_cast<int>(next);
        }
        start = next;
    }
    return -1;
}

int XFont::DrawWrappedLine(const XRect& rect, std::string_view text, bool centre)
{
    std::string line;
    const int next = BreakLine(line, rect.w, text);
    DrawInRect(rect, line, centre);
    return next;
}

int XFont::MeasureWrappedLine(std::string& line, const XRect& rect, std::string_view text) const
{
    return BreakLine(line, rect.w, text);
}
