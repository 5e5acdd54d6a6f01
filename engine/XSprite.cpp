/*
 * Draws frames laid out as a grid of equal cells in one picture taken from the texture cache. Each
 * constructor fills in the layout, acquires the picture by path through the XGraphics instance and
 * checks that the grid fits; a refused layout leaves the sprite without a picture. The picture
 * pointer is stored with the graphics generation it came from, and GetPicture returns null once
 * that generation changes, so draws stop without touching a stale pointer. Copies take their own
 * cache reference, and the destructor releases it by path.
 */
#include "XSprite.h"

#include "XGraphics.h"
#include "XLogManager.h"
#include "XString.h"
#include "XXMLNode.h"

#include <algorithm>
#include <cstdint>

// The message goes to the XMLError base with 0 and is also kept here.
XSpriteError::XSpriteError(std::string message) : XMLError(0, message), message_(std::move(message))
{
}

XSprite::XSprite(const std::string& path, const XPoint& frameSize, int frames, int framesPerRow)
    : frames_(frames), frameWidth_(frameSize.x), frameHeight_(frameSize.y),
      framesPerRow_(framesPerRow), path_(path)
{
    AcquireAndCheckLayout();
}

XSprite::XSprite(const std::string& path, const XPoint& frameSize, int frames, int framesPerRow,
                 int colorKey)
    : frames_(frames), frameWidth_(frameSize.x), frameHeight_(frameSize.y),
      framesPerRow_(framesPerRow), colorKey_(colorKey), colorKeyed_(true), path_(path)
{
    AcquireAndCheckLayout();
}

void XSprite::AcquireAndCheckLayout()
{
    AcquirePicture();
    // A sprite given a 0 x 0 frame, one frame and one frame per row takes the picture's size: a 64
    // x 32 picture becomes one 64 x 32 frame.
    if (picture_ != nullptr && frameWidth_ == 0 && frameHeight_ == 0 && frames_ == 1 &&
        framesPerRow_ == 1) {
        frameWidth_ = picture_->GetWidth();
        frameHeight_ = picture_->GetHeight();
    }
    if (const std::string problem = LayoutProblem(); !problem.empty()) {
        // A refused sprite stays constructed but draws nothing, since CanDraw needs a picture.
        XLogManager::Instance()->Log(1, "XSprite: " + path_ + " refused: " + problem);
        ReleasePicture();
    }
}

XSprite::XSprite(const XXMLNode& element, const std::string& prefix)
{
    if (element.HasChild("size")) {
        const XPoint size = element.GetChild("size")->GetPoint();
        frameWidth_ = size.x;
        frameHeight_ = size.y;
    } else {
        XLogManager::Instance()->Log(1, "No size node, trying framewidth, frameheight");
        frameWidth_ = StringToInt(element.GetChild("framewidth")->text);
        frameHeight_ = StringToInt(element.GetChild("frameheight")->text);
    }
    frames_ = StringToInt(element.GetChild("frames")->text);
    framesPerRow_ = StringToInt(element.GetChild("framesperrow")->text);
    fileName_ = element.GetAttribute("filename")->value;
    path_ = prefix + fileName_;
    if (element.HasChild("ck")) {
        colorKeyed_ = true;
        colorKey_ = static_cast<int>(HexStringToInt(element.GetChild("ck")->text));
    }
    if (element.HasChild("blend")) {
        blend_ = true;
        blendValue_ = static_cast<float>(StringToFloat(element.GetChild("blend")->text));
    }
    // The layout is checked before acquiring, so a bad layout never takes a cache reference.
    // picture_ is still null at this point, so only the sign checks run.
    if (const std::string problem = LayoutProblem(); !problem.empty()) {
        throw XSpriteError("Sprite " + path_ + ": " + problem);
    }
    AcquirePicture();
    // This second check compares the grid with the picture's size. The reference is released
    // before throwing because a constructor that throws never runs the destructor.
    if (const std::string problem = LayoutProblem(); !problem.empty()) {
        ReleasePicture();
        throw XSpriteError("Sprite " + path_ + ": " + problem);
    }
    // The alpha mode is applied only when a picture was acquired.
    if (picture_ != nullptr && element.HasChild("alphamode")) {
        alphaMode_ = StringToInt(element.GetChild("alphamode")->text);
        picture_->SetAlphaMode(alphaMode_);
    }
}

