// The object base: collision and friends tests across kinds, masks and states; mask words in
// their two bit orders; sprites, sounds, drawing, the dissolve, the shadow quad, drops,
// MoveUntilTouching and copies.
#include "Game.h"
#include "XSprite.h"
#include "XXMLNode.h"
#include "objects/ObjectLibrary.h"
#include "objects/TileObject.h"
#include "objects/Wall.h"
#include "objects/object_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using objtest::StandIn;

// Each test gets a 32 x 32 and a 64 x 64 picture in its own data root, plus the registered kinds.
class GameObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        root_.WritePicture("wall.tga", 32, 32);
        root_.WritePicture("big.tga", 64, 64);
        objtest::RegisterStandInKinds();
    }

    // Loads a wall from XML with extra elements and a rectangle, given as four comma-separated
    // numbers.
    std::unique_ptr<Wall> LoadWall(const std::string& extra, const std::string& rect = "0,0,32,32")
    {
        auto wall = std::make_unique<Wall>();
        EXPECT_TRUE(wall->LoadFromNode(XXMLNode(objtest::WallXml(extra, rect))));
        return wall;
    }
    // A tile whose walkable flag is 1 or 0.
    std::unique_ptr<TileObject> LoadTile(int walkable)
    {
        auto tile = std::make_unique<TileObject>();
        EXPECT_TRUE(tile->LoadFromNode(XXMLNode(objtest::TileXml(walkable))));
        return tile;
    }

    objtest::DataRoot root_;
};

// Builds a mask from words on a creature of kind enemy, using the friends bit order when friends
// is true and the collision order otherwise.
int MaskOf(const std::vector<std::string>& words, bool friends)
{
    StandIn object(ObjectType::kCreature, 8, 8, CreatureKind::kEnemy);
    for (const std::string& word : words) {
        friends ? object.AddFriendKind(word) : object.AddCollisionKind(word);
    }
    return friends ? object.GetFriendsMask() : object.GetCollisionMask();
}

TEST_F(GameObjectTest, MaskWordsUseTwoBitOrders)
{
    struct Row {
        const char* word;
        int collision;
        int friends;
    };
    // Most words have the same bit in both orders; wall, exit, powerup and bullet swap bits (for
    // example wall is 0x8 for collisions but 0x20 for friends). Word matching is exact, so "Wall"
    // and "walls" give no bit.
    const Row rows[] = {
        {"player", 0x1, 0x1},         {"enemy", 0x2, 0x2},    {"generator", 0x4, 0x4},
        {"wall", 0x8, 0x20},          {"exit", 0x10, 0x400},  {"powerup", 0x20, 0x10},
        {"door", 0x40, 0x40},         {"key", 0x80, 0x80},    {"container", 0x100, 0x100},
        {"teleporter", 0x200, 0x200}, {"bullet", 0x400, 0x8}, {"infocenter", 0x800, 0x800},
        {"tile", 0x1000, 0x1000},     {"Wall", 0, 0},         {"walls", 0, 0},
    };
    for (const Row& row : rows) {
        // The second object element, "nothing", must add no bit, so each mask holds only the bit
        // of the first word.
        const std::string xml = std::string("<collides><object>") + row.word +
                                "</object><object>nothing</object></collides>";
        StandIn object(ObjectType::kBullet, 8, 8);
        object.SetCollisionMask(0x7fff); // loading starts from 0
        object.SetFriendsMask(0x7fff);
        // The masks were filled with 0x7fff, so equal results show that loading replaces a mask
        // rather than adding to it.
        EXPECT_TRUE(object.LoadCollisionMask(XXMLNode(xml)));
        EXPECT_TRUE(object.LoadFriendsMask(XXMLNode(xml)));
        EXPECT_EQ(object.GetCollisionMask(), row.collision) << row.word;
        EXPECT_EQ(object.GetFriendsMask(), row.friends) << row.word;
    }
}

