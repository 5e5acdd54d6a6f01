// Creatures: the bundled files, refusals at load, copies, movement with sliding, damage and
// death, stat changes and the animation keys.
#include "Game.h"
#include "GameClock.h"
#include "XXMLNode.h"
#include "game_files_support.h"
#include "objects/Animation.h"
#include "objects/ObjectLibrary.h"
#include "objects/creature_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace objtest;

namespace {

// Loads every creature and bullet file from the staged resources through the game's library, with
// the data directory pointed at the stage. Non-XML files and XML of other kinds are skipped. Each
// creature's three bullet pools must already hold exactly their configured counts after loading.
// The closing lower bounds prove the directory was found and read, since an empty loop would
// otherwise pass.
TEST(BundledCreatures, EveryCreatureAndBulletFileLoads)
{
    const testfiles::ScopedEnv dataRoot{"QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR};
    const gamefiles::LogCapture log;
    Game game(nullptr);
    int creatures = 0;
    int bullets = 0;
    int characters = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(QUELLBAY_STAGE_DIR) / "resources")) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        XXMLNode document;
        ASSERT_TRUE(document.Load(entry.path().string()));
        if (document.name != "creature" && document.name != "bullet") {
            continue;
        }
        const std::string file = entry.path().filename().string();
        SCOPED_TRACE(file);
        // The log text is attached so that a refused file shows its reason; unique_ptr destroys
        // each object before the next file.
        std::unique_ptr<GameObject> object(game.GetObject(file));
        ASSERT_NE(object, nullptr) << log.Text();
        if (document.name == "creature") {
            ++creatures;
            auto* creature = dynamic_cast<Creature*>(object.get());
            ASSERT_NE(creature, nullptr);
            EXPECT_EQ(creature->GetRangedPool().size(),
                      static_cast<std::size_t>(creature->GetMaxRangedBullets()));
            EXPECT_EQ(creature->GetSpecialPool().size(),
                      static_cast<std::size_t>(creature->GetMaxSpecialBullets()));
            EXPECT_EQ(creature->GetDeathPool().size(),
                      static_cast<std::size_t>(creature->GetDeathBullets()));
            // Characters (the ones with a picture to choose them by) load as players too,
            // which needs more animations.
            if (document.HasChild("thumbnail")) {
                ++characters;
                Creature character(nullptr, CreatureKind::kPlayer);
                EXPECT_TRUE(character.LoadFromFile("resources\\" + file)) << log.Text();
            }
        } else {
            ++bullets;
        }
    }
    EXPECT_GE(creatures, 5);
    EXPECT_GE(bullets, 5);
    EXPECT_GE(characters, 1);
}

class CreatureLoad : public CreatureTest {};

// Each case changes one thing from a complete recipe. A missing group of animations is refused
// only when the creature could select it: without move_ slots a creature with ai none still loads,
// while a melee chaser does not. A melee element needs fire_m_ slots, invisimelee needs sability_
// slots, and every creature needs its death slots. A melee element without a reload speed is
// refused too.
TEST_F(CreatureLoad, RefusesFilesMissingWhatTheyCanSelect)
{
    struct Case {
        const char* what;
        CreatureRecipe recipe;
        bool loads;
    };
    CreatureRecipe base;
    std::vector<Case> cases;
    cases.push_back({"complete", base, true});
    CreatureRecipe noDeath = base;
    noDeath.omit = "death_";
    cases.push_back({"no death", noDeath, false});
    CreatureRecipe noMoveStill = base;
    noMoveStill.omit = "move_";
    cases.push_back({"no move, never moves", noMoveStill, true});
    CreatureRecipe noMoveChaser = noMoveStill;
    noMoveChaser.ai = "melee";
    cases.push_back({"no move, chaser", noMoveChaser, false});
    CreatureRecipe noMelee = base;
    noMelee.melee = "<melee><meleestrength>5</meleestrength><meleereloadspeed>0"
                    "</meleereloadspeed></melee>";
    noMelee.omit = "fire_m_";
    cases.push_back({"melee without fire_m_", noMelee, false});
    CreatureRecipe noAbility = base;
    noAbility.ai = "invisimelee";
    noAbility.omit = "sability_";
    cases.push_back({"invisimelee without sability_", noAbility, false});
    CreatureRecipe noMeleeField = base;
    noMeleeField.melee = "<melee><meleestrength>5</meleestrength></melee>";
    cases.push_back({"melee without reload speed", noMeleeField, false});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        CreatureRecipe recipe = cases[i].recipe;
        // A file name per index keeps each case's file separate from the others.
        recipe.name = std::to_string(i) + "c.xml";
        Write(recipe.name, CreatureXml(recipe));
        std::unique_ptr<GameObject> object(game_->GetObject(recipe.name));
        EXPECT_EQ(object != nullptr, cases[i].loads);
    }
}

