// Bullet: the update — straight and lobbed flights, the end of range, the explosion and the
// blast's area damage with shielding, and the drops it leaves.
#include "GameClock.h"
#include "XRandom.h"
#include "XSegments.h"
#include "level/Level.h"
#include "objects/Animation.h"
#include "objects/Bullet.h"
#include "objects/Creature.h"

#include <array>
#include <cmath>

void Bullet::End()
{
    // deleteWhenDone_ is set when the owning creature is gone; then the level deletes the bullet.
    // Otherwise the level only removes it, and the bullet waits idle in its pool. Idle is set even
    // with no level.
    if (level_ != nullptr) {
        if (deleteWhenDone_) {
            level_->QueueDelete(this);
        } else {
            level_->QueueRemove(this);
        }
    }
    SetCurrentAnimationIndex(kIdle);
}

bool Bullet::ExplosionOver()
{
    // The explosion ends at whichever comes first: the animation finishing or explosionTime_ ms
    // passing.
    const Animation* animation = GetCurrentAnimation();
    if (animation != nullptr && animation->IsFinished()) {
        return true;
    }
    const std::uint32_t now = GameClock::GameTime();
    // Unsigned subtraction keeps the elapsed time right across a clock wrap. Example: start
    // 4294967290 and now 10 give 16.
    return now - explosionStart_ > static_cast<std::uint32_t>(explosionTime_);
}

bool Bullet::PastRange() const
{
    // With a range of 0 the bullet flies until something else stops it.
    if (range_ == 0) {
        return false;
    }
    const long long dx = position_.x - launchPoint_.x;
    const long long dy = position_.y - launchPoint_.y;
    // The squares are taken in long long so large offsets cannot overflow, and the root is
    // truncated. Example: launched at (100, 100) and now at (103, 104), the distance is 5, so a
    // range of 5 counts as reached.
    const auto distance = static_cast<long long>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    return distance >= range_;
}

XPoint Bullet::DropPoint() const
{
    XPoint point = position_;
    // Only the three southward directions raise the point by the elevation; every other direction
    // uses the position as it is.
    if (direction_ == Direction::kSouthWest || direction_ == Direction::kSouth ||
        direction_ == Direction::kSouthEast) {
        point.y -= elevation_;
    }
    return point;
}

void Bullet::DropCopy(GameObject* copy)
{
    if (copy != nullptr && !DropAt(DropPoint(), copy, true)) {
        delete copy; // a refused drop would otherwise be owned by nobody
    }
}

void Bullet::Update()
{
    // Fire sets state 1 for a clean launch, and exactly one update is used up here.
    if (GetKindState() == 1) {
        SetKindState(0);
        return;
    }
    // An elevation above 64 moves the bullet to draw layer 2.
    SetDrawLayer(elevation_ <= 64 ? 1 : 2);
    // Area damage is dealt on every update in which the exploding animation reports its action
    // frame. This happens before the flight code below can end the explosion.
    if ((typeBits_ & kTypeArea) != 0 && GetCurrentAnimationIndex() == kExploding) {
        if (Animation* animation = GetCurrentAnimation();
            animation != nullptr && animation->ReachedActionFrame()) {
            AreaDamage();
        }
    }
    // A bullet with both flags set flies the plain way. A special bullet of kind 0 is never moved
    // here.
    if ((typeBits_ & kTypePlain) != 0) {
        UpdatePlain();
    } else if ((typeBits_ & kTypeSpecial) != 0 && specialKind_ != 0) {
        UpdateLob();
    }
}

void Bullet::UpdatePlain()
{
    const int state = GetCurrentAnimationIndex();
    if (state == kExploding) {
        if (ExplosionOver()) {
            End();
        }
        return;
    }
    // Idle, and any index outside 0..7, means nothing to do.
    if (state < 0 || state >= kExploding) {
        return;
    }
    GameObject* hit = Step(direction_);
    if (hit != nullptr) {
        SetCurrentAnimationIndex(kExploding);
        Hit(*hit);
        // With dropOnCreatureOnly_, a creature that is hit gets the drop. A power-up goes straight
        // to it; anything else is placed at the drop point, and DropCopy deletes it if refused.
        if (hit->GetTypeId() == ObjectType::kCreature && dropOnCreatureOnly_) {
            GameObject* copy = CloneDrop();
            auto* creature = dynamic_cast<Creature*>(hit);
            if (copy != nullptr && copy->GetTypeId() == ObjectType::kPowerUp &&
                creature != nullptr) {
                creature->ReceivePowerUp(copy);
            } else {
                DropCopy(copy);
            }
        }
    } else if (PastRange()) {
        // When rangeExplode_ is false the bullet simply ends at its range, with no explosion,
        // sound or drop.
        if (rangeExplode_) {
            SetCurrentAnimationIndex(kExploding);
        } else {
            End();
            return;
        }
    }
    if (GetCurrentAnimationIndex() == kExploding) {
        // The usual drop is left only by a clean launch that does not keep its drop for creatures.
        if (GetDrop() != nullptr && launchedClean_ && !dropOnCreatureOnly_) {
            DropCopy(CloneDrop());
        }
        // The index calls above only select the exploding slot. Explode restarts its animation and
        // timer, and the exploding branch at the top handles the following updates.
        Explode();
        PlaySound("explode");
    }
}

