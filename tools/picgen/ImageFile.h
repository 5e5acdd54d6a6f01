// Encodes a painted Cairo surface as the file type its name asks for: .tga (uncompressed,
// bottom-up, 32-bit with alpha or 24-bit), .bmp (24-bit), .jpg (libjpeg, quality 92) or .png.
// Cairo keeps premultiplied alpha; every encoder writes straight alpha.
#pragma once

#include <cairo.h>

#include <string>

// The encoded bytes, or false with error set for an unknown extension or an encoder failure.
bool EncodeImage(cairo_surface_t* surface, bool alpha, const std::string& extension,
                 std::string& bytes, std::string& error);
