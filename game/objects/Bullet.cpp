// Bullet: the file, copying, the launch and the hit rules.
#include "objects/Bullet.h"

#include "GameClock.h"
#include "XLogManager.h"
#include "XMLError.h"
#include "XString.h"
#include "XXMLNode.h"
#include "level/Level.h"
#include "objects/Animation.h"
#include "objects/Creature.h"

#include <cmath>
#include <memory>

namespace {

// Reads a child's text as an integer. The child pointer is dereferenced unchecked, so it is used
// inside LoadFromNode's try block for elements the loader requires, or only after HasChild.
int ChildInt(const XXMLNode& node, const char* name)
{
    return StringToInt(node.GetChild(name)->text);
}

} // namespace

// Built on first call and shared after that. A name's position in this table is also the animation
// slot it fills: 8 matches kExploding and 9 matches kIdle.
const std::array<std::string, 10>& BulletAnimationNames()
{
    static const std::array<std::string, 10> names = {"fly_n",     "fly_nw", "fly_w", "fly_sw",
                                                      "fly_s",     "fly_se", "fly_e", "fly_ne",
                                                      "exploding", "idle"};
    return names;
}

// The explosion timer gets a current game time here as well as in Explode, so ExplosionOver never
// compares against a time from before the bullet existed.
Bullet::Bullet()
{
    typeId_ = ObjectType::kBullet;
    SetCollisionMask(0xE); // enemy, generator, wall
    explosionStart_ = GameClock::GameTime();
    SetCurrentAnimationIndex(kIdle);
}

// velocity_, launchPoint_, landingOffset_, launchedClean_ and explosionReady_ are left at their
// defaults, and explosionStart_ takes the present time, so every pooled copy starts unfired.
// CopyFrom then copies the GameObject part, including the animations.
Bullet::Bullet(const Bullet& p)
    : GameObject(), creditPlayer_(p.creditPlayer_), firer_(p.firer_), direction_(p.direction_),
      moveSpeed_(p.moveSpeed_), strength_(p.strength_), typeBits_(p.typeBits_), range_(p.range_),
      deleteWhenDone_(p.deleteWhenDone_), explosionTime_(p.explosionTime_),
      explosionStart_(GameClock::GameTime()), specialKind_(p.specialKind_), zSpeed_(p.zSpeed_),
      maxZ_(p.maxZ_), minZ_(p.minZ_), verticalSpeed_(p.verticalSpeed_),
      dropOnCreatureOnly_(p.dropOnCreatureOnly_), rangeExplode_(p.rangeExplode_),
      areaRect_(p.areaRect_)
{
    CopyFrom(p);
}

// The creature holds raw pointers in its pools, so the bullet must remove itself. ReleasePool
// clears firer_ before it deletes a bullet, so this call runs only when the bullet goes first.
Bullet::~Bullet()
{
    if (firer_ != nullptr) {
        firer_->ForgetBullet(this);
    }
}

// A document that cannot be read gives false without any log line from this method.
bool Bullet::LoadFromFile(const std::string& path)
{
    XXMLNode document;
    if (!LoadObjectDocument(path, document)) {
        return false;
    }
    return LoadFromNode(document);
}