TEST_F(GameObjectTest, CollidesWithTable)
{
    std::map<std::string, std::unique_ptr<GameObject>> others;
    others["wall"] = LoadWall("");
    others["wall nocollide"] = LoadWall("<nocollide/>");
    others["player"] = std::make_unique<StandIn>(2, 8, 8, CreatureKind::kPlayer);
    others["enemy"] = std::make_unique<StandIn>(2, 8, 8, CreatureKind::kEnemy);
    // Kind 5 is neither player nor enemy, so neither of those bits matches it.
    others["creature kind 5"] = std::make_unique<StandIn>(2, 8, 8, 5);
    auto generating = std::make_unique<StandIn>(ObjectType::kGenerator, 8, 8);
    // Switching the generator to its second animation makes it count as generating.
    generating->AddSecondAnimation();
    generating->SetCurrentAnimationIndex(1);
    others["generator generating"] = std::move(generating);
    others["generator"] = std::make_unique<StandIn>(ObjectType::kGenerator, 8, 8);
    auto open = std::make_unique<StandIn>(ObjectType::kDoor, 8, 8);
    open->AddSecondAnimation();
    // Likewise, a door in animation 1 counts as open.
    open->SetCurrentAnimationIndex(1);
    others["door open"] = std::move(open);
    others["door"] = std::make_unique<StandIn>(ObjectType::kDoor, 8, 8);
    others["tile walkable"] = LoadTile(1);
    others["tile solid"] = LoadTile(0);
    others["powerup"] = std::make_unique<StandIn>(ObjectType::kPowerUp, 8, 8);
    others["bullet"] = std::make_unique<StandIn>(ObjectType::kBullet, 8, 8);
    others["exit"] = std::make_unique<StandIn>(ObjectType::kExit, 8, 8);

    struct Row {
        int selfType;
        std::vector<std::string> mask;
        const char* other;
        bool expected;
    };
    // Rows with an empty mask hit nothing, not even a generating generator or a solid tile. A
    // generating generator is hit by the player bit, an idle one only by the generator bit. Type 3
    // passes open doors while type 2 still hits them. A solid tile is hit by any non-empty mask, a
    // walkable one only by the tile bit.
    const Row rows[] = {
        {2, {}, "wall", false},
        {2, {}, "generator generating", false},
        {2, {}, "tile solid", false},
        {2, {"wall"}, "wall", true},
        {2, {"wall"}, "wall nocollide", false},
        {2, {"player"}, "wall", false},
        {2, {"player"}, "player", true},
        {2, {"player"}, "enemy", false},
        {2, {"enemy"}, "enemy", true},
        {2, {"player", "enemy"}, "creature kind 5", false},
        {2, {"player"}, "generator generating", true},
        {2, {"player"}, "generator", false},
        {2, {"generator"}, "generator", true},
        {3, {"door"}, "door", true},
        {3, {"door"}, "door open", false},
        {2, {"door"}, "door open", true},
        {3, {"wall"}, "door", false},
        {2, {"player"}, "tile solid", true},
        {2, {"player"}, "tile walkable", false},
        {2, {"tile"}, "tile walkable", true},
        {2, {"powerup"}, "powerup", true},
        {2, {"powerup"}, "exit", false},
        {2, {"exit"}, "exit", true},
        {2, {"bullet"}, "bullet", true},
        {2, {"wall"}, "bullet", false}, // bullet's friends-order bit 0x8 is "wall" here
    };
    for (const Row& row : rows) {
        // Type 2 is given the enemy creature kind; any other type gets -1.
        StandIn self(row.selfType, 8, 8, row.selfType == 2 ? CreatureKind::kEnemy : -1);
        self.SetCollisionMask(MaskOf(row.mask, false));
        EXPECT_EQ(self.CollidesWith(*others.at(row.other)), row.expected)
            << "type " << row.selfType << " mask " << self.GetCollisionMask() << " vs "
            << row.other;
    }
}

