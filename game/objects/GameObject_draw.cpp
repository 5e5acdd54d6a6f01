// GameObject: drawing, the shadow quad, the dissolve, drops and MoveUntilTouching.
#include "KGraphic.h"
#include "XLogManager.h"
#include "XSprite.h"
#include "level/Level.h"
#include "objects/Animation.h"
#include "objects/GameObject.h"

#include <GL/gl.h>

namespace {

constexpr int kEffectSteps = 8;

// Walls, exits, doors, teleporters, tile objects and unknown type ids draw no shadow.
bool CastsShadow(int typeId)
{
    switch (typeId) {
    case ObjectType::kCreature:
    case ObjectType::kBullet:
    case ObjectType::kGenerator:
    case ObjectType::kPowerUp:
    case ObjectType::kKey:
    case ObjectType::kContainer:
    case ObjectType::kInfoCenter:
        return true;
    default:
        return false;
    }
}

} // namespace

bool GameObject::ShadowQuad(int frameWidth, int frameHeight, const XRect& box,
                            const XPoint& frameTopLeft, XPoint corners[4])
{
    if (frameWidth <= 0 || frameHeight <= 0) {
        return false;
    }
    // f is the collision box's foot line as a fraction of the frame height. Example: a 32 x 32
    // frame whose box has y 20 and h 12 gives f = 1, so a = 0, b = 16, c = 16 and d = 32. The top
    // edge moves down 16 and left 16 while the bottom edge stays at the frame's bottom, giving a
    // half-height quad that leans left by half the width.
    const float f = static_cast<float>(box.y + box.h) / static_cast<float>(frameHeight);
    const int halfW = frameWidth / 2;
    const int halfH = frameHeight / 2;
    const int a = static_cast<int>((1.0f - f) * static_cast<float>(halfW));
    const int b = static_cast<int>(f * static_cast<float>(halfW));
    const int c = static_cast<int>(f * static_cast<float>(halfH));
    const int d =
        static_cast<int>(static_cast<float>(frameHeight) - (1.0f - f) * static_cast<float>(halfH));
    const int x0 = frameTopLeft.x;
    const int y0 = frameTopLeft.y;
    corners[0] = {x0 - b, y0 + c};
    corners[1] = {x0 + frameWidth - b, y0 + c};
    corners[2] = {x0 + a, y0 + d};
    corners[3] = {x0 + frameWidth + a, y0 + d};
    return true;
}

XPoint GameObject::ScreenPoint(const XPoint& viewOrigin, const XPoint& screenOrigin) const
{
    // Needs a current animation, so callers check for one first. Subtracting the box offset puts
    // the box's top-left on position_, and elevation lifts the frame up the screen. Example:
    // position (100, 50), box at (4, 10), view (64, 0), screen origin (0, 0) and elevation 0 give
    // (32, 40).
    const XRect& box = GetCurrentAnimation()->CollisionRect();
    return {position_.x - box.x - viewOrigin.x + screenOrigin.x,
            position_.y - box.y - viewOrigin.y + screenOrigin.y - elevation_};
}

void GameObject::Draw(const XPoint& viewOrigin, const XPoint& screenOrigin)
{
    if (effectState_ == kEffectHidden || !visible_) {
        return;
    }
    // The dissolve replaces the normal frame and advances once per Draw call, so its speed follows
    // the frame rate. A DeRes draws steps 8 down to 1 and then becomes hidden; a ReRes draws steps
    // 0 up to 7 and then returns to normal drawing.
    if (effectFlag_) {
        DrawFaded(viewOrigin, screenOrigin, effectStep_, kEffectSteps - effectStep_);
        if (effectState_ == kEffectDeRes) {
            if (--effectStep_ <= 0) {
                effectStep_ = 0;
                effectState_ = kEffectHidden;
                effectFlag_ = false;
            }
        } else if (effectState_ == kEffectReRes) {
            if (++effectStep_ >= kEffectSteps) {
                effectStep_ = kEffectSteps;
                effectState_ = kEffectNormal;
                effectFlag_ = false;
            }
        }
        return;
    }
    Animation* animation = GetCurrentAnimation();
    XSprite* sheet = CurrentSheet();
    // Without a current animation or a sheet nothing is drawn.
    if (animation == nullptr || sheet == nullptr) {
        return;
    }
    sheet->DrawFrame(ScreenPoint(viewOrigin, screenOrigin), animation->Frame(false));
}

void GameObject::DrawFaded(const XPoint& viewOrigin, const XPoint& screenOrigin, int stripHeight,
                           int gap)
{
    Animation* animation = GetCurrentAnimation();
    XSprite* sheet = CurrentSheet();
    // Checks visibility itself because it can be called directly, not only from Draw.
    if (!visible_ || animation == nullptr || sheet == nullptr) {
        return;
    }
    sheet->DrawFrameStriped(ScreenPoint(viewOrigin, screenOrigin), animation->Frame(false),
                            stripHeight, gap);
}