bool Bullet::LoadFromNode(const XXMLNode& root)
{
    XLogManager& log = *XLogManager::Instance();
    try {
        if (root.HasAttribute("name")) {
            SetName(root.GetAttribute("name")->value);
        }
        if (!LoadSprites(root)) {
            return false;
        }
        LoadSounds(root);
        moveSpeed_ = ChildInt(root, "movespeed");
        strength_ = ChildInt(root, "strength");
        range_ = ChildInt(root, "range");
        explosionTime_ = ChildInt(root, "explosiontime");
        if (root.HasChild("zoffset")) {
            elevation_ = ChildInt(root, "zoffset");
        }
        LoadCollisionMask(*root.GetChild("collides"));
        typeBits_ = ChildInt(root, "type");
        // Only the special flag reads the move function. An unknown function name leaves
        // specialKind_ at 0, and the check at the end refuses that unless the plain bit is also
        // set.
        if ((typeBits_ & kTypeSpecial) != 0) {
            const XXMLNode& move = *root.GetChild("movefunc");
            const std::string& name = move.GetAttribute("name")->value;
            specialKind_ = name == "tc_specialweapon"   ? kLobRandom
                           : name == "jd_specialweapon" ? kLobOffset
                                                        : 0;
            if (specialKind_ != 0) {
                zSpeed_ = ChildInt(move, "zspeed");
                maxZ_ = ChildInt(move, "maxz");
                minZ_ = ChildInt(move, "minz");
            }
        }
        if ((typeBits_ & kTypeArea) != 0) {
            areaRect_ = XRect::FromString(root.GetChild("arreaeffectrect")->text, ",");
            // An area rectangle that IsBoxInBounds rejects fails the load; the log names
            // kMaxBoxPixels as the limit. This keeps the later blast query bounded.
            if (!IsBoxInBounds(areaRect_)) {
                log.Log(1, "Failed to load bullet: arreaeffectrect " + areaRect_.ToString(",") +
                               " is not within " + IntToString(kMaxBoxPixels) + " pixels");
                return false;
            }
        }
        if (root.HasChild("rangeexplode")) {
            rangeExplode_ = ChildInt(root, "rangeexplode") != 0;
        }
        const auto& names = BulletAnimationNames();
        // Each slot first tries its own name and falls back to "fly". Example: a file with only
        // "fly" and "exploding" gets the fly animation in slots 0..7 and 9.
        for (int i = 0; i < 10; ++i) {
            auto animation = std::make_unique<Animation>(root, names[static_cast<std::size_t>(i)]);
            if (!animation->IsValid()) {
                animation = std::make_unique<Animation>(root, "fly");
            }
            if (!animation->IsValid()) {
                log.Log(1, "Failed to load bullet: no animation " +
                               names[static_cast<std::size_t>(i)] + " or fly");
                return false;
            }
            SetAnimation(i, std::move(animation));
        }
        // Loading has replaced every animation, so the state is reset to idle afterwards.
        SetCurrentAnimationIndex(kIdle);
        // The flag is read only when LoadDrops returns true; otherwise it keeps its default of
        // false.
        if (LoadDrops(root) && root.HasChild("droponcreatureonly")) {
            dropOnCreatureOnly_ = ChildInt(root, "droponcreatureonly") != 0;
        }
    } catch (const XMLError& error) {
        log.Log(1, "Failed to load bullet: " + error.GetErrorText());
        return false;
    }
    // Such a bullet would never move or end once fired and would hold its pool slot for good.
    const bool plain = (typeBits_ & kTypePlain) != 0;
    const bool lobbed = (typeBits_ & kTypeSpecial) != 0;
    // Examples: type bits 4 alone, or 2 with an unknown move function, fail here. Bits 1, 3 and 5,
    // or 2 with a known function, pass.
    if (!plain && (!lobbed || specialKind_ == 0)) {
        log.Log(1, "Failed to load bullet: " + GetName() + " has no flight it can end");
        return false;
    }
    return true;
}

void Bullet::SetLevel(Level* level)
{
    // Every bullet enters a level in the idle state, whatever state it had before.
    SetCurrentAnimationIndex(kIdle);
    level_ = level;
}

XPoint Bullet::ShotFrameSize(int direction) const
{
    // A direction outside 0..kNone-1 uses the idle slot's box. A slot without an animation gives a
    // zero size.
    const int index = (direction >= 0 && direction < Direction::kNone) ? direction : kIdle;
    const Animation* animation = GetAnimation(index);
    if (animation == nullptr) {
        return {};
    }
    return {animation->CollisionRect().w, animation->CollisionRect().h};
}

GameObject* Bullet::AcceptHit(GameObject* candidate) const
{
    if (candidate == nullptr) {
        return nullptr;
    }
    // The rules apply in this order. Doors are always hit. The firer and any Creature with zero or
    // less health are passed over. Tile objects are never hit. Every other type is accepted. An
    // object typed as a creature that is not a Creature is accepted.
    switch (candidate->GetTypeId()) {
    case ObjectType::kDoor:
        return candidate;
    case ObjectType::kCreature: {
        if (firer_ != nullptr && candidate == static_cast<const GameObject*>(firer_)) {
            return nullptr;
        }
        const auto* creature = dynamic_cast<const Creature*>(candidate);
        return (creature != nullptr && creature->GetHealth() <= 0) ? nullptr : candidate;
    }
    case ObjectType::kTileObject:
        return nullptr;
    default:
        return candidate;
    }
}

void Bullet::Explode()
{
    // The animation restarts from its first frame and the timer restarts, so ExplosionOver
    // measures from the latest call. Calling this again restarts the whole explosion.
    SetCurrentAnimationIndex(kExploding);
    if (Animation* animation = GetCurrentAnimation()) {
        animation->Restart();
    }
    explosionStart_ = GameClock::GameTime();
    explosionReady_ = false;
}

void Bullet::Hit(GameObject& target)
{
    // TakeRangedDamage returns the points earned. They are credited only when a player is set and
    // the bullet has a level, and the target's type is passed along.
    const int points = target.TakeRangedDamage(strength_);
    if (creditPlayer_ != nullptr && level_ != nullptr) {
        level_->CreditKill(creditPlayer_, points, target.GetTypeId());
    }
}

