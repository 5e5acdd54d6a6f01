// Writes a generated font as the game reads it: stem + ".tga" (uncompressed 32-bit, top-left
// origin) and stem + ".ini" (section "Char Widths": colour key and the 256 widths). Each file
// is written beside its target and renamed over it, so a failed run leaves no half file.
#pragma once

#include "GlyphAtlas.h"

#include <string>

bool WriteFontFiles(const std::string& stem, const GlyphAtlas& atlas, std::string& error);
