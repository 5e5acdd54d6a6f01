// Behaviours on a fixed clock and a seeded generator: sectors, lining up, the chase step, a
// chaser that closes in and strikes, creatures out of range, the turret, the special weapon's
// one shot per action frame and the invisibility timeline.
#include "GameClock.h"
#include "objects/Animation.h"
#include "objects/CreatureAI.h"
#include "objects/creature_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace objtest;

namespace {

class Behaviours : public CreatureTest {
protected:
    // Runs n level updates, stepping animations and 20 ms of game time before each.
    void Run(int n)
    {
        // The clock is advanced before each update, so n runs move game time on by 20 × n ms.
        for (int i = 0; i < n; ++i) {
            Step(20);
            L().Update();
        }
    }
};

// Each delta is measured from the creature's centre. (10, 4) and (10, 6) fall on either side of
// (10, 5), which yields 8, the same result as a zero delta.
TEST_F(Behaviours, DirectionTowardsSectors)
{
    struct Case {
        XPoint delta;
        int direction;
    };
    const std::vector<Case> cases = {
        {{10, 4}, 6}, {{10, 6}, 5},    {{10, 5}, 8},   {{-10, 4}, 2},  {{4, -10}, 0},
        {{4, 10}, 4}, {{-10, -10}, 1}, {{10, -10}, 7}, {{-10, 10}, 3}, {{0, 0}, 8},
    };
    // A single creature serves every case, because DirectionTowards is only asked about points and
    // nothing is expected to move.
    Creature* c = PlaceCreature(CreatureRecipe{}, {100, 100});
    ASSERT_NE(c, nullptr);
    const XPoint centre = c->Centre();
    for (const Case& t : cases) {
        SCOPED_TRACE(std::to_string(t.delta.x) + "," + std::to_string(t.delta.y));
        EXPECT_EQ(c->DirectionTowards({centre.x + t.delta.x, centre.y + t.delta.y}), t.direction);
    }
}

TEST_F(Behaviours, LineUpTable)
{
    struct Case {
        XPoint target; // relative to the centre
        bool linedUp;
    };
    // (40, -3) is 3 off the horizontal and (40, -37) is 3 off the diagonal, both within the
    // tolerance of 8. (40, -20) is 20 off both, so it is not lined up.
    const std::vector<Case> cases = {{{40, -3}, true}, {{40, -37}, true}, {{40, -20}, false}};
    for (const Case& t : cases) {
        // A fresh level and creature for each case keeps a step taken in one case from shifting
        // the centre used by the next.
        MakeLevel(18, 14);
        Creature* c = PlaceCreature(CreatureRecipe{}, {100, 100});
        ASSERT_NE(c, nullptr);
        const XPoint centre = c->Centre();
        const XPoint target{centre.x + t.target.x, centre.y + t.target.y};
        EXPECT_EQ(c->LineUp(target, centre, 8), t.linedUp);
        // A lined-up creature must still be at its placed position (100, 100).
        EXPECT_EQ(c->GetPosition().x == 100 && c->GetPosition().y == 100, t.linedUp)
            << "only a creature not lined up steps";
    }
}

TEST_F(Behaviours, ChaseStepNeverOvershootsAndHasADeadZone)
{
    struct Case {
        int width;
        int expectedDx;
        int animation;
    };
    // The player's centre is 3 pixels west of the chaser's, level with it; speed 5.
    const std::vector<Case> cases = {{8, -3, 8 + Direction::kWest}, {16, 0, 0}};
    // The player is 8 × 8 at (200, 200), so its centre is (204, 204).
    for (const Case& t : cases) {
        SCOPED_TRACE(t.width);
        MakeLevel(18, 14);
        CreatureRecipe hero = HeroSpec();
        hero.w = 8;
        hero.h = 8;
        AddPlayer(0, hero, {200, 200});
        CreatureRecipe recipe;
        recipe.name = "chaser" + std::to_string(t.width) + ".xml";
        recipe.ai = "melee";
        recipe.moveSpeed = 5;
        recipe.w = t.width;
        recipe.h = t.width;
        // Centres: player (204, 204); chaser 3 pixels east of it.
        Creature* c = PlaceCreature(recipe, {207 - t.width / 2, 204 - t.width / 2});
        ASSERT_NE(c, nullptr);
        const XPoint before = c->GetPosition();
        AI_DirectMeleeAttack(*c);
        // The horizontal displacement of this one call is compared with the expected step.
        EXPECT_EQ(c->GetPosition().x - before.x, t.expectedDx);
        EXPECT_EQ(c->GetCurrentAnimationIndex(), t.animation);
        // The player leaves and slot 0 is cleared, so the next case can add a new player to the
        // same slot.
        players_[0]->LeaveLevel(L());
        L().SetPlayer(0, nullptr);
    }
}

TEST_F(Behaviours, ChaserClosesInAndStrikes)
{
    Player* player = AddPlayer(0, HeroSpec(), {300, 200});
    CreatureRecipe recipe;
    recipe.name = "chaser.xml";
    recipe.ai = "melee";
    recipe.friends = "<object>enemy</object><object>wall</object>";
    // The melee timer is consulted by nothing: a reload this long does not hold the blows.
    recipe.melee = "<melee><meleestrength>7</meleestrength><meleereloadspeed>100000000"
                   "</meleereloadspeed></melee>";
    Creature* chaser = PlaceCreature(recipe, {200, 200});
    ASSERT_NE(chaser, nullptr);
    // The player starts 100 pixels east of the chaser, and after 40 runs (800 ms) the gap must be
    // smaller.
    const int start = player->GetCharacter()->GetPosition().x - chaser->GetPosition().x;
    Run(40);
    EXPECT_LT(player->GetCharacter()->GetPosition().x - chaser->GetPosition().x, start);
    EXPECT_LT(player->GetCreatureHealth(), 100) << "struck at its action frame";
    // Every blow removes the full melee strength of 7, so the health lost is a multiple of 7.
    EXPECT_EQ((100 - player->GetCreatureHealth()) % 7, 0);
}

TEST_F(Behaviours, OutOfRangeStandsAndTurretNeverMoves)
{
    AddPlayer(0, HeroSpec(), {400, 200});
    CreatureRecipe far;
    far.name = "far.xml";
    far.ai = "melee";
    far.extra = "<activationrange>100</activationrange>";
    // The player is 300 pixels away, beyond the activation range of 100, so this chaser must not
    // move.
    Creature* idle = PlaceCreature(far, {100, 200});
    BulletRecipe shell;
    shell.name = "shell.xml";
    shell.collides = "<object>player</object><object>wall</object>";
    Write(shell.name, BulletXml(shell));
    CreatureRecipe turret;
    turret.name = "turret.xml";
    turret.ai = "turret";
    turret.ranged = RangedXml("shell.xml", 3, 100,
                              "<minrangedattackrange>0</minrangedattackrange>"
                              "<maxrangedattackrange>500</maxrangedattackrange>");
    // The turret is 100 pixels straight above the player at (400, 200), inside its attack range of
    // 0 to 500.
    Creature* gun = PlaceCreature(turret, {400, 100});
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(gun, nullptr);
    int shots = 0;
    // Over 30 single updates, each pooled bullet showing the south animation is counted once per
    // update. Only a non-zero total matters.
    for (int i = 0; i < 30; ++i) {
        Run(1);
        for (Bullet* bullet : gun->GetRangedPool()) {
            shots += bullet->GetCurrentAnimationIndex() == Direction::kSouth ? 1 : 0;
        }
    }
    EXPECT_EQ(idle->GetPosition().x, 100);
    EXPECT_EQ(gun->GetPosition().x, 400);
    EXPECT_EQ(gun->GetPosition().y, 100);
    EXPECT_GT(shots, 0) << "the turret fires south at the player below it";
}

TEST_F(Behaviours, SpecialFiresOncePerActionFrame)
{
    AddPlayer(0, HeroSpec(), {300, 200});
    BulletRecipe orb;
    orb.name = "orb.xml";
    orb.collides = "<object>wall</object>";
    Write(orb.name, BulletXml(orb));
    CreatureRecipe recipe;
    recipe.name = "caster.xml";
    recipe.ai = "meleespecial";
    // A reload speed of 0 leaves the action frame as the only limit on how often the weapon fires.
    recipe.special = "<specialweapon><type>onedirection</type><minattackrange>0</minattackrange>"
                     "<maxattackrange>400</maxattackrange><reloadspeed>0</reloadspeed>"
                     "<bullet>orb.xml</bullet><maxbullets>6</maxbullets></specialweapon>";
    Creature* caster = PlaceCreature(recipe, {100, 204});
    ASSERT_NE(caster, nullptr);
    // The first update only chooses the animation, which the next assertion confirms before any
    // firing is checked.
    Run(1); // selects the special-weapon animation
    ASSERT_EQ(caster->CurrentActionKind(), ActionKind::kSpecialWeapon);
    // Through the action frame (frame 2) of one animation: exactly one bullet.
    Run(3);
    int flying = 0;
    // Every bullet in the special pool that is not idle is in flight.
    for (Bullet* bullet : caster->GetSpecialPool()) {
        flying += bullet->IsIdle() ? 0 : 1;
    }
    EXPECT_EQ(flying, 1);
}

TEST_F(Behaviours, InvisibilityTimeline)
{
    AddPlayer(0, HeroSpec(), {400, 400});
    CreatureRecipe recipe;
    recipe.name = "ghost.xml";
    recipe.ai = "invisimelee";
    recipe.moveSpeed = 0; // stays put: the timeline alone
    recipe.extra = "<specialability type=\"inviso\"><timer1>2000</timer1><timer2>1000</timer2>"
                   "</specialability>";
    // The clock is set before placing, so the invisibility timer starts from 10000.
    SetTime(10000);
    Creature* ghost = PlaceCreature(recipe, {100, 100});
    ASSERT_NE(ghost, nullptr);
    // The first delay drawn at placement must lie within timer 1's 2000 ms.
    const int delay = ghost->InvisibilityTimer().interval;
    ASSERT_GE(delay, 0);
    ASSERT_LT(delay, 2000);
    // Visible until the first delay has passed.
    SetTime(10000 + static_cast<std::uint32_t>(delay));
    AI_InvisibleMeleeAttack(*ghost);
    EXPECT_EQ(ghost->GetEffectState(), kEffectNormal);
    EXPECT_NE(ghost->CurrentActionKind(), ActionKind::kSpecialAbility);
    SetTime(10001 + static_cast<std::uint32_t>(delay));
    AI_InvisibleMeleeAttack(*ghost);
    EXPECT_EQ(ghost->CurrentActionKind(), ActionKind::kSpecialAbility) << "vanishing";
    const std::uint32_t vanished = GameClock::GameTime();
    // Five animation steps are taken without moving the clock, after which the vanishing has
    // finished and the creature reports hidden.
    for (int i = 0; i < 5; ++i) {
        Step();
    }
    AI_InvisibleMeleeAttack(*ghost);
    EXPECT_EQ(ghost->GetEffectState(), kEffectHidden);
    // Timer 2 counts 1000 ms from the moment vanishing began. At exactly 1000 the creature stays
    // hidden, and at 1001 it starts reappearing.
    SetTime(vanished + 1000);
    AI_InvisibleMeleeAttack(*ghost);
    EXPECT_EQ(ghost->GetEffectState(), kEffectHidden) << "timer 2 is strict";
    SetTime(vanished + 1001);
    AI_InvisibleMeleeAttack(*ghost);
    EXPECT_EQ(ghost->GetEffectState(), kEffectReRes) << "reappearing";
    const std::uint32_t reappeared = GameClock::GameTime();
    for (int i = 0; i < 5; ++i) {
        Step();
    }
    AI_InvisibleMeleeAttack(*ghost);
    EXPECT_EQ(ghost->GetEffectState(), kEffectNormal);
    // One millisecond past timer 1's 2000 ms after reappearing, the creature vanishes again.
    SetTime(reappeared + 2001);
    AI_InvisibleMeleeAttack(*ghost);
    EXPECT_EQ(ghost->CurrentActionKind(), ActionKind::kSpecialAbility) << "vanishes again";
}

TEST_F(Behaviours, HiddenCreatureReappearsInsteadOfStriking)
{
    Player* player = AddPlayer(0, HeroSpec(), {216, 200});
    CreatureRecipe recipe;
    recipe.name = "lurker.xml";
    recipe.ai = "invisimelee";
    recipe.friends = "<object>enemy</object><object>wall</object>";
    recipe.melee = "<melee><meleestrength>9</meleestrength><meleereloadspeed>0"
                   "</meleereloadspeed></melee>";
    recipe.extra = "<specialability type=\"inviso\"><timer1>5000</timer1><timer2>5000</timer2>"
                   "</specialability>";
    Creature* lurker = PlaceCreature(recipe, {201, 200}); // one step from the player
    ASSERT_NE(lurker, nullptr);
    // The timer runs 5000 ms from now, so the timeline cannot move on by itself during the test.
    // The hidden state is set directly rather than reached through vanishing.
    lurker->InvisibilityTimer().Start(5000, GameClock::GameTime());
    lurker->SetEffectState(kEffectHidden);
    // A hidden creature in contact with the player starts reappearing, and has no melee targets.
    AI_InvisibleMeleeAttack(*lurker);
    EXPECT_EQ(lurker->GetEffectState(), kEffectReRes);
    EXPECT_EQ(lurker->CurrentActionKind(), ActionKind::kSpecialAbility);
    EXPECT_TRUE(lurker->GetMeleeTargets().empty());
    // The two runs add 40 ms. The player's untouched health shows that no blow started during the
    // reappearance.
    Run(2); // still reappearing: the blow that contact would have started never lands
    EXPECT_EQ(player->GetCreatureHealth(), 100);
    EXPECT_EQ(lurker->CurrentActionKind(), ActionKind::kSpecialAbility);
}

} // namespace
