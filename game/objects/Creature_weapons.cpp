// Creature: ranged fire with multishot spread, the four special patterns, the death weapon and
// the melee strikes with their kill credit. Firing only takes idle bullets from the pools.
#include "GameClock.h"
#include "level/Level.h"
#include "objects/Animation.h"
#include "objects/Bullet.h"
#include "objects/Creature.h"
#include "objects/Player.h"

#include <algorithm>
#include <cmath>

namespace {

// The angle of a volley's first shot, and the amount added for each following shot.
struct Spread {
    float first;
    float step;
};

// Each spread is symmetric about zero. For example, 3 gives -0.2617994, 0 and 0.2617994, and 4
// gives about -0.349, -0.116, 0.116 and 0.349. Counts other than 2 to 4 get zero for both values,
// so every shot of a larger volley flies at angle 0.
Spread SpreadOf(int multishot)
{
    switch (multishot) {
    case 2:
        return {-0.1308997f, 0.2617994f};
    case 3:
        return {-0.2617994f, 0.2617994f};
    case 4:
        return {-0.3490658f, 0.2327048f};
    default:
        return {0.0f, 0.0f};
    }
}

} // namespace

// Scans the pool in order and returns the first bullet still in it; null when the pool is empty or
// every bullet is in flight.
Bullet* Creature::FirstIdle(const std::vector<Bullet*>& pool) const
{
    for (Bullet* bullet : pool) {
        if (bullet->IsInPool()) {
            return bullet;
        }
    }
    return nullptr;
}

// The animation's bullet point is shifted by its collision rect origin, so it is measured from the
// same corner as position_. For example, position (200,100), bullet point (30,20) and box origin
// (8,4) give (222,116).
XPoint Creature::LaunchPoint() const
{
    const Animation* animation = GetCurrentAnimation();
    if (animation == nullptr) {
        return position_;
    }
    const XPoint& point = animation->GetBulletPoint();
    const XRect& box = animation->CollisionRect();
    return {position_.x + point.x - box.x, position_.y + point.y - box.y};
}

void Creature::Launch(Bullet& bullet, const XPoint& from, const XPoint& size, int direction,
                      float angle)
{
    // Centres the bullet's box on from: from (100,50) with size (10,6) puts the bullet at (95,47).
    bullet.SetPosition({from.x - size.x / 2, from.y - size.y / 2});
    const Animation* animation = GetCurrentAnimation();
    bullet.SetElevation(animation ? animation->GetBulletHeight() : 0);
    if (bullet.GetLevel() != level_) {
        // The qualified call runs the GameObject version even if Bullet overrides SetLevel.
        bullet.GameObject::SetLevel(level_);
    }
    bullet.Fire(direction, angle);
}

int Creature::FireRanged(int direction)
{
    // Until the ranged timer grants a shot, nothing is fired and 0 is returned.
    if (!rangedTimer_.Take(GameClock::GameTime())) {
        return 0;
    }
    const Spread spread = SpreadOf(multishot_);
    float angle = spread.first;
    // Shots past the pool's size could never find an idle bullet; power-ups may have raised
    // the multishot to any number.
    const int shots = std::min(multishot_, static_cast<int>(rangedPool_.size()));
    for (int shot = 0; shot < shots; ++shot) {
        if (Bullet* bullet = FirstIdle(rangedPool_)) {
            Launch(*bullet, LaunchPoint(), bullet->ShotFrameSize(direction), direction, angle);
        }
        // The angle advances even when no idle bullet was found, so the remaining shots keep their
        // places in the spread.
        angle += spread.step;
    }
    // Counts shots attempted, not bullets launched. With multishot 3 and a pool of 2 this returns
    // 2, fired at -0.2617994 and 0.
    return shots;
}

bool Creature::IsSpecialReady()
{
    // Needs a charge whatever the creature's kind, then asks the timer with Check rather than the
    // Take that FireSpecial uses.
    if (specialCharges_ <= 0) {
        return false;
    }
    return specialTimer_.Check(GameClock::GameTime());
}

