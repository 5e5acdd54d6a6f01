/*
 * Builds the XML text of door, key, container, power-up, exit, hero and enemy files, and runs the
 * fixtures the object tests share. KindsTest sets up the level fixture and then registers the
 * built-in kinds, so Make returns real classes. PlayerKindsTest adds a fixed random seed, writes
 * hero.xml and enemy.xml, and creates players whose characters enter the level and are placed in
 * it. Tests step animations through Advance and move time through Later, which resets the game
 * clock ahead.
 */
#include "objects/kinds_fixture.h"

#include "GameClock.h"
#include "XRandom.h"
#include "objects/ObjectLibrary.h"

namespace objtest {

std::string AnimXml(const std::string& name, int first, int last, int actionFrame, bool oneTime,
                    const std::string& rect)
{
    // The actionframe element is written only for a non-negative actionFrame, so -1 leaves it out.
    std::string text = "<animation name=\"" + name + "\"><startframe>" + std::to_string(first) +
                       "</startframe><endframe>" + std::to_string(last) + "</endframe>";
    if (actionFrame >= 0) {
        text += "<actionframe>" + std::to_string(actionFrame) + "</actionframe>";
    }
    return text + "<collisionrect>" + rect + "</collisionrect><onetimeplay>" +
           (oneTime ? "1" : "0") + "</onetimeplay><framespersecond>0</framespersecond></animation>";
}

std::string FourStateAnims(int openingActionFrame)
{
    // Closing and opening are one-time plays over frames 0..4, and only opening gets the action
    // frame.
    return AnimXml("closed", 0, 0) + AnimXml("open", 4, 4) + AnimXml("closing", 0, 4, -1, true) +
           AnimXml("opening", 0, 4, openingActionFrame, true);
}

std::string DoorXml(const std::string& openKey, const std::string& extra)
{
    return "<door name=\"door.xml\">" + SpriteXml("wall.tga") + "<openkey>" + openKey +
           "</openkey><closekey></closekey>" + extra + FourStateAnims() + "</door>";
}

std::string KeyXml(const std::string& name, const std::string& type, const std::string& extra)
{
    return "<key name=\"" + name + "\" friendlyname=\"A Key\">" + SpriteXml("wall.tga") +
           "<collisionrect>6,6,20,20</collisionrect><keytype>" + type + "</keytype>" + extra +
           AnimXml("idle", 0, 0, -1, false, "6,6,20,20") + "</key>";
}

std::string ContainerXml(const std::string& openKey, const std::string& offset, int actionFrame)
{
    // The drop offset goes in as given, and actionFrame goes to the opening animation (3 by
    // default).
    return "<container name=\"chest.xml\">" + SpriteXml("wall.tga") +
           "<collisionrect>0,0,32,32</collisionrect><openkey>" + openKey +
           "</openkey><closekey></closekey><dropoffset>" + offset + "</dropoffset>" +
           FourStateAnims(actionFrame) + "</container>";
}

std::string PowerUpXml(const std::string& name, const std::string& modifies, bool timed,
                       int timeToRun, const std::string& extra)
{
    return "<powerup name=\"" + name + "\">" + SpriteXml("wall.tga") + "<poweruptype>" +
           (timed ? "timed" : "instant") + "</poweruptype>" +
           (timed ? "<timetorun>" + std::to_string(timeToRun) + "</timetorun>" : "") +
           "<modifies>" + modifies + "</modifies>" + extra +
           AnimXml("idle", 0, 0, -1, false, "0,0,20,20") + "</powerup>";
}

std::string ExitXml(const std::string& unlockKey, const std::string& extra)
{
    static const char* names[] = {"open",    "completedopen",    "closed",  "completedclosed",
                                  "opening", "completedopening", "closing", "completedclosing",
                                  "locked",  "completedlocked"};
    std::string xml = "<exit name=\"exit.xml\">" + SpriteXml("wall.tga") +
                      "<targetlevelid>9:maps\\elsewhere.lvl</targetlevelid><unlockkey>" +
                      unlockKey + "</unlockkey>" + extra;
    for (int i = 0; i < 10; ++i) {
        // Indexes 4 to 7 (opening, completedopening, closing, completedclosing) play frames 0..3
        // once. The other six are a single looping frame 0.
        const bool moving = i >= 4 && i < 8;
        xml += AnimXml(names[i], 0, moving ? 3 : 0, -1, moving, "0,0,24,24");
    }
    return xml + "</exit>";
}

void KindsTest::SetUp()
{
    // The base setup runs first, so the level exists before the kinds are registered.
    LevelTest::SetUp();
    ObjectLibrary::RegisterBuiltInKinds();
}

void KindsTest::Advance(int n)
{
    for (int i = 0; i < n; ++i) {
        L().AdvanceAnimations();
    }
}

} // namespace objtest

