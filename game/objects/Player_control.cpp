// Player: one control step of the character from the player's device, and the two-player
// leash on the direction asked for.
#include "XInputAction.h"
#include "XInputMgr.h"
#include "XLogManager.h"
#include "level/Level.h"
#include "objects/Creature.h"
#include "objects/Player.h"

int Player::ActionValue(int slot) const
{
    // Both the input manager and a device are needed. Without either, every slot reads 0, so the
    // character neither moves nor fires.
    if (input_ == nullptr || device_ == nullptr) {
        return 0;
    }
    XInputAction* action = input_->GetAction(slot);
    return action ? action->GetValueForDevice(device_) : 0;
}

void Player::Control()
{
    Creature* c = character_.get();
    // No input is read while the character is dead, running an effect, in transit or barred from
    // acting.
    if (c == nullptr || c->GetHealth() <= 0 || c->IsEffectRunning() || c->IsInTransit() ||
        !c->CanAct()) {
        return;
    }
    const int kind = c->CurrentActionKind();
    // A melee or special-weapon action keeps control until its animation finishes, so new input
    // cannot cut the strike short.
    if ((kind == ActionKind::kMelee || kind == ActionKind::kSpecialWeapon) &&
        !c->CurrentAnimationFinished()) {
        return;
    }
    const int direction = ControlDirection();
    if (LogWants(75)) {
        XLogManager::Instance()->Log(75, "Move Direction = " + std::to_string(direction));
    }
    const int speed = c->GetMoveSpeed();
    const int result = c->MoveWithSpeed(direction, {speed, speed});
    // The key is built from a moving flag, one facing bit and at most one action flag. Facing
    // south (4) sets 1 << 4 = 16.
    int key = result == Creature::kMoveMoved ? AnimationKey::kMoving : 0;
    const bool fire = ActionValue(PlayerAction::kFire) != 0;
    const bool strafe = ActionValue(PlayerAction::kStrafe) != 0;
    const bool special = ActionValue(PlayerAction::kSpecial) != 0;
    // Releasing strafe clears the hold before facing is chosen, so the new direction takes effect
    // on the same step.
    if (!strafe) {
        facingHold_ = false;
    }
    int facing = lastMoveDirection_;
    // While strafe holds the facing, the character moves without turning and fires along the old
    // direction.
    if (direction != Direction::kNone && !facingHold_) {
        lastMoveDirection_ = direction;
        facing = direction;
    }
    key |= 1 << facing;
    // Fire is checked before strafe, special and melee. Both fire and strafe shoot along the
    // facing, but only strafe sets the hold.
    if (fire) {
        c->SetAnimationKey(key | AnimationKey::kRanged);
        c->FireRanged(facing);
        return;
    }
    if (strafe) {
        facingHold_ = true;
        c->SetAnimationKey(key | AnimationKey::kRanged);
        c->FireRanged(facing);
        return;
    }
    if (special && c->IsSpecialReady()) {
        c->SetAnimationKey(key | AnimationKey::kSpecial);
        return;
    }
    if (result == Creature::kMoveMelee) {
        c->SetAnimationKey(key | AnimationKey::kMelee);
        c->MeleeStrike();
        return;
    }
    c->SetAnimationKey(key);
}

int Player::ControlDirection()
{
    Creature* c = character_.get();
    if (c == nullptr) {
        return Direction::kNone;
    }
    XLogManager& log = *XLogManager::Instance();
    const XPoint centre = c->Centre();
    // Without a level, the far point is the character's own centre, so every difference is 0 and
    // no leash applies.
    const XPoint far = level_ ? level_->FarthestPlayerCentre(centre) : centre;
    const int x = ActionValue(PlayerAction::kXAxis);
    const int y = ActionValue(PlayerAction::kYAxis);
    int vertical = Direction::kNone;
    // Up beats down and left beats right, and either a slot or the axis sign counts. With centre.y
    // 100 and far.y 650 the difference is 550 >= kLeashVertical, so up gives no vertical
    // direction.
    if (ActionValue(PlayerAction::kUp) != 0 || y < 0) {
        if (LogWants(75)) {
            log.Log(75, "Move Up");
        }
        vertical = far.y - centre.y >= kLeashVertical ? Direction::kNone : Direction::kNorth;
    } else if (ActionValue(PlayerAction::kDown) != 0 || y > 0) {
        if (LogWants(75)) {
            log.Log(75, "Move Down");
        }
        vertical = far.y - centre.y <= -kLeashVertical ? Direction::kNone : Direction::kSouth;
    }
    if (ActionValue(PlayerAction::kLeft) != 0 || x < 0) {
        if (LogWants(75)) {
            log.Log(75, "Move Left");
        }
        // Beyond the sideways leash only the vertical part is kept, so a diagonal becomes straight
        // north or south, or none.
        if (far.x - centre.x >= kLeashHorizontal) {
            return vertical;
        }
        return vertical == Direction::kNorth   ? Direction::kNorthWest
               : vertical == Direction::kSouth ? Direction::kSouthWest
                                               : Direction::kWest;
    }
    if (ActionValue(PlayerAction::kRight) != 0 || x > 0) {
        if (LogWants(75)) {
            log.Log(75, "Move Right");
        }
        if (far.x - centre.x <= -kLeashHorizontal) {
            return vertical;
        }
        return vertical == Direction::kNorth   ? Direction::kNorthEast
               : vertical == Direction::kSouth ? Direction::kSouthEast
                                               : Direction::kEast;
    }
    return vertical;
}