// The type values follow the case names: 1 plain, 2 lobbed, 4 area, with 3 and 5 combining them. A
// bullet loads only when some part of it can end. A lob needs a known move function, an area alone
// is refused, and a plain part keeps the bullet loadable even beside an unknown lob. An area
// rectangle that overflows the bounds is refused.
TEST_F(CreatureLoad, BulletsThatCouldNeverEndAreRefused)
{
    struct Case {
        const char* what;
        int type;
        std::string extra;
        bool loads;
    };
    const std::string lob = "<movefunc name=\"tc_specialweapon\"><zspeed>6</zspeed><maxz>40"
                            "</maxz><minz>0</minz></movefunc>";
    const std::vector<Case> cases = {
        {"plain", 1, "", true},
        {"lobbed", 2, lob, true},
        {"area only", 4, "<arreaeffectrect>0,0,64,64</arreaeffectrect>", false},
        {"lobbed, unknown function", 2, "<movefunc name=\"zigzag\"/>", false},
        {"plain and unknown lob", 3, "<movefunc name=\"zigzag\"/>", true},
        {"plain with an area", 5, "<arreaeffectrect>0,0,64,64</arreaeffectrect>", true},
        {"an area past the bounds", 5, "<arreaeffectrect>0,0,2000000000,64</arreaeffectrect>",
         false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        BulletRecipe recipe;
        recipe.name = std::to_string(i) + "b.xml";
        recipe.type = cases[i].type;
        recipe.extra = cases[i].extra;
        Write(recipe.name, BulletXml(recipe));
        std::unique_ptr<GameObject> object(game_->GetObject(recipe.name));
        EXPECT_EQ(object != nullptr, cases[i].loads);
    }
}

// Each of the three pools: any size from 0 to the bound loads; one more, or a size below 0, is
// refused with a line naming the element and the value, and nothing escapes the library.
TEST_F(CreatureLoad, PoolSizesAreBounded)
{
    const gamefiles::LogCapture log;
    BulletRecipe shot;
    Write(shot.name, BulletXml(shot));
    struct Case {
        const char* what;
        int bullets;
        bool loads;
    };
    const Case cases[] = {
        {"none", 0, true},
        {"the most", Creature::kMaxPoolBullets, true},
        {"one more", Creature::kMaxPoolBullets + 1, false},
        {"fifty million", 50000000, false},
        {"below 0", -1, false},
    };
    // These are the element names of the ranged, special and death pools, in the same order as the
    // sizes array below, so pool indexes both.
    const char* const elements[] = {"maxrangedbullets", "maxbullets", "numbullets"};
    // A running counter gives each of the fifteen files (five cases by three pools) its own name.
    int file = 0;
    for (const Case& c : cases) {
        for (int pool = 0; pool < 3; ++pool) {
            SCOPED_TRACE(std::string(c.what) + ", " + elements[pool]);
            const std::string n = std::to_string(c.bullets);
            CreatureRecipe recipe;
            recipe.name = std::to_string(file++) + "pool.xml";
            if (pool == 0) {
                recipe.ranged = RangedXml(shot.name, c.bullets);
            } else if (pool == 1) {
                recipe.special = "<specialweapon><type>onedirection</type><reloadspeed>0"
                                 "</reloadspeed><bullet>" +
                                 shot.name + "</bullet><maxbullets>" + n +
                                 "</maxbullets></specialweapon>";
            } else {
                recipe.extra = "<deathweapon><numbullets>" + n + "</numbullets><bullet>" +
                               shot.name + "</bullet></deathweapon>";
            }
            Write(recipe.name, CreatureXml(recipe));
            std::unique_ptr<GameObject> object;
            // Loading must not throw even for fifty million, and a refused file must come back as
            // null.
            ASSERT_NO_THROW(object.reset(game_->GetObject(recipe.name)));
            EXPECT_EQ(object != nullptr, c.loads);
            if (auto* creature = dynamic_cast<Creature*>(object.get())) {
                const std::size_t sizes[] = {creature->GetRangedPool().size(),
                                             creature->GetSpecialPool().size(),
                                             creature->GetDeathPool().size()};
                EXPECT_EQ(sizes[pool], static_cast<std::size_t>(c.bullets));
            } else {
                // A refusal logs the element and the value as written. For example, -1 on the
                // special pool logs "maxbullets" is "-1", not in 0..256.
                EXPECT_TRUE(log.Has(std::string("Failed to load creature: \"") + elements[pool] +
                                    "\" is \"" + n + "\", not in 0..256"))
                    << log.Text();
            }
        }
    }
}

// At difficulty 6, a copy's ranged reload of 1000 ms becomes 800. Copying resets multishot to 1
// and gives the copy its own pool of three idle bullets whose firer is the copy. The invisibility
// timer lands in 0..2999, below timer1. The first copy keeps the default activation range because
// no activationrange element was given.
TEST_F(CreatureLoad, CopiesRebuildPoolsAndTakeTheHardestTimers)
{
    game_->SetDifficulty(6);
    BulletRecipe shot;
    Write(shot.name, BulletXml(shot));
    CreatureRecipe recipe;
    recipe.ranged = RangedXml("shot.xml", 3, 1000);
    recipe.extra = "<specialability type=\"inviso\"><timer1>3000</timer1><timer2>500</timer2>"
                   "</specialability>";
    std::unique_ptr<Creature> copy(NewCreature(recipe));
    ASSERT_NE(copy, nullptr);
    copy->SetMultishot(3);
    std::unique_ptr<Creature> second(new Creature(*copy));
    EXPECT_EQ(second->RangedTimer().interval, 800);
    EXPECT_EQ(second->GetMultishot(), 1);
    ASSERT_EQ(second->GetRangedPool().size(), 3u);
    for (Bullet* bullet : second->GetRangedPool()) {
        EXPECT_EQ(bullet->GetFirer(), second.get());
        EXPECT_TRUE(bullet->IsIdle());
    }
    EXPECT_GE(second->InvisibilityTimer().interval, 0);
    EXPECT_LT(second->InvisibilityTimer().interval, 3000);
    EXPECT_EQ(copy->GetActivationRange(), Creature::kDefaultActivationRange);
}

TEST_F(CreatureLoad, ExplorationDoublesEnemyHealth)
{
    // In mode 1, which the test names exploration, loading a creature with 50 health and 50 max
    // health gives 100 for both.
    game_->SetMode(1);
    CreatureRecipe recipe;
    recipe.health = 50;
    recipe.maxHealth = 50;
    std::unique_ptr<Creature> enemy(NewCreature(recipe));
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetHealth(), 100);
    EXPECT_EQ(enemy->GetMaxHealth(), 100);
}

