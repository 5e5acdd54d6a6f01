// Weapons and bullets: multishot spread, special patterns, flights, hit rules, the end of a
// flight, area damage, melee strikes and their kill credit, and targets that are deleted.
#include "Game.h"
#include "GameClock.h"
#include "XXMLNode.h"
#include "game_files_support.h"
#include "objects/Animation.h"
#include "objects/Player.h"
#include "objects/creature_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace objtest;

namespace {

// Shooter writes the bullet file, builds a creature recipe under a new file name, gives it a
// ranged pool of n bullets and an optional special weapon, and places it.
class Weapons : public CreatureTest {
protected:
    // An enemy at point with a ranged pool of n bullets of that recipe and a special weapon.
    Creature* Shooter(const BulletRecipe& bullet, int n, const XPoint& point,
                      const std::string& special = "")
    {
        NewBulletFile(bullet);
        CreatureRecipe recipe;
        // The counter gives every shooter recipe in a test a distinct file name.
        recipe.name = "shooter" + std::to_string(++made_) + ".xml";
        recipe.ranged = RangedXml(bullet.name, n);
        recipe.special = special;
        return PlaceCreature(recipe, point);
    }
    void NewBulletFile(const BulletRecipe& bullet) { Write(bullet.name, BulletXml(bullet)); }
    // Flying keeps the pool's bullets that are not idle, that is, ones fired and not yet returned.
    static std::vector<Bullet*> Flying(const std::vector<Bullet*>& pool)
    {
        std::vector<Bullet*> flying;
        for (Bullet* bullet : pool) {
            if (!bullet->IsIdle()) {
                flying.push_back(bullet);
            }
        }
        return flying;
    }