TEST_F(GameObjectTest, EveryKindWordMatchesItsType)
{
    // The type id for each kind word; the wall's is 1 and the creature's is absent, since
    // creatures are matched by creature kind.
    const std::pair<const char*, int> kinds[] = {
        {"wall", 1},        {"bullet", 3},      {"generator", 4}, {"exit", 5},
        {"powerup", 6},     {"door", 7},        {"key", 8},       {"container", 9},
        {"teleporter", 10}, {"infocenter", 11}, {"tile", 12},
    };
    for (const auto& [word, type] : kinds) {
        const StandIn other(type, 8, 8);
        StandIn self(ObjectType::kCreature, 8, 8, CreatureKind::kEnemy);
        // Only the word's own bit is set, in each of the two orders.
        self.SetCollisionMask(CollisionBitOf(word));
        self.SetFriendsMask(FriendsBitOf(word));
        EXPECT_TRUE(self.CollidesWith(other)) << word;
        EXPECT_TRUE(self.IsFriend(other)) << word;
        // 0x1fff covers all thirteen bits from 0x1 to 0x1000, so this mask holds every kind but
        // the one under test.
        self.SetCollisionMask(0x1fff & ~CollisionBitOf(word));
        self.SetFriendsMask(0x1fff & ~FriendsBitOf(word));
        EXPECT_FALSE(self.IsFriend(other)) << word;
        const bool special = type == 12; // a solid tile stops every mask but 0
        EXPECT_EQ(self.CollidesWith(other), special) << word;
    }
}

TEST_F(GameObjectTest, IsFriendTable)
{
    StandIn player(2, 8, 8, CreatureKind::kPlayer);
    StandIn enemy(2, 8, 8, CreatureKind::kEnemy);
    StandIn odd(2, 8, 8, 3);
    StandIn bullet(ObjectType::kBullet, 8, 8);
    StandIn powerUp(ObjectType::kPowerUp, 8, 8);
    const auto wall = LoadWall("");
    const auto tile = LoadTile(1);
    struct Row {
        std::vector<std::string> friends;
        const GameObject* other;
        bool expected;
    };
    // A wall is a friend through the wall bit but not the bullet bit, since bullet's friends bit
    // is 0x8 and wall's is 0x20; a tile is a friend only through the tile bit.
    const Row rows[] = {
        {{}, &player, false},
        {{"player"}, &player, true},
        {{"player"}, &enemy, false},
        {{"enemy"}, &enemy, true},
        {{"player", "enemy"}, &odd, false},
        {{"wall"}, wall.get(), true},
        {{"bullet"}, wall.get(), false},
        {{"bullet"}, &bullet, true},
        {{"powerup"}, &powerUp, true},
        {{"tile"}, tile.get(), true},
        {{"wall", "enemy"}, tile.get(), false},
    };
    for (const Row& row : rows) {
        StandIn self(2, 8, 8, CreatureKind::kEnemy);
        self.SetFriendsMask(MaskOf(row.friends, true));
        EXPECT_EQ(self.IsFriend(*row.other), row.expected)
            << "mask " << self.GetFriendsMask() << " vs type " << row.other->GetTypeId();
    }
}

TEST_F(GameObjectTest, SpritesSingleOrNamedFirstKept)
{
    StandIn single(2, 8, 8);
    // A single sprite element gives one plain sprite and no named ones.
    ASSERT_TRUE(single.LoadSprites(XXMLNode("<c>" + objtest::SpriteXml("wall.tga") + "</c>")));
    ASSERT_NE(single.GetSprite(), nullptr);
    EXPECT_EQ(single.GetNamedSpriteCount(), 0);

    StandIn named(2, 8, 8);
    // Three sprite elements load as named sprites keyed by file name; wall.tga comes twice, so two
    // names remain and the plain sprite stays null.
    ASSERT_TRUE(named.LoadSprites(XXMLNode("<c>" + objtest::SpriteXml("wall.tga") +
                                           objtest::SpriteXml("big.tga", 64, 64) +
                                           objtest::SpriteXml("wall.tga", 16, 16) + "</c>")));
    EXPECT_EQ(named.GetSprite(), nullptr);
    EXPECT_EQ(named.GetNamedSpriteCount(), 2);
    EXPECT_EQ(named.GetNamedSprite("wall.tga")->GetFrameWidth(), 32) << "first one stays";
    EXPECT_EQ(named.GetNamedSprite("big.tga")->GetFrameWidth(), 64);

    StandIn broken(2, 8, 8);
    // A sprite element without the expected content makes the whole load fail.
    EXPECT_FALSE(broken.LoadSprites(XXMLNode("<c>" + objtest::SpriteXml("wall.tga") +
                                             "<sprite filename=\"x.tga\"></sprite></c>")));
    StandIn none(2, 8, 8);
    // An object with no sprite elements still loads.
    EXPECT_TRUE(none.LoadSprites(XXMLNode("<c/>")));
}