namespace objtest {

namespace {

std::string CreatureFile(const std::string& name, int w, int h, const std::string& collides,
                         const std::string& friends, const std::string& extra)
{
    // Fixed move speed 4, health 100, point value 10, no AI and zero armour. collides and friends
    // are lists of object elements, and extra is inserted before the armour.
    std::string xml = "<creature name=\"" + name + "\">" + SpriteXml("wall.tga") +
                      "<movespeed>4</movespeed><health>100</health><maxhealth>100</maxhealth>"
                      "<pointvalue>10</pointvalue><ai>none</ai><collides>" +
                      collides + "</collides><friends>" + friends + "</friends>" + extra +
                      "<rangedarmorstrength>0</rangedarmorstrength>"
                      "<meleearmorstrength>0</meleearmorstrength>";
    const std::string rect = "0,0," + std::to_string(w) + "," + std::to_string(h);
    // One animation per creature slot, named from CreatureAnimationNames, each over frames 0..3
    // with the same w x h box.
    for (int i = 0; i < Creature::kSlots; ++i) {
        const int kind = ActionKindOfAnimation(i);
        // Idle, move and ranged-moving loop with no action frame. Every other action kind plays
        // once with action frame 2.
        const bool oneTime = kind != ActionKind::kIdle && kind != ActionKind::kMove &&
                             kind != ActionKind::kRangedMoving;
        xml += AnimXml(CreatureAnimationNames()[static_cast<std::size_t>(i)], 0, 3,
                       oneTime ? 2 : -1, oneTime, rect);
    }
    return xml + "</creature>";
}

} // namespace

std::string HeroXml(const std::string& name, int w, int h, const std::string& extra)
{
    return CreatureFile(name, w, h,
                        "<object>enemy</object><object>wall</object><object>generator</object>"
                        "<object>powerup</object><object>door</object><object>key</object>"
                        "<object>container</object><object>infocenter</object>",
                        "<object>player</object>", extra);
}

std::string EnemyXml(const std::string& name, int w, int h)
{
    return CreatureFile(name, w, h, "<object>player</object><object>wall</object>",
                        "<object>enemy</object>", "");
}

void PlayerKindsTest::SetUp()
{
    KindsTest::SetUp();
    // Seeding 1 makes the random draws of each test repeatable. enemy.xml is written here because
    // generator files name it.
    ProgramRandom().Seed(1);
    root_->WriteResource("hero.xml", HeroXml("hero.xml"));
    root_->WriteResource("enemy.xml", EnemyXml("enemy.xml"));
}

void PlayerKindsTest::TearDown()
{
    // The level lets the characters go before the players delete them.
    KindsTest::TearDown();
    // Players are reset only after the base teardown has run.
    players_[0].reset();
    players_[1].reset();
}

Player& PlayerKindsTest::AddPlayer(int slot, const XPoint& point, const std::string& extra)
{
    auto& player = players_[static_cast<std::size_t>(slot)];
    player = std::make_unique<Player>(nullptr);
    // Extra elements go into a separate 16 x 16 hero2.xml, so hero.xml stays as written in SetUp.
    // Slot 0 is named One and any other slot Two.
    if (!extra.empty()) {
        root_->WriteResource("hero2.xml", HeroXml("hero2.xml", 16, 16, extra));
    }
    EXPECT_TRUE(player->CreateCharacter(
        extra.empty() ? "resources\\hero.xml" : "resources\\hero2.xml", slot == 0 ? "One" : "Two"));
    // The character enters the level, is placed forced at point, and then the slot is filled,
    // marked as in the level and given stats.
    player->EnterLevel(&L());
    EXPECT_TRUE(L().PlaceAt(point, player->GetCharacter(), true));
    L().SetPlayer(slot, player.get());
    L().SetPlayerInLevel(slot, true);
    L().CreatePlayerStats(player.get());
    return *player;
}

Creature* PlayerKindsTest::PlaceEnemy(const XPoint& point, int w, int h)
{
    // Rewrites enemy.xml at w x h and clears the library, so later loads of enemy.xml get this
    // size.
    root_->WriteResource("enemy.xml", EnemyXml("enemy.xml", w, h));
    game_->GetLibrary().Clear();
    auto* enemy = Make<Creature>("enemy.xml");
    EXPECT_NE(enemy, nullptr);
    if (enemy != nullptr) {
        EXPECT_TRUE(L().PlaceAt(point, enemy, true));
    }
    return enemy;
}

int PlayerKindsTest::Walk(int slot, int direction, int n)
{
    // With n of 0, no step is taken and 0 is returned.
    int result = 0;
    for (int i = 0; i < n; ++i) {
        result = Hero(slot).Move(direction);
    }
    return result;
}

void PlayerKindsTest::Later(std::uint32_t ms)
{
    // Time moves by resetting the clock to the current game time plus ms.
    GameClock::Reset(GameClock::GameTime() + ms, 0, true);
}

} // namespace objtest