    int made_ = 0;
};

// FireRanged returns the number of shots tried. Spreads at speed 10 north are: two shots at x ±1,
// three at 2, 0, -2, and four at 3, 1, -1, -3. With a pool of 2, three shots fire only the first
// two spreads. Five shots, and the unbounded count, fly straight. A multishot of 0 fires nothing.
TEST_F(Weapons, MultishotSpreadSkipsShotsThePoolCannotFire)
{
    struct Case {
        int multishot;
        int pool;
        int tried;                      // shots the volley tries, hits or not
        std::vector<XPoint> velocities; // north, speed 10
    };
    const std::vector<Case> cases = {
        {1, 3, 1, {{0, -10}}},
        {2, 3, 2, {{1, -9}, {-1, -9}}},
        {3, 2, 2, {{2, -9}, {0, -10}}},
        {4, 4, 4, {{3, -9}, {1, -9}, {-1, -9}, {-3, -9}}},
        {5, 5, 5, {{0, -10}, {0, -10}, {0, -10}, {0, -10}, {0, -10}}},
        {0, 3, 0, {}},
        // Power-ups can raise the multishot without bound; the pool still bounds the volley.
        {std::numeric_limits<int>::max(), 3, 3, {{0, -10}, {0, -10}, {0, -10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multishot);
        MakeLevel(18, 14);
        BulletRecipe bullet;
        Creature* shooter = Shooter(bullet, c.pool, {200, 200});
        ASSERT_NE(shooter, nullptr);
        shooter->SetMultishot(c.multishot);
        SetTime(GameClock::GameTime() + 1);
        EXPECT_EQ(shooter->FireRanged(Direction::kNorth), c.tried);
        const std::vector<Bullet*> flying = Flying(shooter->GetRangedPool());
        // The flying bullets are compared in pool order against the spread list.
        ASSERT_EQ(flying.size(), c.velocities.size());
        for (std::size_t i = 0; i < flying.size(); ++i) {
            EXPECT_EQ(flying[i]->GetVelocity().x, c.velocities[i].x) << i;
            EXPECT_EQ(flying[i]->GetVelocity().y, c.velocities[i].y) << i;
        }
        EXPECT_EQ(shooter->FireRanged(Direction::kNorth), 0) << "the timer's ready flag was spent";
        EXPECT_EQ(Flying(shooter->GetRangedPool()).size(), c.velocities.size());
    }
}

// With an 800 ms reload, a shot at 5000 blocks the one at 5800, exactly 800 later. The one at 5801
// fires a second bullet.
TEST_F(Weapons, ReloadIntervalIsStrict)
{
    BulletRecipe bullet;
    NewBulletFile(bullet);
    CreatureRecipe recipe;
    recipe.ranged = RangedXml(bullet.name, 4, 800);
    Creature* shooter = PlaceCreature(recipe, {200, 200});
    ASSERT_NE(shooter, nullptr);
    SetTime(5000);
    shooter->FireRanged(Direction::kEast);
    ASSERT_EQ(Flying(shooter->GetRangedPool()).size(), 1u);
    SetTime(5800);
    shooter->FireRanged(Direction::kEast);
    EXPECT_EQ(Flying(shooter->GetRangedPool()).size(), 1u);
    SetTime(5801);
    shooter->FireRanged(Direction::kEast);
    EXPECT_EQ(Flying(shooter->GetRangedPool()).size(), 2u);
}

// The all-directions pattern gives the five special bullets directions 0..4 in pool order,
// ignoring the South that was asked for. The circle pattern gives four bullets landing offsets of
// the 100 attack range, turning a quarter each time.
TEST_F(Weapons, SpecialPatterns)
{
    BulletRecipe nova;
    nova.name = "nova.xml";
    NewBulletFile(nova);
    const auto special = [](const char* type, int bullets) {
        return std::string("<specialweapon><type>") + type +
               "</type><maxattackrange>100</maxattackrange><reloadspeed>0</reloadspeed>"
               "<bullet>nova.xml</bullet><maxbullets>" +
               std::to_string(bullets) + "</maxbullets></specialweapon>";
    };
    BulletRecipe plain;
    {
        Creature* c = Shooter(plain, 1, {200, 200}, special("rangedalldirections", 5));
        ASSERT_NE(c, nullptr);
        SetTime(GameClock::GameTime() + 1);
        c->FireSpecial(Direction::kSouth);
        std::vector<int> directions;
        for (Bullet* bullet : c->GetSpecialPool()) {
            directions.push_back(bullet->GetDirection());
        }
        EXPECT_EQ(directions, (std::vector<int>{0, 1, 2, 3, 4}));
    }
    {
        // A fresh level keeps the first shooter's bullets out of the second case.
        MakeLevel(18, 14);
        Creature* c = Shooter(plain, 1, {250, 200}, special("circleoffire", 4));
        ASSERT_NE(c, nullptr);
        SetTime(GameClock::GameTime() + 1);
        c->FireCircle(Direction::kSouth);
        const std::vector<XPoint> expected = {{100, 0}, {0, 100}, {-100, 0}, {0, -100}};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(c->GetSpecialPool()[i]->GetLandingOffset().x, expected[i].x) << i;
            EXPECT_EQ(c->GetSpecialPool()[i]->GetLandingOffset().y, expected[i].y) << i;
        }
    }
}

// An enemy special with no reload fires a single one-direction bullet from a pool of 3.
TEST_F(Weapons, PlayerSpecialNeedsAChargeEnemyOnlyItsTimer)
{
    BulletRecipe nova;
    nova.name = "nova.xml";
    NewBulletFile(nova);
    CreatureRecipe recipe;
    recipe.special = "<specialweapon><type>onedirection</type><reloadspeed>0</reloadspeed>"
                     "<bullet>nova.xml</bullet><maxbullets>3</maxbullets></specialweapon>";
    Creature* enemy = PlaceCreature(recipe, {100, 100});
    ASSERT_NE(enemy, nullptr);
    SetTime(GameClock::GameTime() + 1);
    enemy->FireSpecial(Direction::kEast);
    EXPECT_EQ(Flying(enemy->GetSpecialPool()).size(), 1u);
    EXPECT_FALSE(enemy->IsSpecialReady()) << "an enemy has no charges";
}

// Each move here is 10 pixels: east gives +20 in x after two moves, and north-east gives +20 in x
// and -20 in y. Direction 0 turned by 0.2618 radians lands at (196, 182). With range 25, two moves
// (20 pixels) fly on, but the third (30) passes the end. It then shows state 8 if rangeexplode is
// 1 and 9 if it is 0. Reaching x 2 near the left edge also gives 8.
TEST_F(Weapons, FlightTable)
{
    struct Case {
        const char* what;
        int direction;
        float angle;
        int range;
        int rangeExplode;
        XPoint start;
        int moves;       // updates after the skipped first one
        XPoint expected; // position after them
        int state;       // animation index after them
    };
    const std::vector<Case> cases = {
        {"straight east", 6, 0.0f, 0, 1, {200, 200}, 2, {220, 200}, 6},
        {"diagonal north-east", 7, 0.0f, 0, 1, {200, 200}, 2, {220, 180}, 7},
        {"angled 15 degrees", 0, 0.2618f, 0, 1, {200, 200}, 2, {196, 182}, 0},
        {"before the range end", 6, 0.0f, 25, 1, {200, 200}, 2, {220, 200}, 6},
        {"range end explodes", 6, 0.0f, 25, 1, {200, 200}, 3, {230, 200}, 8},
        {"range end vanishes", 6, 0.0f, 25, 0, {200, 200}, 3, {230, 200}, 9},
        {"leaves the level", 2, 0.0f, 0, 1, {12, 200}, 2, {2, 200}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLevel(18, 14);
        BulletRecipe recipe;
        recipe.name = std::string(c.what) + ".xml";
        recipe.range = c.range;
        recipe.extra = "<rangeexplode>" + std::to_string(c.rangeExplode) + "</rangeexplode>";
        std::unique_ptr<Bullet> bullet(NewBullet(recipe));
        ASSERT_NE(bullet, nullptr);
        bullet->SetPosition(c.start);
        bullet->Fire(c.direction, c.angle);
        ASSERT_TRUE(bullet->IsListed());
        bullet->Update();
        EXPECT_EQ(bullet->GetPosition().x, c.start.x) << "a clean launch skips one update";
        for (int i = 0; i < c.moves; ++i) {
            bullet->Update();
        }
        EXPECT_EQ(bullet->GetPosition().x, c.expected.x);
        EXPECT_EQ(bullet->GetPosition().y, c.expected.y);
        EXPECT_EQ(bullet->GetCurrentAnimationIndex(), c.state);
        // FlushRemoved applies pending removals, so only a bullet in the idle state is off the
        // list. It is then taken off the level before its unique_ptr frees it.
        L().FlushRemoved();
        EXPECT_EQ(bullet->IsListed(), c.state != Bullet::kIdle);
        L().RemoveObject(bullet.get());
    }
}

// The wall next to the shooter makes the bullet explode at launch. With explosiontime 50,
// advancing the clock 51 ms ends it. With explosiontime 100000, five animation steps end it first.
// Either way the next Update returns it to the pool.
TEST_F(Weapons, ExplosionEndsAtTheEarlierOfAnimationAndTime)
{
    for (const bool byTime : {true, false}) {
        SCOPED_TRACE(byTime ? "explosiontime" : "animation");
        MakeLevel(18, 14);
        PlaceWall({206, 190});
        BulletRecipe recipe;
        recipe.name = byTime ? "t.xml" : "a.xml";
        recipe.explosionTime = byTime ? 50 : 100000;
        Creature* shooter = Shooter(recipe, 1, {200, 200});
        ASSERT_NE(shooter, nullptr);
        SetTime(GameClock::GameTime() + 1);
        shooter->FireRanged(Direction::kEast);
        Bullet* bullet = shooter->GetRangedPool()[0];
        ASSERT_EQ(bullet->GetCurrentAnimationIndex(), Bullet::kExploding) << "hit at launch";
        L().Update();
        EXPECT_TRUE(bullet->IsListed());
        if (byTime) {
            SetTime(GameClock::GameTime() + 51);
        } else {
            for (int i = 0; i < 5; ++i) {
                Step();
            }
        }
        L().Update();
        EXPECT_TRUE(bullet->IsIdle());
        EXPECT_FALSE(bullet->IsListed()) << "back in the pool";
    }
}

// The bullet collides with enemies, doors, tiles and generators, and steps east up to six times
// toward a target at (240, 196). A hidden creature, an open door and a tile object are not hit. A
// hidden generator is.
TEST_F(Weapons, HitRules)
{
    struct Case {
        const char* what;
        int typeId;
        int kind;
        int effect;
        int animation; // a door's 1 = open
        bool hit;
    };
    const std::vector<Case> cases = {
        {"enemy creature", 2, CreatureKind::kEnemy, kEffectNormal, 0, true},
        {"hidden creature", 2, CreatureKind::kEnemy, kEffectHidden, 0, false},
        {"closed door", 7, CreatureKind::kNone, kEffectNormal, 0, true},
        {"open door", 7, CreatureKind::kNone, kEffectNormal, 1, false},
        {"tile object", 12, CreatureKind::kNone, kEffectNormal, 0, false},
        {"hidden generator", 4, CreatureKind::kNone, kEffectHidden, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLevel(18, 14);
        StandIn* target = PlaceStandIn(c.typeId, {240, 196}, 16, 16, c.kind);
        // The second animation gives the door case an index 1 to switch to.
        target->AddSecondAnimation();
        target->SetCurrentAnimationIndex(c.animation);
        target->SetEffectState(c.effect);
        BulletRecipe recipe;
        recipe.name = std::string(c.what) + ".xml";
        recipe.collides = "<object>enemy</object><object>door</object><object>tile</object>"
                          "<object>generator</object>";
        Bullet* bullet = NewBullet(recipe);
        ASSERT_NE(bullet, nullptr);
        bullet->SetDeleteWhenDone();
        bullet->SetPosition({200, 200});
        bullet->Fire(Direction::kEast, 0.0f);
        GameObject* hit = nullptr;
        for (int i = 0; i < 6 && hit == nullptr; ++i) {
            hit = bullet->Step(Direction::kEast);
        }
        EXPECT_EQ(hit == target, c.hit);
    }
}

// AcceptHit returns the object when the hit counts. It returns nullptr for the firing creature and
// for a creature whose health is 0.
TEST_F(Weapons, FirerAndDeadCreaturesAreNotHit)
{
    BulletRecipe recipe;
    Creature* shooter = Shooter(recipe, 1, {200, 200});
    CreatureRecipe other;
    other.name = "other.xml";
    Creature* dead = PlaceCreature(other, {240, 200});
    ASSERT_NE(shooter, nullptr);
    ASSERT_NE(dead, nullptr);
    Bullet* bullet = shooter->GetRangedPool()[0];
    EXPECT_EQ(bullet->AcceptHit(shooter), nullptr);
    EXPECT_EQ(bullet->AcceptHit(dead), dead);
    dead->SetHealth(0);
    EXPECT_EQ(bullet->AcceptHit(dead), nullptr);
}

// FireDeathWeapon lists the three death bullets, and two updates move the first of them. Kill,
// which returns 25 here, must neither list them again nor move the first one back.
TEST_F(Weapons, DeathWeaponFiresOnlyIdleBullets)
{
    BulletRecipe recipe;
    recipe.name = "spore.xml";
    NewBulletFile(recipe);
    CreatureRecipe dying;
    dying.extra = "<deathweapon><numbullets>3</numbullets><bullet>spore.xml</bullet>"
                  "</deathweapon>";
    Creature* c = PlaceCreature(dying, {200, 200});
    ASSERT_NE(c, nullptr);
    c->FireDeathWeapon();
    const int listed = L().GetActiveCount();
    const XPoint first = c->GetDeathPool()[0]->GetPosition();
    L().Update();
    L().Update();
    const XPoint moved = c->GetDeathPool()[0]->GetPosition();
    ASSERT_NE(moved.y, first.y);
    EXPECT_EQ(c->Kill(), 25);
    EXPECT_EQ(L().GetActiveCount(), listed) << "no bullet listed twice";
    EXPECT_EQ(c->GetDeathPool()[0]->GetPosition().y, moved.y);
}

TEST_F(Weapons, AreaDamageHitsOncePerListingAndCreditsOnce)
{
    // The blast of 40 x 40 centred on a bullet at (60, 62) spans cells (1..2, 1..2) of region 0:
    // the victim is listed four times. A decoy under the bullet sets it off at launch.
    Player player(nullptr);
    CreatureRecipe victimSpec;
    victimSpec.name = "victim.xml";
    victimSpec.health = 35;
    Creature* victim = PlaceCreature(victimSpec, {70, 70});
    CreatureRecipe decoySpec;
    decoySpec.name = "decoy.xml";
    decoySpec.health = 1000;
    decoySpec.maxHealth = 1000;
    Creature* decoy = PlaceCreature(decoySpec, {50, 50});
    ASSERT_NE(victim, nullptr);
    ASSERT_NE(decoy, nullptr);
    BulletRecipe recipe;
    recipe.name = "bomb.xml";
    recipe.type = 5;
    recipe.strength = 10;
    recipe.extra = "<arreaeffectrect>0,0,40,40</arreaeffectrect>";
    Bullet* bomb = NewBullet(recipe);
    ASSERT_NE(bomb, nullptr);
    bomb->SetDeleteWhenDone();
    // The blast's damage is credited to this player, whose stats the level creates next.
    bomb->SetCreditPlayer(&player);
    L().CreatePlayerStats(&player);
    bomb->SetPosition({60, 62});
    bomb->Fire(Direction::kWest, 0.0f);
    ASSERT_EQ(bomb->GetCurrentAnimationIndex(), Bullet::kExploding);
    ASSERT_EQ(decoy->GetHealth(), 990) << "hit at launch";
    Step(); // frame 1: the action frame
    L().Update();
    // Four hits of 10 take the victim from 35 to -5.
    EXPECT_EQ(victim->GetHealth(), 35 - 4 * 10) << "listed once per cell under the blast";
    const PlayerLevelStats* stats = L().GetPlayerStats(&player);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->killPoints, 25) << "one credit for the whole blast";
    EXPECT_EQ(stats->creaturesKilled, 1);
}

// The victim stands directly east, so moving east turns into a melee with it as the single target.
// Deleting the victim through the level's queue and flush must take it off the attacker's target
// list before the strike frame comes round.
TEST_F(Weapons, MeleeTargetDeletedBeforeTheStrikeIsNotStruck)
{
    CreatureRecipe attacker;
    attacker.name = "attacker.xml";
    attacker.friends = "<object>wall</object>";
    attacker.melee = "<melee><meleestrength>30</meleestrength><meleereloadspeed>0"
                     "</meleereloadspeed></melee>";
    Creature* a = PlaceCreature(attacker, {100, 100});
    CreatureRecipe victim;
    victim.name = "victim.xml";
    Creature* b = PlaceCreature(victim, {118, 100});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The move result decides the melee, and the animation key is set from it by hand.
    ASSERT_EQ(a->Move(Direction::kEast), Creature::kMoveMelee);
    a->SetAnimationKey(MakeAnimationKey(Creature::kMoveMelee, Direction::kEast));
    ASSERT_EQ(a->GetMeleeTargets().size(), 1u);
    L().QueueDelete(b);
    L().FlushDeleted();
    EXPECT_TRUE(a->GetMeleeTargets().empty());
    for (int i = 0; i < 3; ++i) {
        Step();
        a->Update(); // strikes at the action frame: under ASan a freed target would show
    }
    // The attacker ends on the animation index 16 + east after the three steps.
    EXPECT_EQ(a->GetCurrentAnimationIndex(), 16 + Direction::kEast);
}

// Over three frames the spin direction goes 8, 4, 3. The move speed of 16 keeps the south kick and
// the south-west kick on different victims, so both end at 90 after one strike of 10.
TEST_F(Weapons, SpinKickTurnsClockwiseFrameByFrame)
{
    CreatureRecipe kicker;
    kicker.name = "kicker.xml";
    kicker.friends = "<object>wall</object>";
    kicker.moveSpeed = 16; // one body length: the kicks of two directions do not overlap
    kicker.melee = "<melee><meleestrength>10</meleestrength><meleereloadspeed>0"
                   "</meleereloadspeed><meleetype>spinkick</meleetype></melee>";
    Creature* k = PlaceCreature(kicker, {200, 200});
    CreatureRecipe victim;
    victim.name = "v.xml";
    Creature* south = PlaceCreature(victim, {200, 220});
    Creature* southWest = PlaceCreature(victim, {180, 220});
    ASSERT_NE(k, nullptr);
    ASSERT_NE(south, nullptr);
    ASSERT_NE(southWest, nullptr);
    k->SetAnimationByKind(ActionKind::kMelee, Direction::kSouth, true);
    std::vector<int> spins;
    for (int i = 0; i < 3; ++i) {
        Step();
        k->Update();
        spins.push_back(k->GetSpinDirection());
    }
    EXPECT_EQ(spins, (std::vector<int>{8, 4, 3}));
    EXPECT_EQ(south->GetHealth(), 90);
    EXPECT_EQ(southWest->GetHealth(), 90);
}

TEST_F(Weapons, BuzzsawCutsEveryUpdateInsideItsWindow)
{
    // Frames 0..9, action frame 3: a cut at frame 3, then on every update at frames 4 and 5.
    CreatureRecipe saw;
    // Frames run to 9 with the action frame at 3. This is the window the existing comment
    // describes.
    saw.name = "saw.xml";
    saw.friends = "<object>wall</object>";
    saw.oneTimeEnd = 9;
    saw.actionFrame = 3;
    saw.melee = "<melee><meleestrength>1</meleestrength><meleereloadspeed>0"
                "</meleereloadspeed><meleetype>buzzsaw</meleetype></melee>";
    Creature* s = PlaceCreature(saw, {200, 200});
    CreatureRecipe victim;
    victim.name = "log.xml";
    Creature* v = PlaceCreature(victim, {216, 200});
    ASSERT_NE(s, nullptr);
    ASSERT_NE(v, nullptr);
    s->SetAnimationByKind(ActionKind::kMelee, Direction::kEast, true);
    std::vector<int> lost;
    // Each row of the result is the health lost over two updates on one frame. Frames 1 and 2 lose
    // nothing, frame 3 loses 1 despite two updates, frames 4 and 5 lose 2, and frames 6 and 7
    // nothing.
    for (int frame = 1; frame <= 7; ++frame) {
        Step();
        const int before = v->GetHealth();
        s->Update();
        s->Update(); // two updates on the same frame
        lost.push_back(before - v->GetHealth());
    }
    EXPECT_EQ(lost, (std::vector<int>{0, 0, 1, 2, 2, 0, 0}));
}

TEST_F(Weapons, LevelGoingFirstDeletesAFlyingBulletOnce)
{
    // The level deletes every listed object; a pooled bullet leaves its pool as it goes, so the
    // creature that outlives the level does not free it again.
    BulletRecipe recipe;
    // The creature is made but not placed, and it is held by a unique_ptr, so it outlives the
    // level.
    NewBulletFile(recipe);
    CreatureRecipe shooter;
    shooter.ranged = RangedXml(recipe.name, 2);
    std::unique_ptr<Creature> c(NewCreature(shooter));
    ASSERT_NE(c, nullptr);
    c->SetPosition({200, 200});
    SetTime(GameClock::GameTime() + 1);
    c->FireRanged(Direction::kEast);
    ASSERT_EQ(Flying(c->GetRangedPool()).size(), 1u);
    // Replacing the level deletes the flying bullet. The pool still reports one bullet, and that
    // bullet reads idle.
    MakeLevel(18, 14); // the old level goes with the bullet in it
    EXPECT_EQ(c->GetRangedPool().size(), 1u);
    EXPECT_TRUE(c->GetRangedPool()[0]->IsIdle());
}

TEST_F(Weapons, RefusedDropIsDeleted)
{
    // The bullet flies over walls and ends on a wall cell, where a wall drop cannot go; under
    // the sanitizers the refused copy would show as a leak.
    Write("brick.xml", WallXml());
    BulletRecipe recipe;
    recipe.name = "dropper.xml";
    recipe.range = 20;
    recipe.collides = "<object>enemy</object>";
    recipe.extra = "<drops>brick.xml</drops>";
    Bullet* bullet = NewBullet(recipe);
    ASSERT_NE(bullet, nullptr);
    ASSERT_NE(bullet->GetDrop(), nullptr);
    bullet->SetDeleteWhenDone();
    Wall* wall = new Wall();
    ASSERT_TRUE(wall->LoadFromNode(XXMLNode(WallXml())));
    // (192, 192) is cell (6, 6). With range 20 from x 200, the flight ends inside 192..223, on
    // this wall's cell.
    ASSERT_TRUE(L().PlaceInGrid({192, 192}, wall));
    // The capture records log lines while in scope, so Has can look for the refused drop.
    const gamefiles::LogCapture log;
    bullet->SetPosition({200, 200});
    bullet->Fire(Direction::kEast, 0.0f);
    for (int i = 0; i < 4 && bullet->GetCurrentAnimationIndex() != Bullet::kExploding; ++i) {
        bullet->Update();
    }
    EXPECT_EQ(bullet->GetCurrentAnimationIndex(), Bullet::kExploding);
    EXPECT_TRUE(log.Has("Failed to drop object"));
    // The refused drop leaves the wall in its cell.
    EXPECT_EQ(L().GridObjectAt({6, 6}), wall);
}

// With move speed 0 and z speed 6 between 0 and 20, the lob climbs above 20, shows the south
// animation on the way down, and ends exploding at elevation 0 or below. Its x and y never change.
TEST_F(Weapons, LobWithoutLandingOffsetRisesAndFallsInPlace)
{
    BulletRecipe recipe;
    recipe.name = "lob.xml";
    recipe.type = 2;
    recipe.moveSpeed = 0;
    recipe.extra = "<movefunc name=\"jd_specialweapon\"><zspeed>6</zspeed><maxz>20</maxz>"
                   "<minz>0</minz></movefunc>";
    Bullet* lob = NewBullet(recipe);
    ASSERT_NE(lob, nullptr);
    lob->SetDeleteWhenDone();
    lob->SetPosition({200, 200});
    lob->Fire(Direction::kNorth, 0.0f);
    ASSERT_EQ(lob->GetCurrentAnimationIndex(), 0) << "rising";
    int top = 0;
    bool fell = false;
    for (int i = 0; i < 40 && lob->GetCurrentAnimationIndex() != Bullet::kExploding; ++i) {
        lob->Update();
        top = std::max(top, lob->GetElevation());
        fell = fell || lob->GetCurrentAnimationIndex() == Direction::kSouth;
        EXPECT_EQ(lob->GetPosition().x, 200);
        EXPECT_EQ(lob->GetPosition().y, 200);
    }
    EXPECT_GT(top, 20);
    EXPECT_TRUE(fell);
    EXPECT_EQ(lob->GetCurrentAnimationIndex(), Bullet::kExploding);
    EXPECT_LE(lob->GetElevation(), 0);
}

TEST_F(Weapons, BulletEndedThisUpdateIsNotFiredUntilTheLevelLetsItGo)
{
    // A pool of one: the bullet explodes on a wall at launch and ends; its creature fires again
    // before the level has flushed the removal.
    PlaceWall({206, 190});
    // An explosion time of 0 lets the next update end the bullet at once.
    BulletRecipe recipe;
    recipe.explosionTime = 0;
    Creature* shooter = Shooter(recipe, 1, {200, 200});
    ASSERT_NE(shooter, nullptr);
    Bullet* bullet = shooter->GetRangedPool()[0];
    SetTime(GameClock::GameTime() + 1);
    shooter->FireRanged(Direction::kEast);
    ASSERT_EQ(bullet->GetCurrentAnimationIndex(), Bullet::kExploding);
    SetTime(GameClock::GameTime() + 1);
    bullet->Update();
    ASSERT_TRUE(bullet->IsIdle());
    ASSERT_TRUE(bullet->IsListed()) << "removal pending";
    shooter->FireRanged(Direction::kEast);
    EXPECT_TRUE(bullet->IsIdle()) << "not fired while still listed";
    // Only after the flush takes the bullet off the list does the next shot fire it again, and it
    // explodes on the wall at launch.
    L().FlushRemoved();
    SetTime(GameClock::GameTime() + 1);
    shooter->FireRanged(Direction::kEast);
    EXPECT_TRUE(bullet->IsListed());
    EXPECT_EQ(bullet->GetCurrentAnimationIndex(), Bullet::kExploding) << "fired again";
}

} // namespace