void Creature::FireSpecial(int direction)
{
    // The timer is taken before the charge test. Other kinds fire without charges and never spend
    // them.
    const bool ready = specialTimer_.Take(GameClock::GameTime());
    const bool player = GetCreatureKind() == CreatureKind::kPlayer;
    if (!ready || (player && specialCharges_ <= 0)) {
        return;
    }
    switch (specialType_) {
    case SpecialWeaponType::kAllDirections:
        FireAllDirections();
        break;
    case SpecialWeaponType::kRaining:
        FireRaining(direction);
        break;
    case SpecialWeaponType::kOneDirection:
        FireOneDirection(direction);
        break;
    case SpecialWeaponType::kCircle:
        FireCircle(direction);
        break;
    default:
        break;
    }
    // A player's charge is spent even when the type matched no pattern.
    if (player) {
        --specialCharges_;
    }
}

void Creature::FireAllDirections()
{
    // Fires one bullet for each direction 0 to 7 and stops at the first direction with no idle
    // bullet. The idle animation's collision rect, not the shot frame, sizes the centring.
    for (int direction = 0; direction < 8; ++direction) {
        Bullet* bullet = FirstIdle(specialPool_);
        if (bullet == nullptr) {
            return;
        }
        const Animation* idle = bullet->GetCurrentAnimation();
        const XPoint size =
            idle ? XPoint{idle->CollisionRect().w, idle->CollisionRect().h} : XPoint{};
        Launch(*bullet, LaunchPoint(), size, direction, 0.0f);
    }
}

void Creature::FireRaining(int direction)
{
    for (Bullet* bullet : specialPool_) {
        if (bullet->IsInPool()) {
            Launch(*bullet, LaunchPoint(), bullet->ShotFrameSize(direction), direction, 0.0f);
        }
    }
}

void Creature::FireOneDirection(int direction)
{
    if (Bullet* bullet = FirstIdle(specialPool_)) {
        Launch(*bullet, LaunchPoint(), bullet->ShotFrameSize(direction), direction, 0.0f);
    }
}

void Creature::FireCircle(int direction)
{
    // Each pool slot owns a fixed angle, 360/n apart. A busy bullet's slot is skipped, leaving a
    // gap instead of bunching the others. The landing offset is maxAttackRange_ times the cosine
    // and sine of that slot's angle, truncated to int.
    const auto n = static_cast<int>(specialPool_.size());
    if (n == 0) {
        return;
    }
    const float step = 360.0f / static_cast<float>(n);
    float angle = 0.0f;
    for (Bullet* bullet : specialPool_) {
        if (bullet->IsInPool()) {
            const double radians = static_cast<double>(angle) * 0.017453292522222223;
            bullet->SetLandingOffset({static_cast<int>(maxAttackRange_ * std::cos(radians)),
                                      static_cast<int>(maxAttackRange_ * std::sin(radians))});
            Launch(*bullet, LaunchPoint(), bullet->ShotFrameSize(direction), direction, 0.0f);
        }
        angle += step;
    }
}

void Creature::FireDeathWeapon()
{
    // deathBullets_ only switches the weapon on; the number launched is the count of idle bullets
    // in deathPool_.
    if (deathBullets_ <= 0) {
        return;
    }
    const int facing = Facing();
    const Animation* animation = GetCurrentAnimation();
    const XPoint half =
        animation ? XPoint{animation->CollisionRect().w / 2, animation->CollisionRect().h / 2}
                  : XPoint{};
    const XPoint centre{position_.x + half.x, position_.y + half.y};
    for (Bullet* bullet : deathPool_) {
        // A bullet still flying is listed already: firing it again would list it twice.
        if (bullet->IsInPool()) {
            Launch(*bullet, centre, bullet->ShotFrameSize(facing), facing, 0.0f);
        }
    }
}

void Creature::CreditMelee(GameObject& victim, int points)
{
    // A strike without a controlling player, or one that earned nothing, gives no credit. With a
    // level, the kill is credited through it with the victim's type; otherwise the points go
    // straight to the player's score.
    if (player_ == nullptr || points == 0) {
        return;
    }
    if (level_ != nullptr) {
        level_->CreditKill(player_, points, victim.GetTypeId());
    } else {
        player_->AddScore(points);
    }
}

