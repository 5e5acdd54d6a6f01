/*
 * Builds the XML text of test creatures and bullets from recipes, and runs the fixture that writes
 * those files into the resource root, loads copies from the game's library and places them in a
 * level. CreatureXml and BulletXml share AnimationXml and SheetXml, so every animation uses one
 * 16-frame sheet and one collision box, and SetUp writes the matching picture. A file must be
 * written with Write before NewCreature, PlaceCreature, NewBullet or AddPlayer reads it back by
 * the same name. Time moves only through SetTime and Step, which set the game clock and step the
 * level's animations.
 */
#include "objects/creature_fixture.h"

#include "Game.h"
#include "GameClock.h"
#include "XRandom.h"

#include <array>

namespace objtest {

namespace {

// Builds one animation element over frames 0..end. An actionframe element is written only for
// action 0 or above, so passing -1 leaves it out. The collision box is 0,0,w,h, and the bullet
// point is its centre in integer halves: 16 x 16 gives 8,8. Frames per second is 0, which the
// fixture header ties to one frame per Step.
std::string AnimationXml(const std::string& name, int end, int action, bool oneTime, int w, int h)
{
    // Looping ones as a sequence whose frame numbers are its positions, so turns carry over.
    std::string xml = "<animation name=\"" + name + "\">";
    if (oneTime) {
        xml += "<startframe>0</startframe><endframe>" + std::to_string(end) + "</endframe>";
    } else {
        // Example: end 3 gives count="4" and the list 0,1,2,3.
        xml += "<framesequence count=\"" + std::to_string(end + 1) + "\">";
        for (int i = 0; i <= end; ++i) {
            if (i > 0) {
                xml += ",";
            }
            xml += std::to_string(i);
        }
        xml += "</framesequence>";
    }
    if (action >= 0) {
        xml += "<actionframe>" + std::to_string(action) + "</actionframe>";
    }
    xml += "<collisionrect>0,0," + std::to_string(w) + "," + std::to_string(h) +
           "</collisionrect><bulletpoint>" + std::to_string(w / 2) + "," + std::to_string(h / 2) +
           "</bulletpoint><bulletzcoord>0</bulletzcoord><onetimeplay>" + (oneTime ? "1" : "0") +
           "</onetimeplay><framespersecond>0</framespersecond></animation>";
    return xml;
}

// Every animation refers to this one sheet of 16 frames of 32 x 32 in a single row, which is why
// SetUp writes a 512 x 32 picture named sheet.tga.
std::string SheetXml()
{
    return "<sprite filename=\"sheet.tga\"><size>32,32</size><frames>16</frames>"
           "<framesperrow>16</framesperrow></sprite>";
}

} // namespace

// Writes the scalar stats and the weapon strings in recipe order, then one animation for each of
// the Creature::kSlots names. The melee, ranged, special and extra strings are inserted verbatim,
// so they must already be well-formed elements or empty.
std::string CreatureXml(const CreatureRecipe& recipe)
{
    std::string xml =
        "<creature name=\"" + recipe.name + "\">" + SheetXml() + "<movespeed>" +
        std::to_string(recipe.moveSpeed) + "</movespeed><health>" + std::to_string(recipe.health) +
        "</health><maxhealth>" + std::to_string(recipe.maxHealth) + "</maxhealth><pointvalue>" +
        std::to_string(recipe.pointValue) + "</pointvalue><ai>" + recipe.ai + "</ai><collides>" +
        recipe.collides + "</collides><friends>" + recipe.friends + "</friends>" + recipe.melee +
        recipe.ranged + recipe.special + recipe.extra + "<rangedarmorstrength>" +
        std::to_string(recipe.rangedArmour) + "</rangedarmorstrength><meleearmorstrength>" +
        std::to_string(recipe.meleeArmour) + "</meleearmorstrength>";
    const auto& names = CreatureAnimationNames();
    for (int i = 0; i < Creature::kSlots; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        // The emptiness check is needed because rfind of an empty string at 0 returns 0, which
        // would drop every animation; otherwise a name is skipped when it begins with omit, so
        // "death_" drops every slot whose name starts that way.
        if (!recipe.omit.empty() && name.rfind(recipe.omit, 0) == 0) {
            continue;
        }
        // Melee, standing ranged, special weapon, special ability and death slots are one-time;
        // every other slot loops over frames 0..3 with no action frame.
        const int kind = ActionKindOfAnimation(i);
        const bool oneTime = kind == ActionKind::kMelee || kind == ActionKind::kRangedStanding ||
                             kind == ActionKind::kSpecialWeapon ||
                             kind == ActionKind::kSpecialAbility || kind == ActionKind::kDeath;
        // Example: with the defaults oneTimeEnd 3 and actionFrame 2, a death slot plays frames
        // 0..3 and acts on frame 2.
        xml += AnimationXml(name, oneTime ? recipe.oneTimeEnd : 3,
                            oneTime ? recipe.actionFrame : -1, oneTime, recipe.w, recipe.h);
    }
    return xml + "</creature>";
}

// Writes the bullet's stats and recipe.extra verbatim, then one animation per bullet animation
// name. The one named exploding is one-time over 0..explodeFrames with action frame 1; the rest
// loop over frames 0 and 1.
std::string BulletXml(const BulletRecipe& recipe)
{
    std::string xml = "<bullet name=\"" + recipe.name + "\">" + SheetXml() + "<movespeed>" +
                      std::to_string(recipe.moveSpeed) + "</movespeed><strength>" +
                      std::to_string(recipe.strength) + "</strength><range>" +
                      std::to_string(recipe.range) + "</range><explosiontime>" +
                      std::to_string(recipe.explosionTime) + "</explosiontime><collides>" +
                      recipe.collides + "</collides><type>" + std::to_string(recipe.type) +
                      "</type>" + recipe.extra;
    for (const std::string& name : BulletAnimationNames()) {
        const bool exploding = name == "exploding";
        xml += AnimationXml(name, exploding ? recipe.explodeFrames : 1, exploding ? 1 : -1,
                            exploding, recipe.w, recipe.h);
    }
    return xml + "</bullet>";
}

// The ranged strength is fixed at 10; the stats test multiplies it by 3 to reach 30. ranges is
// placed inside the ranged element as given.
std::string RangedXml(const std::string& bullet, int bullets, int reload, const std::string& ranges)
{
    return "<ranged><rangedbullet>" + bullet + "</rangedbullet><rangedstrength>10" +
           "</rangedstrength><rangedreloadspeed>" + std::to_string(reload) +
           "</rangedreloadspeed><maxrangedbullets>" + std::to_string(bullets) +
           "</maxrangedbullets>" + ranges + "</ranged>";
}

void CreatureTest::SetUp()
{
    LevelTest::SetUp();
    root_->WritePicture("sheet.tga", 512, 32);
    // Seeding the program's random source with 1 makes random choices repeat from run to run, so
    // expectations that depend on them stay stable.
    ProgramRandom().Seed(1);
}

void CreatureTest::TearDown()
{
    // Players are taken out of the level while it still exists, and only then destroyed; the check
    // skips this when there is no game or no level.
    if (game_ && game_->GetLevel() != nullptr) {
        L().RemovePlayers();
    }
    for (auto& player : players_) {
        player.reset();
    }
    LevelTest::TearDown();
}

// Writes shot.xml first, so the ranged element names a bullet file that exists. It returns a
// player-side recipe with melee strength 40, no melee reload and four ranged bullets.
CreatureRecipe CreatureTest::HeroSpec()
{
    BulletRecipe shot;
    shot.collides = "<object>enemy</object><object>wall</object>";
    Write(shot.name, BulletXml(shot));
    CreatureRecipe hero;
    hero.name = "hero.xml";
    hero.friends = "<object>player</object><object>wall</object>";
    hero.collides = "<object>enemy</object><object>wall</object><object>player</object>";
    hero.melee = "<melee><meleestrength>40</meleestrength><meleereloadspeed>0"
                 "</meleereloadspeed></melee>";
    hero.ranged = RangedXml("shot.xml", 4);
    return hero;
}

// The character file is written, then loaded as a player character from resources\\name. The
// player enters the level, takes the slot, gets its stats and is forced onto point. slot indexes
// players_, which holds two, so only 0 and 1 are valid; a player already held in that slot is
// destroyed by the assignment.
Player* CreatureTest::AddPlayer(int slot, const CreatureRecipe& recipe, const XPoint& point,
                                XInputMgr* input)
{
    Write(recipe.name, CreatureXml(recipe));
    auto player = std::make_unique<Player>(input);
    EXPECT_TRUE(player->CreateCharacter("resources\\" + recipe.name, "P", nullptr));
    player->EnterLevel(&L());
    L().SetPlayer(slot, player.get());
    L().CreatePlayerStats(player.get());
    EXPECT_TRUE(L().PlaceAt(point, player->GetCharacter(), true));
    players_[static_cast<std::size_t>(slot)] = std::move(player);
    return players_[static_cast<std::size_t>(slot)].get();
}

Creature* CreatureTest::NewCreature(const CreatureRecipe& recipe)
{
    Write(recipe.name, CreatureXml(recipe));
    // dynamic_cast yields null when the library returns something other than a Creature. That null
    // is reported with the file name and then returned.
    auto* creature = dynamic_cast<Creature*>(game_->GetObject(recipe.name));
    EXPECT_NE(creature, nullptr) << recipe.name;
    if (creature != nullptr) {
        creature->SetLevel(&L());
    }
    return creature;
}

Creature* CreatureTest::PlaceCreature(const CreatureRecipe& recipe, const XPoint& point)
{
    Creature* creature = NewCreature(recipe);
    if (creature != nullptr) {
        // Placement is forced, and a refusal is reported without ending the test, so the creature
        // is still returned.
        EXPECT_TRUE(L().PlaceAt(point, creature, true));
    }
    return creature;
}

Bullet* CreatureTest::NewBullet(const BulletRecipe& recipe)
{
    Write(recipe.name, BulletXml(recipe));
    auto* bullet = dynamic_cast<Bullet*>(game_->GetObject(recipe.name));
    EXPECT_NE(bullet, nullptr) << recipe.name;
    if (bullet != nullptr) {
        bullet->SetLevel(&L());
    }
    return bullet;
}

void CreatureTest::SetTime(std::uint32_t ms)
{
    GameClock::Reset(ms, 0, true);
}

void CreatureTest::Step(std::uint32_t ms)
{
    // The clock moves forward before the animations step, so timers read the new time; with ms 0
    // only the animations advance, one frame each.
    SetTime(GameClock::GameTime() + ms);
    L().AdvanceAnimations();
}

} // namespace objtest
