// Creature: the per-update step, movement with sliding, the collision responses, directions
// and the animation selection by key.
#include "GameClock.h"
#include "XLogManager.h"
#include "level/Level.h"
#include "objects/Animation.h"
#include "objects/Creature.h"
#include "objects/Player.h"

#include <cmath>
#include <cstdlib>

namespace {

// Holds the first animation index of each action kind's group of eight directions, indexed by
// action kind; SetAnimationByKind adds the direction to it. The order is not ascending: entry 3
// starts at 32 and entry 4 at 24.
constexpr int kGroupBase[8] = {0, 8, 16, 32, 24, 40, 56, 48}; // by action kind

// Returns -1, 0 or 1; for example Sign(-7) is -1.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// Gives the direction whose unit step in DirectionTable equals (dx, dy), or kNone when no entry
// matches.
int DirectionOfStep(int dx, int dy)
{
    for (int d = 0; d < 8; ++d) {
        if (DirectionTable[d].x == dx && DirectionTable[d].y == dy) {
            return d;
        }
    }
    return Direction::kNone;
}

} // namespace

// Each animation group holds eight directions, so the facing is the index modulo 8, kept
// non-negative: index 29 gives 5, and -3 also gives 5.
int Creature::Facing() const
{
    const int index = GetCurrentAnimationIndex();
    return ((index % 8) + 8) % 8;
}

int Creature::CurrentActionKind() const
{
    return ActionKindOfAnimation(GetCurrentAnimationIndex());
}

bool Creature::CurrentAnimationFinished() const
{
    const Animation* animation = GetCurrentAnimation();
    return animation != nullptr && animation->IsFinished();
}

