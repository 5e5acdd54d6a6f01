// Finds a Debian font file by family and style through fontconfig and opens it with SDL2_ttf.
// Only an exact family match is accepted: a silent fallback to another face would change the
// generated pictures from one machine to the next.
#pragma once

#include <SDL_ttf.h>

#include <string>

// The file of the installed face, or "" when no face of that family and style is installed.
std::string FindFontFile(const std::string& family, const std::string& style);

// One open face at a pixel size; closed with the object.
class FontFace {
public:
    FontFace(const std::string& file, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool IsOpen() const { return font_ != nullptr; }
    TTF_Font* Get() const { return font_; }

private:
    TTF_Font* font_ = nullptr;
};