void GameObject::DrawAt(const XPoint& screenPoint)
{
    Animation* animation = GetCurrentAnimation();
    XSprite* sheet = CurrentSheet();
    if (!visible_ || animation == nullptr || sheet == nullptr) {
        return;
    }
    // Example: a centre of (16, 24) on screen point (200, 100) puts the frame's top-left at (184,
    // 76).
    const XPoint centre = animation->StoreCentre();
    sheet->DrawFrame({screenPoint.x - centre.x, screenPoint.y - centre.y}, animation->Frame(false));
}

void GameObject::DrawShadow(const XPoint& viewOrigin)
{
    Animation* animation = GetCurrentAnimation();
    XSprite* sheet = CurrentSheet();
    if (!CastsShadow(typeId_) || animation == nullptr || sheet == nullptr ||
        !animation->HasShadow() || !visible_ || effectState_ == kEffectHidden) {
        return;
    }
    const XRect& box = animation->CollisionRect();
    XPoint corners[4];
    // The frame is placed at the position less the box offset, without elevation, so a raised
    // object's shadow stays on the ground.
    if (!ShadowQuad(sheet->GetFrameWidth(), sheet->GetFrameHeight(), box,
                    {position_.x - box.x, position_.y - box.y}, corners)) {
        return; // a sheet without a frame size has no shadow to squash
    }
    // The corners are moved into view coordinates by subtracting the view origin.
    for (XPoint& corner : corners) {
        corner.x -= viewOrigin.x;
        corner.y -= viewOrigin.y;
    }
    const bool drawsGl = !KGraphic::IsHeadless();
    if (drawsGl) {
        // Tints the quad black at 20% opacity, and the colour is reset to opaque white afterwards
        // so later draws are untinted. Headless runs skip both GL calls but still make the sprite
        // call.
        glColor4f(0.0f, 0.0f, 0.0f, 0.2f);
    }
    sheet->DrawFrameQuad(corners[0], corners[1], corners[2], corners[3], animation->Frame(false));
    if (drawsGl) {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

bool GameObject::DropAt(const XPoint& point, GameObject* object, bool force)
{
    if (object == nullptr || level_ == nullptr) {
        return false;
    }
    // Creatures use PlaceAt, which takes force; other kinds go to the tile grid, where force is
    // not used.
    const bool placed = object->GetTypeId() == ObjectType::kCreature
                            ? level_->PlaceAt(point, object, force)
                            : level_->PlaceInGrid(point, object);
    // On refusal ownership stays with the caller.
    if (!placed) {
        XLogManager::Instance()->Log(1, "Failed to drop object: " + object->GetName() +
                                            " from object: " + name_);
    }
    return placed;
}

bool GameObject::DropAtCentre(const XPoint& point)
{
    if (drop_ == nullptr || level_ == nullptr) {
        return false;
    }
    bool placed = false;
    // Without a current animation the drop has no size, so it is not placed and the failure is
    // logged.
    if (drop_->GetCurrentAnimation() != nullptr) {
        const XRect size = drop_->GetRect();
        // Example: point (100, 100) and a 20 x 30 drop give a top-left of (90, 85).
        const XPoint corner{point.x - size.w / 2, point.y - size.h / 2};
        placed = level_->PlaceAt(corner, drop_, true);
    }
    if (!placed) {
        XLogManager::Instance()->Log(1, "Failed to drop object: " + drop_->GetName() +
                                            " from object: " + name_);
        return false;
    }
    drop_ = nullptr; // the level owns it now
    return true;
}

void GameObject::MoveUntilTouching(GameObject& other, int direction, const XPoint& start,
                                   int maxSteps)
{
    // Both rectangles are taken before the argument check, so GetRect refreshes the bounding
    // rectangles even when nothing moves; the target is not re-read during the search.
    const XRect own = GetRect();
    const XRect target = other.GetRect();
    if (maxSteps < 0 || direction < 0 || direction > Direction::kNone) {
        return;
    }
    const XPoint step = DirectionTable[direction];
    XPoint at = start;
    // The start itself is tested first, so maxSteps 3 tests four positions; direction 8 has a zero
    // step and tests the start repeatedly.
    for (int i = 0; i <= maxSteps; ++i) {
        if (XRect(at.x, at.y, own.w, own.h).Intersects(target)) {
            if (level_ != nullptr) {
                // Inside a level the move goes through MoveInRegionGrid so the bucket listing
                // follows; without a level only the position changes.
                level_->MoveInRegionGrid(position_, at, *this);
            } else {
                position_ = at;
            }
            return;
        }
        at.x += step.x;
        at.y += step.y;
    }
}