void Bullet::Fire(int direction, float angle)
{
    // This flag stays true unless the bullet hits something at its launch spot. UpdatePlain leaves
    // the usual drop only for a clean launch.
    launchedClean_ = true;
    direction_ = direction;
    // Any direction outside 0..8 uses row 8 of the table.
    const XPoint step = DirectionTable[(direction >= 0 && direction <= 8) ? direction : 8];
    velocity_ = {moveSpeed_ * step.x, moveSpeed_ * step.y};
    // Example: velocity (4, 0) turned by π/2 gives (4·0 + 0·1, 0·0 − 4·1) = (0, −4). The casts
    // truncate toward zero, so small turns of slow bullets may change nothing.
    if (angle != 0.0f) {
        const double c = std::cos(static_cast<double>(angle));
        const double s = std::sin(static_cast<double>(angle));
        const double vx = velocity_.x;
        const double vy = velocity_.y;
        velocity_ = {static_cast<int>(vx * c + vy * s), static_cast<int>(vy * c - vx * s)};
    }
    const bool lobbed = (typeBits_ & kTypeSpecial) != 0 && specialKind_ != 0;
    // A lobbed bullet always uses animation 0 and measures its box from it; a plain one uses its
    // direction's animation.
    SetCurrentAnimationIndex(lobbed ? 0 : direction);
    if (level_ == nullptr) {
        SetCurrentAnimationIndex(kIdle);
        return;
    }
    const XRect box(position_.x, position_.y, ShotFrameSize(lobbed ? 0 : direction).x,
                    ShotFrameSize(lobbed ? 0 : direction).y);
    GameObject* target = nullptr;
    // PlaceAtRect returns false in two cases. With results, something occupied the spot; with
    // none, the box lay outside the level and the bullet goes back to idle unplaced.
    if (!level_->PlaceAtRect(box, this, true)) {
        if (level_->GetResultCount() == 0) {
            SetCurrentAnimationIndex(kIdle); // outside the level: nothing was placed
            return;
        }
        GameObject* const* results = level_->GetResults();
        // The first result AcceptHit takes becomes the target. A friend takes no damage, but the
        // bullet still explodes on it.
        for (int i = 0; i < level_->GetResultCount(); ++i) {
            target = AcceptHit(results[i]);
            if (target != nullptr) {
                break;
            }
        }
        if (target != nullptr) {
            if (!IsFriend(*target)) {
                Hit(*target);
            }
            launchedClean_ = false;
            Explode();
        }
    }
    // The range is measured from this point, which is taken after placement.
    launchPoint_ = position_;
    if (target == nullptr) {
        // Update sees kind state 1, clears it and returns. So a bullet that launched clear does
        // not also move in the update that fired it.
        SetKindState(1); // skip the next update
    }
    PlaySound("shoot");
    if (target != nullptr) {
        PlaySound("explode");
    }
}

GameObject* Bullet::Step(int direction)
{
    // An invalid direction or a missing level means no movement and no hit.
    if (direction < 0 || direction >= Direction::kNone || level_ == nullptr) {
        return nullptr;
    }
    const XPoint next{position_.x + velocity_.x, position_.y + velocity_.y};
    const int tile = level_->GetTileSize();
    // Leaving the level's pixel area explodes the bullet where it stands. Example: with 32-pixel
    // tiles and a width of 40, x must stay below 1280.
    if (next.x < 0 || next.y < 0 || next.x >= tile * level_->GetWidth() ||
        next.y >= tile * level_->GetHeight()) {
        Explode();
        return nullptr;
    }
    const XRect r = GetRect();
    const int count = level_->FindCollisions(XRect(next.x, next.y, r.w, r.h), *this, direction);
    GameObject* const* results = level_->GetResults();
    for (int i = 0; i < count; ++i) {
        GameObject* candidate = AcceptHit(results[i]);
        // Generators are hit in any effect state; other accepted objects are hit only in
        // kEffectNormal and are flown through otherwise.
        if (candidate != nullptr && (candidate->GetTypeId() == ObjectType::kGenerator ||
                                     candidate->GetEffectState() == kEffectNormal)) {
            const XPoint start = position_;
            // The bullet is brought up against the target from its current position instead of
            // moving to next. The target is returned without the grid move below.
            MoveUntilTouching(*candidate, direction, start, moveSpeed_);
            return candidate;
        }
    }
    // No valid target was found, so the bullet takes the whole step through the level's region
    // grid.
    level_->MoveInRegionGrid(position_, next, *this);
    return nullptr;
}