XPoint Creature::Centre()
{
    const XRect r = GetRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Action animations are handled first. While a melee swing is running, or while the death
// animation plays, the function returns early, so active power-ups are not updated and the
// behaviour does not run during those updates.
void Creature::Update()
{
    if (IsEffectRunning()) {
        return;
    }
    if (CanAct()) {
        Animation* animation = GetCurrentAnimation();
        int kind = CurrentActionKind();
        if (kind == ActionKind::kMelee && animation != nullptr) {
            if (animation->IsFinished()) {
                // A finished melee animation switches to idle, and the same update goes on to
                // power-ups and steering.
                SetAnimationByKind(ActionKind::kIdle, Facing(), true);
                animation = GetCurrentAnimation();
                kind = CurrentActionKind();
            } else {
                if (meleeType_ == MeleeType::kSpinKick) {
                    SpinKickStep();
                } else if (meleeType_ == MeleeType::kBuzzsaw) {
                    BuzzsawStep();
                } else if (animation->ReachedActionFrame()) {
                    MeleeStrike();
                }
                return;
            }
        }
        if (kind == ActionKind::kSpecialWeapon && animation != nullptr) {
            if (animation->ReachedActionFrame()) {
                FireSpecial(Facing());
            } else if (animation->IsFinished()) {
                SetAnimationByKind(ActionKind::kIdle, Facing(), true);
                kind = CurrentActionKind();
            }
        }
        if (kind == ActionKind::kDeath) {
            if (animation != nullptr && animation->IsFinished()) {
                const XRect r = GetRect();
                DropAtCentre({r.x + r.w / 2, r.y + r.h / 2});
                // Only non-player creatures are queued for deletion once their death animation
                // ends; a player creature stays in the level.
                if (GetCreatureKind() != CreatureKind::kPlayer && level_ != nullptr) {
                    level_->QueueDelete(this);
                }
            }
            return;
        }
    }
    UpdateActivePowerUps();
    // A creature with a controlling player is steered by Player::Control and never by its
    // behaviour.
    if (player_ != nullptr) {
        player_->Control();
        return;
    }
    if (behaviour_ == nullptr || level_ == nullptr) {
        return;
    }
    const XPoint centre = Centre();
    const XPoint nearest = level_->NearestPlayerCentre(centre);
    // The offsets are squared as long before the square root. The check is inclusive: dx 30 and dy
    // 40 give a distance of 50, so a creature with range 50 runs its behaviour.
    const long dx = nearest.x - centre.x;
    const long dy = nearest.y - centre.y;
    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    if (distance <= static_cast<float>(activationRange_)) {
        behaviour_(*this);
    }
}

// Uses moveSpeed_ on both axes.
int Creature::Move(int direction)
{
    if (LogWants(75)) {
        XLogManager::Instance()->Log(75, "Trying to move in dir: " + std::to_string(direction));
    }
    return MoveWithSpeed(direction, {moveSpeed_, moveSpeed_});
}

int Creature::MoveWithSpeed(int direction, const XPoint& speed)
{
    if (!CanAct()) {
        return kMoveBlocked;
    }
    // While a melee animation is still running, every move returns kMoveMelee without moving, and
    // the current melee targets are kept.
    if (CurrentActionKind() == ActionKind::kMelee && !CurrentAnimationFinished()) {
        return kMoveMelee;
    }
    // Targets are cleared before each new attempt, so meleeTargets_ holds only what this move ran
    // into.
    meleeTargets_.clear();
    if (direction < 0 || direction >= Direction::kNone) {
        return kMoveBlocked;
    }
    // Tries the asked direction first, then the slide alternatives in table order. The first
    // result that is not blocked wins, and that includes kMoveMelee.
    for (const int tryDirection : SlideDirectionTable[direction]) {
        const int result = TryMoveBy(tryDirection, speed);
        if (result != kMoveBlocked) {
            return result;
        }
    }
    return kMoveBlocked;
}

int Creature::TryMove(int direction)
{
    return TryMoveBy(direction, {moveSpeed_, moveSpeed_});
}

// Moves by one step of speed in the given direction. The level bounds are tested on next, the
// moved rectangle's top-left corner: with tile size 32 and a width of 10, x must stay within
// 0..319.
int Creature::TryMoveBy(int direction, const XPoint& speed)
{
    if (direction < 0 || direction >= Direction::kNone || level_ == nullptr) {
        return kMoveBlocked;
    }
    const XPoint next{position_.x + DirectionTable[direction].x * speed.x,
                      position_.y + DirectionTable[direction].y * speed.y};
    const int tile = level_->GetTileSize();
    if (next.x < 0 || next.x >= tile * level_->GetWidth() || next.y < 0 ||
        next.y >= tile * level_->GetHeight()) {
        return kMoveBlocked;
    }
    // Cleared so that entries left over from the last query are never read.
    results_.fill(nullptr);
    const XRect current = GetRect();
    const XRect test(next.x, next.y, current.w, current.h);
    const int count = level_->QueryCollisions(test, *this, direction, results_.data(), kMaxResults);
    int result = kMoveMoved;
    // A step that overlaps nothing clears the spawner, and from then on the creature's own
    // generator blocks it like any other (see the generator case in HandleCollisions).
    if (count == 0) {
        SetSpawner(nullptr); // it has left its generator
    } else if (GetCreatureKind() == CreatureKind::kPlayer) {
        result = HandlePlayerCollisions(direction, count);
    } else {
        result = HandleCollisions(direction, count);
    }
    // The region grid is updated only for a plain move; kMoveMelee and kMoveBlocked leave the
    // position unchanged.
    if (result == kMoveMoved) {
        level_->MoveInRegionGrid(position_, next, *this);
    }
    return result;
}

// The result is threaded through the bump handlers. Each handler either passes it on or returns
// kMoveBlocked, so once a move is blocked it stays blocked for the rest of the loop.
int Creature::HandlePlayerCollisions(int direction, int count)
{
    (void)direction;
    if (LogWants(75)) {
        XLogManager::Instance()->Log(75,
                                     "Handle Player Collisions - count = " + std::to_string(count));
    }
    int result = kMoveMoved;
    for (int i = 0; i < count; ++i) {
        GameObject* hit = results_[static_cast<std::size_t>(i)];
        if (hit == nullptr) {
            continue;
        }
        switch (hit->GetTypeId()) {
        case ObjectType::kPowerUp:
            result = BumpPowerUp(*hit, result);
            break;
        case ObjectType::kDoor:
            result = BumpDoor(*hit, result);
            break;
        case ObjectType::kKey:
            result = BumpKey(*hit, result);
            break;
        case ObjectType::kContainer:
            result = BumpContainer(*hit, result);
            break;
        case ObjectType::kInfoCenter:
            result = BumpInfoCenter(*hit, result);
            break;
        default:
            // A friend, or an object in an effect, blocks the move and the loop goes on. The first
            // other object ends the loop: with melee it becomes the target; without melee the
            // current result is returned and later hits are not looked at.
            if (IsFriend(*hit) || hit->GetEffectState() != kEffectNormal) {
                result = kMoveBlocked;
                break;
            }
            if (hasMelee_) {
                meleeTargets_.push_back(hit);
                return kMoveMelee;
            }
            return result; // a player without melee walks on
        }
    }
    return result;
}

// For non-player creatures, any non-friend ends the loop, as an attack or as a pass. Friendly
// objects block, except a passable door, a generator that is not in animation 1 or is this
// creature's own spawner, and some creatures.
int Creature::HandleCollisions(int direction, int count)
{
    int result = kMoveMoved;
    for (int i = 0; i < count; ++i) {
        GameObject* hit = results_[static_cast<std::size_t>(i)];
        if (hit == nullptr) {
            continue;
        }
        if (hit->GetEffectState() != kEffectNormal) {
            result = kMoveBlocked;
            continue;
        }
        if (!IsFriend(*hit)) {
            if (hasMelee_) {
                meleeTargets_.push_back(hit);
                return kMoveMelee;
            }
            return result;
        }
        switch (hit->GetTypeId()) {
        case ObjectType::kDoor:
            if (!FriendlyDoorPasses(*hit)) {
                result = kMoveBlocked;
            }
            break;
        case ObjectType::kGenerator:
            if (hit->GetCurrentAnimationIndex() == 1 && hit != GetSpawner()) {
                return kMoveBlocked;
            }
            break;
        // A friendly creature blocks unless it lies in one of the three directions of the slide
        // row opposite the move, for example row 6 for direction 2. This lets overlapping friends
        // step apart.
        case ObjectType::kCreature: {
            const XRect r = hit->GetRect();
            const int behind = DirectionTo({r.x, r.y});
            const int* row = SlideDirectionTable[(direction + 4) % 8];
            if (behind != row[0] && behind != row[1] && behind != row[2]) {
                result = kMoveBlocked;
            }
            break;
        }
        default:
            result = kMoveBlocked;
            break;
        }
    }
    return result;
}

// Gives the direction from the centre to the point. An offset under a quarter of the width or
// height counts as zero. For a 32×32 creature, a point 20 px right and 5 px down gives dx -20 and
// dy zeroed (5 < 8), so the step is (1, 0).
int Creature::DirectionTo(const XPoint& point)
{
    const XRect r = GetRect();
    const XPoint centre{r.x + r.w / 2, r.y + r.h / 2};
    if (point.x == centre.x && point.y == centre.y) {
        return facing_;
    }
    int dx = centre.x - point.x;
    int dy = centre.y - point.y;
    if (std::abs(dx) < r.w / 4) {
        dx = 0;
    }
    if (std::abs(dy) < r.h / 4) {
        dy = 0;
    }
    return DirectionOfStep(-Sign(dx), -Sign(dy));
}

// Compares each offset with half of the other. dx 10, dy 3 gives hx 5, and -5 < 3 < 5 selects
// east. dx 10, dy 8 fails the four straight tests and selects south-east (10 > 4 and 8 > 5). A
// point at the centre gives kNone.
int Creature::DirectionTowards(const XPoint& point)
{
    const XPoint c = Centre();
    const int dx = point.x - c.x;
    const int dy = point.y - c.y;
    const int hx = dx / 2;
    const int hy = dy / 2;
    if (-hx < dy && dy < hx) {
        return Direction::kEast;
    }
    if (hx < dy && dy < -hx) {
        return Direction::kWest;
    }
    if (hy < dx && dx < -hy) {
        return Direction::kNorth;
    }
    if (-hy < dx && dx < hy) {
        return Direction::kSouth;
    }
    if (dy < -hx && dx > -hy) {
        return Direction::kNorthEast;
    }
    if (dx > hy && dy > hx) {
        return Direction::kSouthEast;
    }
    if (dx < -hy && dy > -hx) {
        return Direction::kSouthWest;
    }
    if (dx < hy && dy < hx) {
        return Direction::kNorthWest;
    }
    return Direction::kNone;
}

// Returns true when the target is on the same row, column or diagonal within the tolerance. With
// tolerance 4, dx 30 and dy 28 pass because |30 - 28| is 2. Otherwise the creature takes one step
// towards the target, sets the matching animation and returns false.
bool Creature::LineUp(const XPoint& target, const XPoint& centre, int tolerance)
{
    const int dx = centre.x - target.x;
    const int dy = centre.y - target.y;
    if (std::abs(dx) < tolerance || std::abs(dy) < tolerance || dx == 0 || dy == 0 ||
        std::abs(std::abs(dx) - std::abs(dy)) < tolerance) {
        return true;
    }
    const int direction = DirectionTo(target);
    const int result = Move(direction);
    SetAnimationKey(MakeAnimationKey(result, direction));
    return false;
}

// For the same index, the animation restarts only once it has finished. Switching within one kind,
// or between move and ranged-moving, carries the frame over so a stride keeps its place. Melee
// restarts and plays its sound, idle keeps its own frame, and any other kind restarts.
void Creature::SetAnimationKey(int key)
{
    const int index = AnimationIndexOfKey(key);
    const int currentIndex = GetCurrentAnimationIndex();
    Animation* current = GetCurrentAnimation();
    if (index == currentIndex) {
        if (current != nullptr && current->IsFinished()) {
            current->Restart();
        }
        return;
    }
    const int oldKind = ActionKindOfAnimation(currentIndex);
    const int newKind = ActionKindOfAnimation(index);
    Animation* next = GetAnimation(index);
    const bool keepFrame = oldKind == newKind ||
                           (newKind == ActionKind::kMove && oldKind == ActionKind::kRangedMoving) ||
                           (newKind == ActionKind::kRangedMoving && oldKind == ActionKind::kMove);
    if (keepFrame) {
        const int frame = current != nullptr ? current->Frame(true) : 0;
        if (next != nullptr) {
            next->SeekFrame(frame);
        }
    } else if (newKind == ActionKind::kMelee) {
        if (next != nullptr) {
            next->Restart();
        }
        PlaySound("attackmelee");
    } else if (newKind != ActionKind::kIdle && next != nullptr) {
        next->Restart();
    }
    SetCurrentAnimationIndex(index);
}

// An action kind outside 0..7 uses base 0, and the direction is not checked; kind 2 with direction
// 3 gives index 16 + 3 = 19.
int Creature::SetAnimationByKind(int actionKind, int direction, bool restart)
{
    const int base = (actionKind >= 0 && actionKind < 8) ? kGroupBase[actionKind] : 0;
    const int index = base + direction;
    if (actionKind == ActionKind::kMelee) {
        PlaySound("attackmelee");
    }
    SetCurrentAnimationIndex(index);
    if (restart) {
        if (Animation* animation = GetCurrentAnimation()) {
            animation->Restart();
        }
    }
    return index;
}

// Plays the special-ability group forwards from the start and times the invisible spell with
// invisTimer2_.
void Creature::GoInvisible(int direction)
{
    SetAnimationByKind(ActionKind::kSpecialAbility, direction, true);
    invisTimer_.Start(invisTimer2_, GameClock::GameTime());
}

// Plays the same group backwards from its last frame under the re-res effect, then times the
// visible spell with invisTimer1_.
void Creature::Reappear(int direction)
{
    SetAnimationByKind(ActionKind::kSpecialAbility, direction, false);
    SetEffectState(kEffectReRes);
    if (Animation* animation = GetCurrentAnimation()) {
        animation->ReverseFromEnd();
    }
    invisTimer_.Start(invisTimer1_, GameClock::GameTime());
}