XSprite::XSprite(const XSprite& other)
    : frames_(other.frames_), frameWidth_(other.frameWidth_), frameHeight_(other.frameHeight_),
      framesPerRow_(other.framesPerRow_), colorKey_(other.colorKey_),
      colorKeyed_(other.colorKeyed_), blend_(other.blend_), blendValue_(other.blendValue_),
      hotSpot_(other.hotSpot_), path_(other.path_), fileName_(other.fileName_),
      alphaMode_(other.alphaMode_), lastScreen_(other.lastScreen_), lastSource_(other.lastSource_)
{
    // A refused or orphaned original stays without a picture in the copy too.
    if (other.GetPicture() != nullptr) {
        // The copy takes a reference and records a generation of its own, and does so only when
        // the original's picture is live.
        AcquirePicture();
    }
}

XSprite& XSprite::operator=(const XSprite& other)
{
    // The copy takes its reference first; the old one goes with the copy's destructor.
    XSprite copy(other);
    // Swap hands the old picture to the copy, whose destructor releases it, so self-assignment
    // keeps the reference count right.
    Swap(copy);
    return *this;
}

void XSprite::Swap(XSprite& other) noexcept
{
    std::swap(picture_, other.picture_);
    std::swap(generation_, other.generation_);
    std::swap(frames_, other.frames_);
    std::swap(frameWidth_, other.frameWidth_);
    std::swap(frameHeight_, other.frameHeight_);
    std::swap(framesPerRow_, other.framesPerRow_);
    std::swap(colorKey_, other.colorKey_);
    std::swap(colorKeyed_, other.colorKeyed_);
    std::swap(blend_, other.blend_);
    std::swap(blendValue_, other.blendValue_);
    std::swap(hotSpot_, other.hotSpot_);
    std::swap(path_, other.path_);
    std::swap(fileName_, other.fileName_);
    std::swap(alphaMode_, other.alphaMode_);
    std::swap(lastScreen_, other.lastScreen_);
    std::swap(lastSource_, other.lastSource_);
}

XSprite::~XSprite()
{
    ReleasePicture();
}

// Without a graphics manager, picture_ is left as it was (null in the constructors) and no
// reference is taken.
void XSprite::AcquirePicture()
{
    XGraphics* graphics = XGraphics::Instance();
    if (graphics == nullptr) {
        XLogManager::Instance()->Log(1, "XSprite: no graphics manager for " + path_);
        return;
    }
    // The generation is recorded with the pointer so GetPicture can later tell whether the pointer
    // still belongs to the current graphics.
    picture_ = graphics->GetTextureCache().Acquire(path_, colorKeyed_, colorKey_);
    generation_ = graphics->GetGeneration();
}

void XSprite::ReleasePicture()
{
    // Only a live picture is released by name; a stale one is simply forgotten.
    if (GetPicture() != nullptr) {
        XGraphics::Instance()->GetTextureCache().ReleaseByName(path_);
    }
    picture_ = nullptr;
}

XPicture* XSprite::GetPicture() const
{
    const XGraphics* graphics = XGraphics::Instance();
    const bool live = graphics != nullptr && graphics->GetGeneration() == generation_;
    return live ? picture_ : nullptr;
}

// An empty string means no problem. That includes a missing picture or any zero count or size,
// where nothing can be checked. The grid is computed in 64 bits: 10 frames, 4 per row, at 32 x 32
// need 4 columns and (10 + 3) / 4 = 3 rows, so 128 x 96 pixels.
std::string XSprite::LayoutProblem() const
{
    if (framesPerRow_ <= 0) {
        return "framesperrow " + std::to_string(framesPerRow_) + " is not above 0";
    }
    if (frames_ < 0) {
        return "frames " + std::to_string(frames_) + " is negative";
    }
    if (frameWidth_ < 0 || frameHeight_ < 0) {
        return "negative frame size";
    }
    if (picture_ == nullptr || frames_ == 0 || frameWidth_ == 0 || frameHeight_ == 0) {
        return std::string();
    }
    const std::int64_t columns = std::min(frames_, framesPerRow_);
    const std::int64_t rows =
        (static_cast<std::int64_t>(frames_) + framesPerRow_ - 1) / framesPerRow_;
    if (columns * frameWidth_ > picture_->GetWidth() ||
        rows * frameHeight_ > picture_->GetHeight()) {
        return std::to_string(frames_) + " frames of " + std::to_string(frameWidth_) + " x " +
               std::to_string(frameHeight_) + " run past the " +
               std::to_string(picture_->GetWidth()) + " x " +
               std::to_string(picture_->GetHeight()) + " picture";
    }
    return std::string();
}

