/*
 * Looks up the file of an installed font through fontconfig and opens faces with SDL_ttf. The
 * search builds a pattern from family and style, applies fontconfig's substitutions, takes the
 * best match, and accepts it only when the match lists that exact family and exact style. Patterns
 * are held by a unique_ptr with a deleter, so each return path destroys them. FontFace opens a
 * file at a pixel size, sets its hinting and kerning, and closes it when destroyed.
 */
#include "FontFile.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// Returns the pattern's first value for the named property, or "" when it has none.
std::string PatternString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

} // namespace

std::string FindFontFile(const std::string& family, const std::string& style)
{
    PatternPtr wanted(FcPatternCreate());
    if (!wanted) {
        return {};
    }
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(wanted.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    // The config and default substitutions fill in the pattern before matching, as fontconfig
    // expects.
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, wanted.get(), &result));
    if (!match || result != FcResultMatch) {
        return {};
    }
    // fontconfig always answers with something; only the asked-for face will do.
    bool familyFound = false;
    FcChar8* name = nullptr;
    // A match may list several family names; any one equal to the request is enough.
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (family == reinterpret_cast<const char*>(name)) {
            familyFound = true;
        }
    }
    bool styleFound = false;
    for (int i = 0; FcPatternGetString(match.get(), FC_STYLE, i, &name) == FcResultMatch; ++i) {
        if (style == reinterpret_cast<const char*>(name)) {
            styleFound = true;
        }
    }
    if (!familyFound || !styleFound) {
        return {};
    }
    // The path of the matched face, or "" when the match names no file.
    return PatternString(match.get(), FC_FILE);
}

// If the file cannot be opened, font_ stays null and IsOpen reports false.
FontFace::FontFace(const std::string& file, int pixelSize)
    : font_(TTF_OpenFont(file.c_str(), pixelSize))
{
    if (font_ != nullptr) {
        TTF_SetFontHinting(font_, TTF_HINTING_NORMAL);
        // With kerning off, each glyph's own advance alone sets the spacing between letters.
        TTF_SetFontKerning(font_, 0);
    }
}

FontFace::~FontFace()
{
    if (font_ != nullptr) {
        TTF_CloseFont(font_);
    }
}