void Creature::MeleeStrike()
{
    // Damage may end a victim's life but never deletes it here; the list is stable.
    for (GameObject* target : meleeTargets_) {
        const int points = target->TakeMeleeDamage(meleeStrength_);
        CreditMelee(*target, points);
    }
    // Emptied so the next strike hits only what its own query finds.
    meleeTargets_.clear();
}

void Creature::StrikeAround(int direction)
{
    if (level_ == nullptr || direction < 0 || direction >= Direction::kNone) {
        return;
    }
    const XRect r = GetRect();
    // The test rect is the creature's own rect moved one moveSpeed_ step along the direction: a
    // table entry (1,0) with moveSpeed_ 4 shifts it by 4 in x.
    const XRect test(position_.x + DirectionTable[direction].x * moveSpeed_,
                     position_.y + DirectionTable[direction].y * moveSpeed_, r.w, r.h);
    // At most kMaxResults objects land in results_. Only creatures that are not friends become
    // targets.
    const int count = level_->QueryRegion(test, *this, direction, results_.data(), kMaxResults);
    for (int i = 0; i < count; ++i) {
        GameObject* hit = results_[static_cast<std::size_t>(i)];
        if (hit->GetTypeId() == ObjectType::kCreature && !IsFriend(*hit)) {
            meleeTargets_.push_back(hit);
        }
    }
    MeleeStrike();
}

void Creature::StrikeAhead()
{
    const int direction = Facing();
    if (level_ == nullptr) {
        return;
    }
    const XRect r = GetRect();
    const XRect test(position_.x + DirectionTable[direction].x * moveSpeed_,
                     position_.y + DirectionTable[direction].y * moveSpeed_, r.w, r.h);
    // StrikeAhead uses QueryCollisions where StrikeAround uses QueryRegion, and it takes the
    // facing without a range check.
    const int count = level_->QueryCollisions(test, *this, direction, results_.data(), kMaxResults);
    for (int i = 0; i < count; ++i) {
        GameObject* hit = results_[static_cast<std::size_t>(i)];
        if (hit->GetTypeId() == ObjectType::kCreature && !IsFriend(*hit)) {
            meleeTargets_.push_back(hit);
        }
    }
    MeleeStrike();
}

void Creature::SpinKickStep()
{
    Animation* animation = GetCurrentAnimation();
    if (animation == nullptr) {
        return;
    }
    if (animation->ReachedActionFrame()) {
        spinFrame_ = animation->Frame(false);
        spinDirection_ = Facing();
        StrikeAround(spinDirection_);
        return;
    }
    const int frame = animation->Frame(false);
    // Each later frame not yet struck turns the spin one direction down, wrapping from 0 to 7. A
    // creature facing 2 strikes 2 on the action frame, then 1, 0, 7 and 6 on the following frames.
    // spinFrame_ keeps a second update on the same frame from striking again.
    if (frame > animation->ActionFrame() && frame != spinFrame_) {
        spinFrame_ = frame;
        spinDirection_ = spinDirection_ - 1 < 0 ? 7 : spinDirection_ - 1;
        StrikeAround(spinDirection_);
    }
}

void Creature::BuzzsawStep()
{
    Animation* animation = GetCurrentAnimation();
    if (animation == nullptr) {
        return;
    }
    const int frame = animation->Frame(false);
    if (animation->ReachedActionFrame()) {
        spinFrame_ = frame;
        spinDirection_ = Facing();
        StrikeAhead();
        return;
    }
    const int action = animation->ActionFrame();
    // Strikes on every update, not once per frame, while the frame lies strictly between the
    // action frame and its mirror from the end. With start 0, end 10 and action 3, that is frames
    // 4 to 6.
    if (action < frame && frame < animation->GetStart() + animation->GetEnd() - action) {
        StrikeAhead();
    }
}

void Creature::RemoveAllObjects(Level& level)
{
    for (auto* pool : {&rangedPool_, &specialPool_, &deathPool_}) {
        for (Bullet* bullet : *pool) {
            // Any bullet in flight, or still listed in the level, is removed from the level and
            // set back to its idle animation.
            if (!bullet->IsIdle() || bullet->IsListed()) {
                level.RemoveObject(bullet);
                bullet->SetCurrentAnimationIndex(Bullet::kIdle);
            }
        }
    }
}
