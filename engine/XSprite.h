// A sprite sheet: one cached picture cut into equal frames laid out row by row, with an
// optional colour key, blend value and hot spot. Sheets whose layout cannot hold their frames
// are refused when made, so drawing never has to guard against a bad frame layout.
#pragma once

#include "XMLError.h"
#include "XPicture.h"
#include "XPoint.h"
#include "XRect.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class XXMLNode;

// A sheet layout the loader refuses: zero frames per row, a negative count or size, or frames
// the picture cannot hold. what() says which.
class XSpriteError : public XMLError {
public:
    explicit XSpriteError(std::string message);
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

class XSprite {
public:
    // A frame size of 0 x 0 with one frame and one per row takes the picture's size. A layout
    // that is refused leaves the sprite without a picture (and logs why).
    XSprite(const std::string& path, const XPoint& frameSize, int frames, int framesPerRow);
    XSprite(const std::string& path, const XPoint& frameSize, int frames, int framesPerRow,
            int colorKey);
    // Reads "filename", "size" (or "framewidth" and "frameheight"), "frames", "framesperrow",
    // "ck", "blend" and "alphamode". Missing items throw XMLError, a refused layout
    // XSpriteError. path = prefix + filename.
    XSprite(const XXMLNode& element, const std::string& prefix);
    // Copies hold their own reference on the same picture.
    XSprite(const XSprite& other);
    XSprite& operator=(const XSprite& other);
    // Releases the picture by path, unless the graphics manager it came from is gone.
    ~XSprite();

    // Frame numbers outside 0..frames-1 draw nothing.
    void DrawFrame(const XPoint& position, int frame);
    // Only the part {x, y, w, h} of the frame's cell, placed at its own offset.
    void DrawFramePart(const XPoint& position, int frame, const XRect& part);
    // Points: top-left, top-right, bottom-left, bottom-right; each is moved by minus the hot
    // spot, in place.
    void DrawFrameQuad(XPoint& p1, XPoint& p2, XPoint& p3, XPoint& p4, int frame);
    // Horizontal strips of stripHeight rows that keep their places, with gap rows left out
    // between them (the dissolve effect).
    void DrawFrameStriped(const XPoint& position, int frame, int stripHeight, int gap);

    // The picture region of frame f's cell.
    XPictureRegion FrameCell(int frame) const;
    // (first row, rows) of each strip of a frame frameHeight rows high, cell-relative. A strip
    // and gap that do not move forward (strip + gap <= 0) are taken as strips with no gap.
    static std::vector<std::pair<int, int>> StripRows(int frameHeight, int stripHeight, int gap);

    // nullptr when the picture failed to load, the layout was refused or the graphics manager
    // it came from no longer exists.
    XPicture* GetPicture() const;
    int GetFrames() const { return frames_; }
    int GetFrameWidth() const { return frameWidth_; }
    int GetFrameHeight() const { return frameHeight_; }
    int GetFramesPerRow() const { return framesPerRow_; }
    bool IsColorKeyed() const { return colorKeyed_; }
    int GetColorKey() const { return colorKey_; }
    bool IsBlended() const { return blend_; }
    float GetBlendValue() const { return blendValue_; }
    int GetAlphaMode() const { return alphaMode_; }
    const std::string& GetPath() const { return path_; }
    const std::string& GetFileName() const { return fileName_; }
    const XPoint& GetHotSpot() const { return hotSpot_; }
    void SetHotSpot(const XPoint& hotSpot) { hotSpot_ = hotSpot; }
    const XPictureRegion& GetLastScreenRect() const { return lastScreen_; }
    const XPictureRegion& GetLastSourceRect() const { return lastSource_; }

private:
    void Swap(XSprite& other) noexcept;
    void AcquirePicture();
    void ReleasePicture();
    // The sized constructors' loading: acquires the picture, takes its size for a 0 x 0 single
    // frame, and logs and drops a refused layout.
    void AcquireAndCheckLayout();
    // Empty when the layout is sound; otherwise what is wrong with it.
    std::string LayoutProblem() const;
    void DrawRegion(const XPictureRegion& source, int x, int y);
    bool CanDraw(int frame) const;

    XPicture* picture_ = nullptr;
    std::uint64_t generation_ = 0; // the graphics manager the picture came from
    int frames_ = 0;
    int frameWidth_ = 0; // pixels
    int frameHeight_ = 0;
    int framesPerRow_ = 0;
    int colorKey_ = 0; // 0xRRGGBB
    bool colorKeyed_ = false;
    bool blend_ = false;
    float blendValue_ = 0.0f; // alpha 0..1 for blended drawing
    XPoint hotSpot_;          // subtracted from every drawing position
    std::string path_;        // the cache key
    std::string fileName_;    // the "filename" attribute as written
    int alphaMode_ = -1;      // -1 = not given
    XPictureRegion lastScreen_;
    XPictureRegion lastSource_;
};