class CreatureMove : public CreatureTest {};

// Each case builds a fresh 18 x 14 level, so walls from one case do not block the next. A blocked
// step tries neighbouring directions in a fixed order: north falls back to north-west and then
// north-east, and south-east tries south before east. Move returns 1 on a step and 0 when nothing
// moved, which includes direction 8.
TEST_F(CreatureMove, SlidesAlongWallsInTableOrder)
{
    // Walls are 32 x 32; the mover is 16 x 16 with speed 4.
    struct Case {
        const char* what;
        int direction;
        std::vector<XPoint> walls;
        XPoint expected;
        int result;
    };
    const XPoint start{100, 100};
    const std::vector<Case> cases = {
        {"free north", 0, {}, {100, 96}, 1},
        {"north blocked, north-west free", 0, {{112, 70}}, {96, 96}, 1},
        {"north and north-west blocked: north-east", 0, {{72, 70}}, {104, 96}, 1},
        {"south-east blocked: south before east", 5, {{116, 116}}, {100, 104}, 1},
        {"all three blocked", 4, {{90, 117}}, {100, 100}, 0},
        {"direction 8", 8, {}, {100, 100}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLevel(18, 14);
        for (const XPoint& wall : c.walls) {
            PlaceWall(wall);
        }
        Creature* mover = PlaceCreature(CreatureRecipe{}, start);
        ASSERT_NE(mover, nullptr);
        // Worked example: a free move north from (100,100) at speed 4 ends at (100,96); sliding
        // north-west ends at (96,96), 4 on each axis.
        EXPECT_EQ(mover->Move(c.direction), c.result);
        EXPECT_EQ(mover->GetPosition().x, c.expected.x);
        EXPECT_EQ(mover->GetPosition().y, c.expected.y);
    }
}

TEST_F(CreatureMove, EdgeOfTheLevelIsRefusedOnTheTopLeftCorner)
{
    // The position is the top-left corner. From width-20, a move of 19 leaves x at width-1 and is
    // accepted, while one more pixel would put x at the width.
    Creature* mover = PlaceCreature(CreatureRecipe{}, {L().GetPixelWidth() - 20, 100});
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->TryMoveBy(Direction::kEast, {19, 19}), 1);
    EXPECT_EQ(mover->TryMoveBy(Direction::kEast, {1, 1}), 0) << "x = pixel width is outside";
}