TEST_F(GameObjectTest, SoundsKeepTheFirstOfANameAndNeedOne)
{
    StandIn object(2, 8, 8);
    object.LoadSounds(XXMLNode("<c><sounds><sound name=\"hit\">a.ogg</sound>"
                               "<sound name=\"hit\">b.ogg</sound><sound name=\"die\">c.ogg</sound>"
                               "</sounds></c>"));
    // Two sounds named "hit" give one entry, keeping the first file, so with "die" there are two.
    ASSERT_EQ(object.GetSoundCount(), 2);
    // Sound file names are read from the resources folder.
    EXPECT_EQ(object.GetSound("hit")->file, "resources\\a.ogg");
    EXPECT_EQ(object.GetSound("hit")->sample, nullptr) << "no sound layer";
    object.PlaySound("hit");
    // Playing a name that was never loaded must not throw.
    object.PlaySound("missing");
    StandIn unnamed(2, 8, 8);
    // A sound element without a name attribute throws XMLError.
    EXPECT_THROW(unnamed.LoadSounds(XXMLNode("<c><sounds><sound>a.ogg</sound></sounds></c>")),
                 XMLError);
}

TEST_F(GameObjectTest, DrawPlacesTheFrameByOffsetViewAndElevation)
{
    auto wall = LoadWall("", "4,6,20,22");
    wall->SetPosition({100, 200});
    wall->Draw({10, 20}, {3, 5});
    const XPictureRegion& drawn = wall->GetSprite()->GetLastScreenRect();
    // The screen x is position minus the frame rectangle's left minus the first argument plus the
    // second: 100 - 4 - 10 + 3 = 89; y likewise gives 200 - 6 - 20 + 5 = 179.
    EXPECT_EQ(drawn.x1, 100 - 4 - 10 + 3);
    EXPECT_EQ(drawn.y1, 200 - 6 - 20 + 5);

    StandIn raised(ObjectType::kBullet, 8, 8);
    raised.Init({50, 60}, new XSprite("resources\\wall.tga", {32, 32}, 1, 1));
    raised.SetElevation(12);
    raised.Draw({0, 0}, {0, 0});
    // Elevation lifts the frame: 60 - 12 = 48.
    EXPECT_EQ(raised.GetSprite()->GetLastScreenRect().y1, 48);
}

TEST_F(GameObjectTest, DissolveRunsEightDrawnFrames)
{
    auto wall = LoadWall("");
    XSprite* sheet = wall->GetSprite();
    // Moving the object before every draw tells whether that draw drew anything.
    int x = 0;
    // Returns whether this draw updated the sprite's last screen rectangle to the new x.
    const auto drawsSomething = [&] {
        wall->SetPosition({++x, 0});
        wall->Draw({0, 0}, {0, 0});
        return sheet->GetLastScreenRect().x1 == x;
    };
    // DeRes draws strips of 8 rows down to 1 over eight draws; each of those draws shows
    // something.
    wall->DeRes();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(wall->GetEffectState(), kEffectDeRes) << i;
        EXPECT_TRUE(drawsSomething()) << "strip height " << 8 - i;
    }
    // After the eighth draw the object is hidden and no effect runs, so drawing shows nothing.
    EXPECT_EQ(wall->GetEffectState(), kEffectHidden);
    EXPECT_FALSE(wall->IsEffectRunning());
    EXPECT_FALSE(drawsSomething());

    // ReRes begins with strips of 0 rows, then draws for seven frames in ReRes, after which the
    // effect state is normal again.
    wall->ReRes();
    EXPECT_FALSE(drawsSomething()) << "strips of 0 rows";
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(wall->GetEffectState(), kEffectReRes) << i;
        EXPECT_TRUE(drawsSomething()) << i;
    }
    EXPECT_EQ(wall->GetEffectState(), kEffectNormal);
    EXPECT_TRUE(drawsSomething());

    auto invisible = LoadWall("<invisible/>");
    EXPECT_FALSE(invisible->IsVisible());
    invisible->SetPosition({77, 0});
    invisible->Draw({0, 0}, {0, 0});
    // An invisible wall is never drawn, so the last screen rectangle never takes x = 77.
    EXPECT_NE(invisible->GetSprite()->GetLastScreenRect().x1, 77);
}