XPictureRegion XSprite::FrameCell(int frame) const
{
    if (framesPerRow_ <= 0) {
        return XPictureRegion{};
    }
    // Frames run row-major: frame 5, with 4 per row and 32 x 32 cells, is column 1, row 1, giving
    // {32, 32, 64, 64}.
    const int x = (frame % framesPerRow_) * frameWidth_;
    const int y = (frame / framesPerRow_) * frameHeight_;
    return XPictureRegion{x, y, x + frameWidth_, y + frameHeight_};
}

std::vector<std::pair<int, int>> XSprite::StripRows(int frameHeight, int stripHeight, int gap)
{
    std::vector<std::pair<int, int>> strips;
    if (stripHeight <= 0) {
        return strips;
    }
    // A gap that would make the step 0 or less falls back to the strip height, so the loop always
    // advances.
    const int step = stripHeight + gap > 0 ? stripHeight + gap : stripHeight;
    // For a frame 10 high, strips of 3 and a gap of 1, the step is 4. The tops are 0, 4 and 8,
    // giving strips (0,3), (4,3) and (8,2); the last one is cut at the frame's edge.
    for (int top = 0; top < frameHeight; top += step) {
        strips.emplace_back(top, std::min(top + stripHeight, frameHeight) - top);
    }
    return strips;
}

bool XSprite::CanDraw(int frame) const
{
    // Frames out of range are rejected, so FrameCell and DrawRegion can rely on a live picture.
    return frame >= 0 && frame < frames_ && GetPicture() != nullptr;
}

void XSprite::DrawRegion(const XPictureRegion& source, int x, int y)
{
    // Records where the region lands on screen and where it came from.
    lastScreen_ = XPictureRegion{x, y, x + (source.x2 - source.x1), y + (source.y2 - source.y1)};
    lastSource_ = source;
    // A blend value goes through DrawTransformed, which applies it only when the picture is
    // colour-keyed.
    if (blend_) {
        picture_->DrawTransformed(source, XPoint{x, y}, 0.0f, 1.0f, blendValue_, false, false);
    } else {
        picture_->GetGraphic().DrawRegionBlended(
            static_cast<float>(source.x1), static_cast<float>(source.y1),
            static_cast<float>(source.x2), static_cast<float>(source.y2), static_cast<short>(x),
            static_cast<short>(y));
    }
}

void XSprite::DrawFrame(const XPoint& position, int frame)
{
    if (CanDraw(frame)) {
        DrawRegion(FrameCell(frame), position.x - hotSpot_.x, position.y - hotSpot_.y);
    }
}

void XSprite::DrawFramePart(const XPoint& position, int frame, const XRect& part)
{
    if (!CanDraw(frame)) {
        return;
    }
    const XPictureRegion cell = FrameCell(frame);
    // The part is relative to the frame's cell, and it lands at the same offset from the hotspot.
    const XPictureRegion source{cell.x1 + part.x, cell.y1 + part.y, cell.x1 + part.x + part.w,
                                cell.y1 + part.y + part.h};
    DrawRegion(source, position.x + part.x - hotSpot_.x, position.y + part.y - hotSpot_.y);
}

void XSprite::DrawFrameQuad(XPoint& p1, XPoint& p2, XPoint& p3, XPoint& p4, int frame)
{
    // The caller's points are moved by the hotspot even when the frame cannot be drawn.
    for (XPoint* point : {&p1, &p2, &p3, &p4}) {
        point->x -= hotSpot_.x;
        point->y -= hotSpot_.y;
    }
    if (!CanDraw(frame)) {
        return;
    }
    // Only lastSource_ is updated; lastScreen_ keeps the value from the previous draw.
    lastSource_ = FrameCell(frame);
    picture_->DrawQuad(lastSource_, p1, p2, p3, p4);
}

void XSprite::DrawFrameStriped(const XPoint& position, int frame, int stripHeight, int gap)
{
    if (stripHeight <= 0 || !CanDraw(frame)) {
        return;
    }
    const XPictureRegion cell = FrameCell(frame);
    const int x = position.x - hotSpot_.x;
    const int y = position.y - hotSpot_.y;
    // Each strip is drawn at its own offset, so the gaps between strips keep whatever was already
    // on screen.
    for (const auto& [top, rows] : StripRows(frameHeight_, stripHeight, gap)) {
        DrawRegion(XPictureRegion{cell.x1, cell.y1 + top, cell.x2, cell.y1 + top + rows}, x,
                   y + top);
    }
}