TEST_F(CreatureMove, MeleeInProgressHoldsTheCreature)
{
    CreatureRecipe recipe;
    recipe.melee = "<melee><meleestrength>5</meleestrength><meleereloadspeed>0</meleereloadspeed>"
                   "</melee>";
    Creature* mover = PlaceCreature(recipe, {100, 100});
    ASSERT_NE(mover, nullptr);
    // The creature lists itself only so that it has a melee target. The melee key with direction
    // bit 4 marks an attack in progress, so Move returns 2 and y stays at 100.
    mover->AddMeleeTarget(mover);
    mover->SetAnimationKey(AnimationKey::kMelee | (1 << 4));
    EXPECT_EQ(mover->Move(Direction::kNorth), 2);
    EXPECT_EQ(mover->GetPosition().y, 100);
    EXPECT_EQ(mover->GetMeleeTargets().size(), 1u) << "targets kept while the melee runs";
    mover->ClearMeleeTargets();
}

class CreatureDamage : public CreatureTest {};

// The table expects damage of hit times (100 - armour) / 100, truncated. A hit of 25 at armour 50
// is 12.5, so 12 is taken and 30 becomes 18. Armour 150 gives a factor of -50%, so a hit of 10
// heals 5, taking 30 to 35. Only the blow that reaches 0 returns the point value, 25 by default.
// Invincibility leaves health as it is and returns 0.
TEST_F(CreatureDamage, ArmourAndHealthTable)
{
    struct Case {
        const char* what;
        int health;
        int armour;
        int hit;
        bool invincible;
        int healthAfter;
        int points;
    };
    const std::vector<Case> cases = {
        {"half armour truncates", 30, 50, 25, false, 18, 0},
        {"no armour", 30, 0, 10, false, 20, 0},
        {"armour above 100 heals", 30, 150, 10, false, 35, 0},
        {"killing blow", 10, 0, 10, false, 0, 25},
        {"invincible", 10, 0, 50, true, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreatureRecipe recipe;
        // The case text becomes the file name, so each case loads its own file.
        recipe.name = std::string(c.what) + ".xml";
        recipe.health = c.health;
        recipe.rangedArmour = c.armour;
        std::unique_ptr<Creature> victim(NewCreature(recipe));
        ASSERT_NE(victim, nullptr);
        victim->SetInvincible(c.invincible);
        EXPECT_EQ(victim->TakeRangedDamage(c.hit), c.points);
        EXPECT_EQ(victim->GetHealth(), c.healthAfter);
    }
}

// A killing melee blow returns the 25 points and starts dying: the current animation becomes slot
// 56, the first death slot, and the creature lets others pass. Further damage and Kill then return
// 0, so the points are given only once.
TEST_F(CreatureDamage, DyingCreatureEarnsNothingMore)
{
    std::unique_ptr<Creature> victim(NewCreature(CreatureRecipe{}));
    ASSERT_NE(victim, nullptr);
    EXPECT_EQ(victim->TakeMeleeDamage(200), 25);
    EXPECT_TRUE(victim->IsDying());
    EXPECT_EQ(victim->GetCurrentAnimationIndex(), 56 + 0);
    EXPECT_TRUE(victim->IsPassThrough());
    EXPECT_EQ(victim->TakeMeleeDamage(5), 0);
    EXPECT_EQ(victim->Kill(), 0);
    EXPECT_EQ(victim->GetHealth(), 0);
}

// At time 5000, a hit that takes health from 30 to 18 starts the need-health timer with a 10000 ms
// interval counted from the time of the hit.
TEST_F(CreatureDamage, NeedHealthTimerStartsAtTenSeconds)
{
    std::unique_ptr<Creature> victim(NewCreature(CreatureRecipe{}));
    ASSERT_NE(victim, nullptr);
    SetTime(5000);
    victim->SetHealth(30);
    victim->TakeRangedDamage(12);
    EXPECT_EQ(victim->NeedHealthTimer().interval, 10000);
    EXPECT_EQ(victim->NeedHealthTimer().last, 5000u);
}

class CreatureStats : public CreatureTest {};

// As the case names show, stat 0 is health and stat 12 is special charges; ops 0..3 are add,
// subtract, multiply and divide, and 7 is unknown. Difficulty 1 doubles the value and 6 halves it
// with truncation: 50 + 40 = 90, 50 + 10 = 60, and 21 halves to 10, giving 40. Health at its
// maximum refuses add and multiply but allows subtract, and results stay in 0..100. Charges at 10
// refuse an add, yet from 9 an add of 3 reaches 12.
TEST_F(CreatureStats, ModifyStatTable)
{
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr int kIntMin = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        int difficulty;
        int health;
        int charges;
        int stat;
        int op;
        int value;
        bool result;
        int healthAfter;
        int chargesAfter;
    };
    const std::vector<Case> cases = {
        {"health at max: add refused", 2, 100, 0, 0, 0, 10, false, 100, 0},
        {"health at max: multiply refused", 2, 100, 0, 0, 2, 2, false, 100, 0},
        {"health at max: subtract works", 2, 100, 0, 0, 1, 10, true, 90, 0},
        {"difficulty 1 doubles", 1, 50, 0, 0, 0, 20, true, 90, 0},
        {"difficulty 6 halves", 6, 50, 0, 0, 0, 20, true, 60, 0},
        {"difficulty 6 halves a subtraction", 6, 50, 0, 0, 1, 21, true, 40, 0},
        {"health capped", 2, 95, 0, 0, 0, 20, true, 100, 0},
        {"health floored", 2, 5, 0, 0, 1, 20, true, 0, 0},
        {"health divided by zero", 2, 50, 0, 0, 3, 0, true, 50, 0},
        {"charges at max refused", 2, 100, 10, 12, 0, 1, false, 100, 10},
        {"charges not capped", 2, 100, 9, 12, 0, 3, true, 100, 12},
        {"unknown op", 2, 100, 5, 12, 7, 3, false, 100, 5},
        // A power-up file may give any value: stats saturate instead of overflowing.
        {"doubled huge heal capped", 1, 50, 0, 0, 0, kIntMax, true, 100, 0},
        {"charges added past int", 2, 100, 5, 12, 0, kIntMax, true, 100, kIntMax},
        {"charges multiplied past int", 2, 100, 9, 12, 2, kIntMax, true, 100, kIntMax},
        {"charges less the lowest int", 2, 100, 5, 12, 1, kIntMin, true, 100, kIntMax},
        {"charges multiplied below int", 2, 100, 9, 12, 2, kIntMin, true, 100, kIntMin},
        // An even multiple of the lowest int would wrap to 0, not to the lowest int.
        {"charges multiplied far below int", 2, 100, 8, 12, 2, kIntMin, true, 100, kIntMin},
    };
    // Saturation rows: 5 + INT_MAX, 9 * INT_MAX and 5 - INT_MIN all stop at INT_MAX, while 9 *
    // INT_MIN and 8 * INT_MIN stop at INT_MIN. A doubled INT_MAX heal still caps at 100, and
    // dividing health by zero leaves 50 but returns true.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_->SetDifficulty(c.difficulty);
        std::unique_ptr<Creature> creature(NewCreature(CreatureRecipe{}));
        ASSERT_NE(creature, nullptr);
        creature->SetHealth(c.health);
        creature->SetSpecialCharges(c.charges);
        EXPECT_EQ(creature->ModifyStat(c.stat, c.op, c.value), c.result);
        EXPECT_EQ(creature->GetHealth(), c.healthAfter);
        EXPECT_EQ(creature->GetSpecialCharges(), c.chargesAfter);
    }
}