TEST_F(GameObjectTest, ShadowQuadCorners)
{
    struct Case {
        int w, h;
        XRect box;
        XPoint expected[4];
    };
    // The top corners sit at -w / 2 and w - w / 2 with integer halves, as the odd 33 x 31 case
    // shows: -16 and 17, with y = 31 / 2 = 15; the bottom corners lie at 0 and w.
    const Case cases[] = {
        {32, 32, {0, 0, 32, 32}, {{-16, 16}, {16, 16}, {0, 32}, {32, 32}}},
        {32, 32, {4, 8, 24, 16}, {{-12, 12}, {20, 12}, {4, 28}, {36, 28}}},
        {33, 31, {0, 0, 10, 31}, {{-16, 15}, {17, 15}, {0, 31}, {33, 31}}},
    };
    for (const Case& c : cases) {
        XPoint corners[4];
        ASSERT_TRUE(GameObject::ShadowQuad(c.w, c.h, c.box, {0, 0}, corners));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(corners[i], c.expected[i]) << c.w << "x" << c.h << " corner " << i;
        }
    }
    XPoint corners[4];
    // A zero width or height gives no quad.
    EXPECT_FALSE(GameObject::ShadowQuad(0, 0, {0, 0, 32, 32}, {0, 0}, corners));
    EXPECT_FALSE(GameObject::ShadowQuad(32, 0, {0, 0, 32, 32}, {0, 0}, corners));
}

TEST_F(GameObjectTest, ShadowOnlyForShadowCastingKinds)
{
    // Whether a shadow was drawn shows in the source rectangle: its x2 stays 0 when nothing was
    // drawn.
    const auto shadowDrawn = [](GameObject& object) {
        object.SetPosition({300, 300});
        object.DrawShadow({0, 0});
        return object.GetSprite()->GetLastSourceRect().x2 != 0;
    };
    StandIn powerUp(ObjectType::kPowerUp, 32, 32);
    powerUp.Init({0, 0}, new XSprite("resources\\wall.tga", {32, 32}, 1, 1));
    EXPECT_TRUE(shadowDrawn(powerUp));
    StandIn hidden(ObjectType::kPowerUp, 32, 32);
    hidden.Init({0, 0}, new XSprite("resources\\wall.tga", {32, 32}, 1, 1));
    hidden.SetEffectState(kEffectHidden);
    EXPECT_FALSE(shadowDrawn(hidden));
    auto wall = LoadWall("");
    EXPECT_FALSE(shadowDrawn(*wall));
    // A picture that never loaded leaves a frame height of 0, so no shadow is drawn.
    StandIn sizeless(ObjectType::kPowerUp, 32, 32); // a sheet whose picture never loaded
    sizeless.Init({0, 0}, new XSprite("resources\\missing.tga", {0, 0}, 1, 1));
    ASSERT_EQ(sizeless.GetSprite()->GetFrameHeight(), 0);
    sizeless.DrawShadow({0, 0});
    EXPECT_EQ(sizeless.GetSprite()->GetLastSourceRect().x2, 0);
}

class DropTest : public GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        // Each drop test gets a fresh game and level with 18 x 14 grids.
        game_.SetLevel(std::make_unique<Level>(&game_));
        game_.GetLevel()->CreateGrids(18, 14);
    }
    Level& TheLevel() { return *game_.GetLevel(); }

    Game game_{nullptr};
};

