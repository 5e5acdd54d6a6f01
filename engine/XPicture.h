// A cached picture: one engine picture with its size, reference count and colour-key flag.
// It is a thin wrapper; the texture cache owns it and counts its holders, so it never frees
// itself.
#pragma once

#include "KGraphic.h"
#include "XPoint.h"

#include <string>

// A source rectangle in picture pixels, x2 and y2 exclusive.
struct XPictureRegion {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

class XPicture {
public:
    XPicture() = default;
    XPicture(const XPicture&) = delete;
    XPicture& operator=(const XPicture&) = delete;

    // Every cached picture is an RGBA texture with 8 bits per channel.
    bool Load(const std::string& fileName);
    // 0xRRGGBB; must come before Load.
    void SetColorKey(int key);
    // -1 counts as 0; non-zero is the normal alpha blend.
    void SetAlphaMode(int mode);
    bool SetSize(const XPoint& size);

    // Blended, no flips. Only the low 16 bits of the point are used.
    bool Draw(const XPictureRegion& source, const XPoint& point);
    // Colour-keyed pictures blend with alpha; others are drawn opaque and alpha is ignored.
    void DrawTransformed(const XPictureRegion& source, const XPoint& point, float angle, float zoom,
                         float alpha, bool flipX, bool flipY);
    // Points: top-left, top-right, bottom-left, bottom-right.
    void DrawQuad(const XPictureRegion& source, const XPoint& p1, const XPoint& p2,
                  const XPoint& p3, const XPoint& p4);

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    bool IsColorKeyed() const { return colorKeyed_; }
    int GetReferences() const { return references_; }
    KGraphic& GetGraphic() { return graphic_; }
    const KGraphic& GetGraphic() const { return graphic_; }

private:
    friend class XTextureCache;

    KGraphic graphic_;
    int width_ = 0; // pixels
    int height_ = 0;
    int references_ = 0; // holders counted by the texture cache
    bool colorKeyed_ = false;
};
