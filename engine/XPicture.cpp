/*
 * Wraps one engine graphic and forwards loads, colour-key and alpha settings and region draws to
 * it, while keeping its own width and height. Draw positions are cut to 16 bits before use.
 */
#include "XPicture.h"

bool XPicture::Load(const std::string& fileName)
{
    // Width and height are taken from the graphic whether or not loading succeeded.
    const bool loaded = graphic_.LoadFromFile(fileName, true, true);
    width_ = static_cast<int>(graphic_.GetWidth());
    height_ = static_cast<int>(graphic_.GetHeight());
    return loaded;
}

void XPicture::SetColorKey(int key)
{
    colorKeyed_ = true;
    // Splits 0xRRGGBB into bytes: 0xFF8000 gives red 255, green 128, blue 0.
    graphic_.SetColorKey(true, static_cast<std::uint8_t>((key >> 16) & 0xFF),
                         static_cast<std::uint8_t>((key >> 8) & 0xFF),
                         static_cast<std::uint8_t>(key & 0xFF));
}

void XPicture::SetAlphaMode(int mode)
{
    // -1 and 0 switch blending off; any other value switches it on.
    graphic_.SetAlphaMode(mode != -1 && mode != 0);
}

bool XPicture::SetSize(const XPoint& size)
{
    // Only the stored size changes; the texture and the way it draws are untouched.
    width_ = size.x;
    height_ = size.y;
    return true;
}

bool XPicture::Draw(const XPictureRegion& source, const XPoint& point)
{
    graphic_.DrawRegionBlended(static_cast<float>(source.x1), static_cast<float>(source.y1),
                               static_cast<float>(source.x2), static_cast<float>(source.y2),
                               static_cast<short>(point.x), static_cast<short>(point.y));
    return true;
}

void XPicture::DrawTransformed(const XPictureRegion& source, const XPoint& point, float angle,
                               float zoom, float alpha, bool flipX, bool flipY)
{
    const auto x1 = static_cast<float>(source.x1);
    const auto y1 = static_cast<float>(source.y1);
    const auto x2 = static_cast<float>(source.x2);
    const auto y2 = static_cast<float>(source.y2);
    const auto dx = static_cast<short>(point.x);
    const auto dy = static_cast<short>(point.y);
    // Only a colour-keyed picture uses the blended call, and only that call takes alpha.
    if (colorKeyed_) {
        graphic_.DrawRegionTransformedBlended(x1, y1, x2, y2, dx, dy, angle, zoom, alpha, flipX,
                                              flipY);
    } else {
        graphic_.DrawRegionTransformed(x1, y1, x2, y2, dx, dy, angle, zoom, flipX, flipY);
    }
}

void XPicture::DrawQuad(const XPictureRegion& source, const XPoint& p1, const XPoint& p2,
                        const XPoint& p3, const XPoint& p4)
{
    const auto x1 = static_cast<float>(source.x1);
    const auto y1 = static_cast<float>(source.y1);
    const auto x2 = static_cast<float>(source.x2);
    // The source corners go top-left, top-right, bottom-right, bottom-left, so the destinations
    // are passed as p1, p2, p4, p3 to match the header's top-left, top-right, bottom-left,
    // bottom-right order. Each coordinate is cut to 16 bits, as in Draw.
    const auto y2 = static_cast<float>(source.y2);
    // Drawn as one quad in winding order: top-left, top-right, bottom-right, bottom-left.
    graphic_.DrawQuad(
        x1, y1, x2, y1, x2, y2, x1, y2, static_cast<float>(static_cast<short>(p1.x)),
        static_cast<float>(static_cast<short>(p1.y)), static_cast<float>(static_cast<short>(p2.x)),
        static_cast<float>(static_cast<short>(p2.y)), static_cast<float>(static_cast<short>(p4.x)),
        static_cast<float>(static_cast<short>(p4.y)), static_cast<float>(static_cast<short>(p3.x)),
        static_cast<float>(static_cast<short>(p3.y)));
}