void Bullet::UpdateLob()
{
    if (GetCurrentAnimationIndex() == kExploding) {
        if (ExplosionOver()) {
            End();
        }
        // Clearing the vertical speed makes the next flight from the pool pick a new one.
        verticalSpeed_ = 0;
        return;
    }
    if (GetCurrentAnimationIndex() == kIdle || level_ == nullptr) {
        return;
    }
    // The speed is picked once per flight. Example: with zSpeed_ 10, the random kind takes a value
    // between 5 and 10 and the offset kind one between 8 and 10.
    if (verticalSpeed_ == 0) {
        verticalSpeed_ = specialKind_ == kLobRandom ? RandomInRange(zSpeed_ / 2, zSpeed_)
                                                    : RandomInRange(zSpeed_ - 2, zSpeed_);
    }
    // Once the bullet climbs past maxZ_, it jumps to its landing spot and starts falling, facing
    // south. The spot is either a random offset of up to range_ on each axis or the landing
    // offset. A spot outside the level ends the bullet.
    if (elevation_ > maxZ_ && verticalSpeed_ > 0) {
        XPoint top;
        if (specialKind_ == kLobRandom) {
            const int x = position_.x + RandomInRange(-range_, range_);
            const int y = position_.y + RandomInRange(-range_, range_);
            top = {x, y};
        } else {
            top = {position_.x + landingOffset_.x, position_.y + landingOffset_.y};
        }
        if (!level_->ContainsPoint(top)) {
            End();
            verticalSpeed_ = 0;
            return;
        }
        level_->MoveInRegionGrid(position_, top, *this);
        verticalSpeed_ = -verticalSpeed_;
        SetCurrentAnimationIndex(Direction::kSouth);
    }
    // After the turn the vertical speed is negative, so the elevation falls; reaching 0 or below
    // explodes the bullet.
    elevation_ += verticalSpeed_;
    GameObject* hit = Step(direction_);
    if (hit != nullptr) {
        verticalSpeed_ = 0;
        SetCurrentAnimationIndex(kExploding);
        Hit(*hit);
    } else if (PastRange() || elevation_ <= 0) {
        SetCurrentAnimationIndex(kExploding);
    }
    if (GetCurrentAnimationIndex() == kExploding) {
        verticalSpeed_ = 0;
        Explode();
        PlaySound("explode");
    }
}

void Bullet::AreaDamage()
{
    if (level_ == nullptr) {
        return;
    }
    XRect bounds = GetRect();
    const XPoint blastCentre = bounds.Centre();
    // The area's size comes from areaRect_ and is centred on the bullet's rectangle. ClampCorner
    // then keeps it within the level's pixel size.
    XRect area = XRect::CentredOnRect(areaRect_, bounds);
    area.ClampCorner(level_->GetPixelWidth(), level_->GetPixelHeight());
    std::array<GameObject*, Level::kMaxBlastResults> results{};
    const int count = level_->QueryRect(area, *this, results.data(), Level::kMaxBlastResults);
    // Static obstacles come first in the results: the first n that are not fighters shield.
    int obstacles = 0;
    for (int i = 0; i < count; ++i) {
        const int type = results[static_cast<std::size_t>(i)]->GetTypeId();
        if (type != ObjectType::kCreature && type != ObjectType::kGenerator &&
            type != ObjectType::kContainer) {
            ++obstacles;
        }
    }
    int points = 0;
    int lastType = 0;
    for (int i = 0; i < count; ++i) {
        GameObject* result = results[static_cast<std::size_t>(i)];
        const int type = result->GetTypeId();
        lastType = type;
        // A wall or door containing the blast centre stops the blast for every remaining result.
        // Other walls and doors are skipped and take no damage.
        if (type == ObjectType::kWall || type == ObjectType::kDoor) {
            if (result->GetRect().Contains(blastCentre)) {
                break;
            }
            continue;
        }
        XRect target = result->GetRect();
        const XPoint targetCentre = target.Centre();
        bool shielded = false;
        // A target is spared when the line from the blast centre to its centre crosses any
        // shield's rectangle.
        for (int j = 0; j < obstacles && !shielded; ++j) {
            shielded = SegmentIntersectsRect(results[static_cast<std::size_t>(j)]->GetRect(),
                                             blastCentre, targetCentre);
        }
        if (!shielded) {
            points += result->TakeRangedDamage(strength_);
        }
    }
    // The points of all damaged targets are credited in one call, together with the type of the
    // last result looked at.
    if (creditPlayer_ != nullptr && points > 0) {
        level_->CreditKill(creditPlayer_, points, lastType);
    }
}