// The ranged strength of 10 times 3 is 30, and each bullet already in the pool is scaled by the
// same factor, 12 to 36. Dividing by 0 returns true and changes neither. Adding 250 to a reload
// speed of 0 gives an interval of 250 and restarts the timer at the current time, 7000.
TEST_F(CreatureStats, PoolStrengthFollowsAndZeroDivisorKeepsIt)
{
    BulletRecipe shot;
    shot.strength = 12;
    Write(shot.name, BulletXml(shot));
    CreatureRecipe recipe;
    recipe.ranged = RangedXml("shot.xml", 2);
    std::unique_ptr<Creature> creature(NewCreature(recipe));
    ASSERT_NE(creature, nullptr);
    EXPECT_TRUE(creature->ModifyStat(CreatureStat::kRangedStrength, 2, 3));
    EXPECT_EQ(creature->GetRangedStrength(), 30);
    EXPECT_EQ(creature->GetRangedPool()[1]->GetStrength(), 36);
    EXPECT_TRUE(creature->ModifyStat(CreatureStat::kRangedStrength, 3, 0));
    EXPECT_EQ(creature->GetRangedStrength(), 30);
    EXPECT_EQ(creature->GetRangedPool()[0]->GetStrength(), 36);
    SetTime(7000);
    EXPECT_TRUE(creature->ModifyStat(CreatureStat::kRangedReloadSpeed, 0, 250));
    EXPECT_EQ(creature->RangedTimer().interval, 250);
    EXPECT_EQ(creature->RangedTimer().last, 7000u);
}

