// Creature and bullet files for tests: every animation of one frame box, weapons and behaviour
// chosen by the test, and a level with a session to fight in. Animations step only when the
// test calls Step (frame delay 0: one frame per step).
#pragma once

#include "level/level_fixture.h"
#include "objects/Bullet.h"
#include "objects/Creature.h"
#include "objects/Player.h"

#include <array>
#include <memory>
#include <string>

namespace objtest {

struct CreatureRecipe {
    std::string name = "beast.xml";
    std::string ai = "none";
    int moveSpeed = 4;
    int health = 100;
    int maxHealth = 100;
    int pointValue = 25;
    int w = 16; // collision box of every animation
    int h = 16;
    std::string friends = "<object>enemy</object><object>wall</object>";
    std::string collides = "<object>player</object><object>enemy</object><object>wall</object>"
                           "<object>generator</object>";
    std::string melee;   // the "melee" element, empty for none
    std::string ranged;  // the "ranged" element
    std::string special; // the "specialweapon" element
    std::string extra;   // more elements (activationrange, specialability, deathweapon, ...)
    int meleeArmour = 0;
    int rangedArmour = 0;
    int actionFrame = 2; // of the one-time animations (frames 0..oneTimeEnd)
    int oneTimeEnd = 3;
    std::string omit; // prefix of animation names left out
};

struct BulletRecipe {
    std::string name = "shot.xml";
    int moveSpeed = 10;
    int strength = 10;
    int range = 0;
    int explosionTime = 1000;
    int type = 1;
    std::string collides = "<object>player</object><object>enemy</object><object>wall</object>";
    std::string extra;
    int w = 4;
    int h = 4;
    int explodeFrames = 3; // exploding: one-time frames 0..explodeFrames
};

std::string CreatureXml(const CreatureRecipe& recipe);
std::string BulletXml(const BulletRecipe& recipe);
std::string RangedXml(const std::string& bullet, int bullets, int reload = 0,
                      const std::string& ranges = "");

class CreatureTest : public LevelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void Write(const std::string& file, const std::string& text)
    {
        root_->WriteResource(file, text);
    }
    // A copy from the library of a file written first.
    Creature* NewCreature(const CreatureRecipe& recipe);
    // The copy placed (forced) at point.
    Creature* PlaceCreature(const CreatureRecipe& recipe, const XPoint& point);
    Bullet* NewBullet(const BulletRecipe& recipe);
    // Advances the game clock by ms and steps every animation once.
    void Step(std::uint32_t ms = 0);
    static void SetTime(std::uint32_t ms);
    // A player in slot with a character from recipe (kind player) placed at point; the fixture
    // owns it and takes it out of the level before the level goes.
    Player* AddPlayer(int slot, const CreatureRecipe& recipe, const XPoint& point,
                      XInputMgr* input = nullptr);
    // A character recipe with every weapon a player can use (melee, ranged "shot.xml").
    CreatureRecipe HeroSpec();

    std::array<std::unique_ptr<Player>, 2> players_;
};

} // namespace objtest