TEST_F(DropTest, DropAtCentreCentresAndHandsOver)
{
    struct Case {
        int w, h;
        XPoint point, expected;
    };
    // The drop is centred by halving with integer division: 100 - 20 / 2 = 90 and 100 - 10 / 2 =
    // 95; odd sizes 21 and 11 halve to 10 and 5, giving the same point.
    const Case cases[] = {{20, 10, {100, 100}, {90, 95}}, {21, 11, {100, 100}, {90, 95}}};
    for (const Case& c : cases) {
        StandIn owner(ObjectType::kContainer, 32, 32);
        owner.SetLevel(&TheLevel());
        auto* drop = new StandIn(ObjectType::kPowerUp, c.w, c.h);
        owner.GiveDrop(drop);
        ASSERT_TRUE(owner.DropAtCentre(c.point));
        EXPECT_EQ(drop->GetPosition(), c.expected);
        EXPECT_EQ(owner.GetDrop(), nullptr);
        // After a successful drop the owner no longer holds it and the drop is on the level's
        // list.
        EXPECT_TRUE(drop->IsListed());
    }
    StandIn outside(ObjectType::kContainer, 32, 32);
    outside.SetLevel(&TheLevel());
    outside.GiveDrop(new StandIn(ObjectType::kPowerUp, 8, 8));
    // A point outside the level is refused.
    EXPECT_FALSE(outside.DropAtCentre({-50, 10}));
    EXPECT_NE(outside.GetDrop(), nullptr) << "a refused drop stays with its owner";
}

TEST_F(DropTest, DropAtSendsCreaturesToTheListAndOthersToTheGrid)
{
    StandIn owner(ObjectType::kBullet, 4, 4);
    owner.SetLevel(&TheLevel());
    auto* creature = new StandIn(ObjectType::kCreature, 16, 16, CreatureKind::kEnemy);
    // Creatures go to the level's object list.
    ASSERT_TRUE(owner.DropAt({64, 64}, creature, false));
    EXPECT_TRUE(creature->IsListed());
    auto* key = new StandIn(ObjectType::kKey, 8, 8);
    ASSERT_TRUE(owner.DropAt({100, 100}, key, false));
    // Other kinds go into the grid cell under the point: 100 / 32 = 3 on each axis.
    EXPECT_EQ(TheLevel().GridObjectAt({3, 3}), key);
    StandIn second(ObjectType::kKey, 8, 8);
    // (101, 101) falls in the same cell (3, 3), which the key already holds, so the drop is
    // refused.
    EXPECT_FALSE(owner.DropAt({101, 101}, &second, false)) << "the cell is taken";
    // A null object is refused.
    EXPECT_FALSE(owner.DropAt({1, 1}, nullptr, false));
}

TEST_F(DropTest, SetDropByName)
{
    root_.WriteResource("w.xml", objtest::WallXml());
    StandIn object(ObjectType::kContainer, 8, 8);
    EXPECT_FALSE(object.SetDropByName(""));
    EXPECT_EQ(object.GetDrop(), nullptr);
    ASSERT_TRUE(object.SetDropByName("w.xml"));
    GameObject* drop = object.GetDrop();
    ASSERT_NE(drop, nullptr);
    EXPECT_FALSE(object.SetDropByName(""));
    EXPECT_EQ(object.GetDrop(), drop) << "an empty name keeps the drop";
    // An unknown file name clears the drop it held, whereas the empty name above kept it.
    EXPECT_FALSE(object.SetDropByName("missing.xml"));
    EXPECT_EQ(object.GetDrop(), nullptr);
    // A drops element with no file name fails to load.
    EXPECT_FALSE(object.LoadDrops(XXMLNode("<c><drops></drops></c>")));
    EXPECT_TRUE(object.LoadDrops(XXMLNode("<c><drops>w.xml</drops></c>")));
    ASSERT_NE(object.GetDrop(), nullptr);
    // CloneDrop gives a new object of the drop's type, not the held drop itself.
    std::unique_ptr<GameObject> copy(object.CloneDrop());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), object.GetDrop());
    EXPECT_EQ(copy->GetTypeId(), ObjectType::kWall);
}

