// The enemy behaviours: chase, line up and fire, turret, and the invisibility cycle.
#include "objects/CreatureAI.h"

#include "GameClock.h"
#include "XLogManager.h"
#include "level/Level.h"
#include "objects/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Integer division truncates each half towards zero, as in Creature::Centre, so a 5 by 7 rectangle
// at (10, 20) gives (12, 23).
XPoint CentreOf(GameObject& object)
{
    const XRect r = object.GetRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Euclidean distance; the squared sum is formed in long before it becomes a float for the square
// root.
float Distance(const XPoint& a, const XPoint& b)
{
    const long dx = a.x - b.x;
    const long dy = a.y - b.y;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

// One step towards target that never overshoots it, with the animation of the result.
void ChaseStep(Creature& creature, const XPoint& target)
{
    // Each axis step is clamped to the remaining gap, so the step never overshoots. With centre x
    // 100, target x 103 and move speed 5, the x step is 3. MoveWithSpeed's result (0 blocked, 1
    // moved, 2 melee) is then passed as the action kind, so the animation shows idle, move or
    // melee.
    const XPoint c = creature.Centre();
    const int direction = creature.DirectionTo(target);
    const XPoint step{std::min(std::abs(c.x - target.x), creature.GetMoveSpeed()),
                      std::min(std::abs(c.y - target.y), creature.GetMoveSpeed())};
    const int result = creature.MoveWithSpeed(direction, step);
    creature.SetAnimationKey(MakeAnimationKey(result, direction));
}

// Line-up slack is a quarter of the target's width plus height. A 32 by 48 target gives 20 pixels.
int Tolerance(GameObject& target)
{
    const XRect r = target.GetRect();
    return (r.w + r.h) / 4;
}

bool UnfinishedKind(const Creature& creature, int kind)
{
    return creature.CurrentActionKind() == kind && !creature.CurrentAnimationFinished();
}

// At the action frame of an unfinished standing shot or special: fire. True when the
// animation is such a shot (the behaviour does nothing else this update).
bool FinishShot(Creature& creature, int kind, bool special)
{
    // This returns true for the whole length of the shot animation, not only at its action frame,
    // so the behaviour holds still until the shot ends. The shot uses the fire direction stored
    // when the shot animation was chosen.
    if (!UnfinishedKind(creature, kind)) {
        return false;
    }
    Animation* animation = creature.GetCurrentAnimation();
    if (animation != nullptr && animation->ReachedActionFrame()) {
        if (special) {
            creature.FireSpecial(creature.GetFireDirection());
        } else {
            creature.FireRanged(creature.GetFireDirection());
        }
    }
    return true;
}

// The shared body of the ranged and special attackers.
void AttackAtRange(Creature& creature, bool special)
{
    const int shotKind = special ? ActionKind::kSpecialWeapon : ActionKind::kRangedStanding;
    if (FinishShot(creature, shotKind, special)) {
        return;
    }
    // A melee animation in progress is never interrupted by chasing or aiming.
    if (UnfinishedKind(creature, ActionKind::kMelee)) {
        return;
    }
    Level* level = creature.GetLevel();
    const XPoint c = creature.Centre();
    GameObject* target = level ? level->NearestPlayerCreature(c) : nullptr;
    if (target == nullptr) {
        return;
    }
    const XPoint t = CentreOf(*target);
    const float d = Distance(c, t);
    // The special attack checks the general attack range, and the ranged attack checks the ranged
    // range. Each also needs a non-empty pool and the weapon flag. If any of these fails, the
    // creature chases the target instead.
    const bool atRange = special
                             ? (static_cast<float>(creature.GetMinAttackRange()) <= d &&
                                d <= static_cast<float>(creature.GetMaxAttackRange()) &&
                                creature.GetMaxSpecialBullets() > 0 && creature.HasSpecialWeapon())
                             : (static_cast<float>(creature.GetMinRangedAttackRange()) <= d &&
                                d <= static_cast<float>(creature.GetMaxRangedAttackRange()) &&
                                creature.GetMaxRangedBullets() != 0 && creature.HasRanged());
    if (!atRange) {
        ChaseStep(creature, t);
        return;
    }
    // The direction is taken before LineUp, because LineUp may step the creature when it is not
    // yet aligned.
    const int fdir = creature.DirectionTowards(t);
    if (!creature.LineUp(t, c, Tolerance(*target))) {
        return;
    }
    // Only a creature in the normal effect state starts a shot; a hidden one stays lined up
    // without firing.
    if (creature.GetEffectState() != kEffectNormal) {
        return;
    }
    IntervalTimer& timer = special ? creature.SpecialTimer() : creature.RangedTimer();
    // A key with only the direction bit shows idle facing the target. When the timer is ready, the
    // shot bit is added and the direction is stored for FinishShot to use at the action frame.
    int key = 1 << fdir;
    if (timer.Check(GameClock::GameTime())) {
        creature.SetFireDirection(fdir);
        key |= special ? AnimationKey::kSpecial : AnimationKey::kRanged;
    }
    creature.SetAnimationKey(key);
}

// The invisibility cycle around a visible behaviour.
void InvisibleAttack(Creature& creature, Creature::Behaviour visible, bool waitForShot)
{
    Level* level = creature.GetLevel();
    const XPoint c = creature.Centre();
    // Without a level, the target is the creature's own centre, so DirectionTo returns the current
    // facing.
    const XPoint t = level ? level->NearestPlayerCentre(c) : c;
    const int dir = creature.DirectionTo(t);
    // The special-ability animation is the vanish or reappear transition. Its end flips the effect
    // state. A creature that becomes visible acts in that same update.
    if (creature.CurrentActionKind() == ActionKind::kSpecialAbility) {
        if (!creature.CurrentAnimationFinished()) {
            return;
        }
        if (creature.GetEffectState() == kEffectNormal) {
            creature.SetEffectState(kEffectHidden);
            creature.SetAnimationByKind(ActionKind::kIdle, dir, true);
        } else {
            creature.SetEffectState(kEffectNormal);
            creature.SetAnimationByKind(ActionKind::kIdle, dir, true);
            visible(creature);
        }
        return;
    }
    const std::uint32_t now = GameClock::GameTime();
    if (creature.GetEffectState() == kEffectNormal) {
        // For the ranged variant, a standing shot in progress postpones vanishing even when the
        // timer is ready.
        const bool shooting =
            waitForShot && creature.CurrentActionKind() == ActionKind::kRangedStanding;
        if (creature.InvisibilityTimer().Check(now) && !shooting) {
            // After a successful Check, the ready flag is cleared here before the transition
            // starts.
            creature.InvisibilityTimer().ready = false;
            creature.GoInvisible(dir);
        } else {
            visible(creature);
        }
        return;
    }
    if (creature.GetEffectState() == kEffectHidden) {
        if (creature.InvisibilityTimer().Check(now)) {
            creature.InvisibilityTimer().ready = false;
            creature.Reappear(dir);
            return;
        }
        // A hidden creature keeps chasing or aiming. If that started a melee, it reappears instead
        // and drops the targets it gathered.
        visible(creature);
        if (creature.CurrentActionKind() == ActionKind::kMelee) {
            creature.Reappear(dir);
            creature.ClearMeleeTargets(); // a hidden creature shows itself instead of striking
        }
    }
}

} // namespace

std::map<std::string, Creature::Behaviour>& AIBehaviourTable()
{
    // A function-local static table, filled by FindAIBehaviour on the first lookup while it is
    // empty.
    static std::map<std::string, Creature::Behaviour> table;
    return table;
}

void FillAIBehaviourTable()
{
    auto& table = AIBehaviourTable();
    // "none" maps to null, so a found "none" and an unknown name both return null from
    // FindAIBehaviour.
    table.try_emplace("none", nullptr);
    table.try_emplace("melee", AI_DirectMeleeAttack);
    table.try_emplace("meleeranged", AI_MeleeRangedAttack);
    table.try_emplace("meleespecial", AI_MeleeSpecialAttack);
    table.try_emplace("turret", AI_TurretAttack);
    table.try_emplace("invisimelee", AI_InvisibleMeleeAttack);
    table.try_emplace("invisiranged", AI_InvisibleRangedAttack);
    table.try_emplace("invisispecial", AI_Nothing);
}

Creature::Behaviour FindAIBehaviour(const std::string& name)
{
    if (AIBehaviourTable().empty()) {
        FillAIBehaviourTable();
    }
    const auto found = AIBehaviourTable().find(name);
    return found == AIBehaviourTable().end() ? nullptr : found->second;
}

// These are the names whose behaviour can step the creature through ChaseStep or LineUp. The
// turret only changes animation keys and never moves.
bool AIBehaviourMoves(const std::string& name)
{
    return name == "melee" || name == "meleeranged" || name == "meleespecial" ||
           name == "invisimelee" || name == "invisiranged";
}

// These are the names whose behaviour may set the ranged-shot animation bit.
bool AIBehaviourSelectsRanged(const std::string& name)
{
    return name == "meleeranged" || name == "turret" || name == "invisiranged";
}

// The two invisible names, whose cycle waits on the special-ability animation.
bool AIBehaviourSelectsAbility(const std::string& name)
{
    return name == "invisimelee" || name == "invisiranged";
}

void AI_DirectMeleeAttack(Creature& creature)
{
    // The log line is built only when level 100 is wanted.
    if (LogWants(100)) {
        XLogManager::Instance()->Log(100, "Enter: AI_DirectMeleeAttack()");
    }
    Level* level = creature.GetLevel();
    const XPoint c = creature.Centre();
    // Without a level, the target is the creature's own centre, which gives a zero step on both
    // axes.
    ChaseStep(creature, level ? level->NearestPlayerCentre(c) : c);
}

void AI_MeleeRangedAttack(Creature& creature)
{
    AttackAtRange(creature, false);
}

void AI_MeleeSpecialAttack(Creature& creature)
{
    AttackAtRange(creature, true);
}

void AI_TurretAttack(Creature& creature)
{
    // The turret never moves. In range it aims and fires as AttackAtRange does; out of range it
    // idles facing the nearest player.
    if (FinishShot(creature, ActionKind::kRangedStanding, false)) {
        return;
    }
    Level* level = creature.GetLevel();
    const XPoint c = creature.Centre();
    GameObject* target = level ? level->NearestPlayerCreature(c) : nullptr;
    if (target == nullptr) {
        return;
    }
    const XPoint t = CentreOf(*target);
    const int fdir = creature.DirectionTowards(t);
    const float d = Distance(c, t);
    if (static_cast<float>(creature.GetMinRangedAttackRange()) <= d &&
        d <= static_cast<float>(creature.GetMaxRangedAttackRange()) &&
        creature.GetMaxRangedBullets() != 0 && creature.HasRanged()) {
        int key = 1 << fdir;
        if (creature.RangedTimer().Check(GameClock::GameTime())) {
            creature.SetFireDirection(fdir);
            key |= AnimationKey::kRanged;
        }
        creature.SetAnimationKey(key);
    } else {
        creature.SetAnimationKey(MakeAnimationKey(ActionKind::kIdle, fdir));
    }
}

void AI_InvisibleMeleeAttack(Creature& creature)
{
    InvisibleAttack(creature, AI_DirectMeleeAttack, false);
}

void AI_InvisibleRangedAttack(Creature& creature)
{
    InvisibleAttack(creature, AI_MeleeRangedAttack, true);
}

// Does nothing, so a creature given it never steers.
void AI_Nothing(Creature& /*creature*/)
{
}
