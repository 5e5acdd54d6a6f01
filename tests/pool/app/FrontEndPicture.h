// Whether a picture of corvanta's window shows the front end, for the tests that drive the real
// program.
#pragma once

#include "ImageFile.h"

#include "window_picture.h"

#include <utility>

// The front end's page where no widget lies: the intro picture, which starts 20 pixels above
// the client area. Before it shows the program is still loading behind its title picture and
// a click is lost.
inline bool ShowsFrontEnd(const testsupport::WindowPicture& picture)
{
    static const platform::DecodedImage intro = [] {
        platform::DecodedImage image;
        platform::LoadImageFile(CORVANTA_STAGE_DIR "/texture/intro.jpg", image);
        return image;
    }();
    if (picture.Empty() || intro.rgba.empty())
        return false;
    for (const auto& [x, y] : {std::pair{20, 250}, {710, 480}, {30, 40}}) {
        if (x >= picture.width || y >= picture.height)
            return false;
        if (!testsupport::Near(picture.At(x, y), testsupport::RgbaPixel(intro, x, y + 20), 12))
            return false;
    }
    return true;
}