TEST_F(DropTest, MoveUntilTouching)
{
    auto* target = new StandIn(ObjectType::kCreature, 20, 20, CreatureKind::kEnemy);
    ASSERT_TRUE(TheLevel().PlaceAt({200, 100}, target, false));
    struct Case {
        XPoint start;
        int direction, maxSteps;
        XPoint expected; // {-1, -1}: does not move
    };
    // The mover is 10 wide and the target 20. From x 150, 41 steps east reach 191 and touch, while
    // 40 are too few and the mover stays where it was. Zero steps only work when the start already
    // touches. North from y 200, 81 steps reach 119, the first y at which the mover touches the
    // target.
    const Case cases[] = {
        {{150, 100}, Direction::kEast, 100, {191, 100}}, // 10 wide: touches at x + 10 > 200
        {{150, 100}, Direction::kEast, 41, {191, 100}},
        {{150, 100}, Direction::kEast, 40, {-1, -1}},
        {{195, 100}, Direction::kEast, 0, {195, 100}},
        {{150, 100}, Direction::kEast, 0, {-1, -1}},
        {{150, 100}, Direction::kEast, -1, {-1, -1}},
        {{205, 200}, Direction::kNorth, 200, {205, 119}},
    };
    for (const Case& c : cases) {
        auto* mover = new StandIn(ObjectType::kBullet, 10, 10);
        ASSERT_TRUE(TheLevel().PlaceAt({10, 10}, mover, true));
        mover->MoveUntilTouching(*target, c.direction, c.start, c.maxSteps);
        // A move that fails leaves the mover where PlaceAt put it, at (10, 10).
        const XPoint expected = c.expected.x < 0 ? XPoint{10, 10} : c.expected;
        EXPECT_EQ(mover->GetPosition(), expected) << c.start.x << "," << c.start.y;
        // The mover must be in the region bucket of its final position, so a move also updates the
        // grid.
        const auto slots = TheLevel().GetBucket(TheLevel().BucketOf(expected)).Objects();
        EXPECT_NE(std::find(slots.begin(), slots.end(), mover), slots.end());
    }
}

TEST_F(GameObjectTest, CopyOutlivesItsPrototype)
{
    root_.WriteResource("w.xml", objtest::WallXml("<drawlast/>"));
    root_.WriteResource("c.xml", "<container/>");
    Game game(nullptr);
    // A type id of no real class, so that the library copies it as a stand-in.
    constexpr int kStandInType = 99;
    // CopyObjectAs<StandIn> is what makes the library copy objects of this type as StandIn.
    ObjectLibrary::RegisterKind({"standin", kStandInType, nullptr, CopyObjectAs<StandIn>});
    auto* prototype = new StandIn(kStandInType, 12, 14);
    prototype->Init({5, 6}, new XSprite("resources\\wall.tga", {32, 32}, 1, 1));
    prototype->SetDropByName("w.xml");
    prototype->LoadSounds(XXMLNode("<c><sounds><sound name=\"s\">s.ogg</sound></sounds></c>"));
    prototype->SetCollisionMask(0x48);
    prototype->SetFriendsMask(0x20);
    prototype->SetElevation(7);
    prototype->SetObjectName("crate");
    std::unique_ptr<GameObject> copy(ObjectLibrary::Clone(prototype));
    // The library is cleared and the prototype deleted before any check, so every value below must
    // live in the copy itself.
    game.GetLibrary().Clear();
    delete prototype;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRect().w, 12);
    EXPECT_EQ(copy->GetPosition(), (XPoint{5, 6}));
    EXPECT_EQ(copy->GetCollisionMask(), 0x48);
    EXPECT_EQ(copy->GetFriendsMask(), 0x20);
    EXPECT_EQ(copy->GetElevation(), 7);
    EXPECT_EQ(copy->GetName(), "crate");
    EXPECT_EQ(copy->GetSound("s")->file, "resources\\s.ogg");
    ASSERT_NE(copy->GetDrop(), nullptr);
    // The drop was read from a wall file with drawlast, which puts it on draw layer 2.
    EXPECT_EQ(copy->GetDrop()->GetDrawLayer(), 2);
    ASSERT_NE(copy->GetSprite(), nullptr);
    EXPECT_EQ(copy->GetSprite()->GetFrameWidth(), 32);
    // Drawing the copy after its prototype is gone uses only the copy's own sprite.
    copy->Draw({0, 0}, {0, 0});
}

} // namespace