class CreatureAnimation : public CreatureTest {};

// Slots come in groups of eight, one per direction bit 1 << d: idle 0, moving 8, melee 16, ranged
// while moving 24, standing ranged 32, special 40 and ability 48 (moving or not), and death 56.
// Keys with no direction bit, two bits, a bit above 7, or moving combined with death or melee map
// to slot 0.
TEST_F(CreatureAnimation, KeysSelectSlotsAndKeepOrRestartFrames)
{
    for (int d = 0; d < 8; ++d) {
        const int b = 1 << d;
        const int keys[10][2] = {{b, d},
                                 {AnimationKey::kMoving | b, 8 + d},
                                 {AnimationKey::kMelee | b, 16 + d},
                                 {AnimationKey::kMoving | AnimationKey::kRanged | b, 24 + d},
                                 {AnimationKey::kRanged | b, 32 + d},
                                 {AnimationKey::kSpecial | b, 40 + d},
                                 {AnimationKey::kMoving | AnimationKey::kSpecial | b, 40 + d},
                                 {AnimationKey::kAbility | b, 48 + d},
                                 {AnimationKey::kMoving | AnimationKey::kAbility | b, 48 + d},
                                 {AnimationKey::kDeath | b, 56 + d}};
        for (const auto& [key, index] : keys) {
            EXPECT_EQ(AnimationIndexOfKey(key), index) << std::hex << key;
        }
    }
    EXPECT_EQ(AnimationIndexOfKey(0), 0);
    EXPECT_EQ(AnimationIndexOfKey(3), 0) << "two direction bits";
    EXPECT_EQ(AnimationIndexOfKey(AnimationKey::kDeath | AnimationKey::kMoving | 1), 0);
    EXPECT_EQ(AnimationIndexOfKey(1 << 8), 0);
    EXPECT_EQ(AnimationIndexOfKey(AnimationKey::kMelee | AnimationKey::kMoving | 1), 0);
    // Ranged with direction bit 6 gives 24 + 6 = 30 when moving and 32 + 6 = 38 when standing.
    EXPECT_EQ(AnimationIndexOfKey(AnimationKey::kRanged | AnimationKey::kMoving | (1 << 6)), 30);
    EXPECT_EQ(AnimationIndexOfKey(AnimationKey::kRanged | (1 << 6)), 38);
    EXPECT_EQ(AnimationIndexOfKey(AnimationKey::kSpecial | AnimationKey::kMoving | 1), 40);

    Creature* c = PlaceCreature(CreatureRecipe{}, {100, 100});
    ASSERT_NE(c, nullptr);
    // Walking north; two steps in, turn north-east: the frame position carries over.
    c->SetAnimationKey(MakeAnimationKey(ActionKind::kMove, 0));
    // MakeAnimationKey for a move gives slot 8 with direction 0 and slot 15 with direction 7.
    EXPECT_EQ(c->GetCurrentAnimationIndex(), 8);
    Step();
    Step();
    c->SetAnimationKey(MakeAnimationKey(ActionKind::kMove, 7));
    EXPECT_EQ(c->GetCurrentAnimationIndex(), 15);
    EXPECT_EQ(c->GetCurrentAnimation()->Frame(false), 2) << "continued, not restarted";
    // Move to ranged-while-moving keeps the frame too.
    c->SetAnimationKey(AnimationKey::kMoving | AnimationKey::kRanged | (1 << 7));
    EXPECT_EQ(c->GetCurrentAnimationIndex(), 31);
    EXPECT_EQ(c->GetCurrentAnimation()->Frame(false), 2);
    // Idle to move restarts the move animation.
    c->SetAnimationKey(1 << 7);
    Step();
    c->SetAnimationKey(MakeAnimationKey(ActionKind::kMove, 7));
    EXPECT_EQ(c->GetCurrentAnimation()->Frame(false), 0);
    // Facing is the slot modulo 8; direction 8 selects slot 0.
    EXPECT_EQ(c->Facing(), 7);
    c->SetAnimationKey(1 << 8);
    EXPECT_EQ(c->GetCurrentAnimationIndex(), 0);
}

// Standing ranged with direction bit 4 is slot 36, a one-time animation over frames 0..3 by
// default. Setting the same key while it runs leaves it at frame 1. After six more steps it has
// finished, and only then does the same key restart it at frame 0.
TEST_F(CreatureAnimation, SameOneTimeAnimationRestartsOnlyWhenFinished)
{
    CreatureRecipe recipe;
    Creature* c = PlaceCreature(recipe, {100, 100});
    ASSERT_NE(c, nullptr);
    const int key = AnimationKey::kRanged | (1 << 4);
    c->SetAnimationKey(key);
    Step();
    c->SetAnimationKey(key);
    EXPECT_EQ(c->GetCurrentAnimation()->Frame(false), 1) << "unfinished: left running";
    for (int i = 0; i < 6; ++i) {
        Step();
    }
    ASSERT_TRUE(c->CurrentAnimationFinished());
    c->SetAnimationKey(key);
    EXPECT_FALSE(c->CurrentAnimationFinished());
    EXPECT_EQ(c->GetCurrentAnimation()->Frame(false), 0);
}

} // namespace
