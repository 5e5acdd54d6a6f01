// The object library (one read per file, copies handed out, exact root tags, failures never
// cached, self-referring drops refused) and the wall and tile loaders.
#include "Game.h"
#include "XXMLNode.h"
#include "objects/Bullet.h"
#include "objects/ObjectLibrary.h"
#include "objects/TileObject.h"
#include "objects/Wall.h"
#include "objects/object_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Concatenates the fragments in order with no separator. The wall cases below use it to rebuild a
// wall file with exactly one required element left out.
std::string Join(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts) {
        text += part;
    }
    return text;
}

// A test kind that reads its drop from the file, as bullets do.
class Dropper : public objtest::StandIn {
public:
    // Any file whose root tag is bullet loads as this kind while the test runs. It has type id
    // kBullet and an 8 x 8 collision box.
    Dropper() : StandIn(ObjectType::kBullet, 8, 8) {}
    explicit Dropper(const Dropper& prototype) : StandIn(prototype) {}
    // Drops are read before the result is decided, so a file with a <fail> child still follows its
    // drop references and then reports failure. FailuresAreReadAgain relies on that child to make
    // one load fail on purpose.
    bool LoadFromNode(const XXMLNode& root) override
    {
        LoadDrops(root);
        return !root.HasChild("fail");
    }
};

class ObjectLibraryTest : public testing::Test {
protected:
    void SetUp() override
    {
        root_.WritePicture("wall.tga", 32, 32);
        // Puts the Dropper under the bullet tag for this test, as a factory and a copier keyed by
        // tag and type id. TearDown puts the real class back.
        ObjectLibrary::RegisterKind(
            {"bullet", ObjectType::kBullet, MakeObject<Dropper>, CopyObjectAs<Dropper>});
    }
    // The kind table outlives the test: the real bullet class comes back.
    void TearDown() override
    {
        ObjectLibrary::RegisterKind(
            {"bullet", ObjectType::kBullet, MakeObject<Bullet>, CopyObjectAs<Bullet>});
    }
    void Remove(const std::string& name)
    {
        // Deletes the file from the scratch resources folder. After that, a later Get can only
        // succeed from what the library already holds.
        std::filesystem::remove(root_.Folder() + "/resources/" + name);
    }

    objtest::DataRoot root_;
    // Declared after root_, so the game is built once the data root exists and is destroyed before
    // it.
    Game game_{nullptr};
    ObjectLibrary& Library() { return game_.GetLibrary(); }
};

TEST_F(ObjectLibraryTest, OneReadManyCopies)
{
    root_.WriteResource("w.xml", objtest::WallXml("<drawlast/>"));
    std::unique_ptr<GameObject> first(Library().Get("resources\\w.xml"));
    // The file is gone before the second request, so a non-null second copy proves it came from
    // the cached prototype.
    Remove("w.xml");
    std::unique_ptr<GameObject> second(Library().Get("resources\\w.xml"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr) << "the second request must not read the file";
    // Each Get hands out a fresh copy. The copies also must not share one sprite object.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(second->GetTypeId(), ObjectType::kWall);
    EXPECT_EQ(second->GetDrawLayer(), 2);
    EXPECT_NE(first->GetSprite(), second->GetSprite());

    Library().Clear();
    // Clear drops the cached prototype, and the file was removed, so the next request finds
    // nothing.
    EXPECT_EQ(Library().Get("resources\\w.xml"), nullptr) << "after Clear the file is read again";
    EXPECT_EQ(first->GetDrawLayer(), 2) << "copies outlive Clear";
}

TEST_F(ObjectLibraryTest, RootTagsSelectExactly)
{
    struct Case {
        std::string xml;
        int type; // 0 = null
    };
    // Root tags match case-sensitively: "wall" loads but "Wall" does not. Text that does not parse
    // yields null like any other refused file.
    const Case cases[] = {
        {objtest::WallXml(), ObjectType::kWall},
        {objtest::TileXml(1), ObjectType::kTileObject},
        {"<Wall/>", 0},
        {"<weapon/>", 0},
        {"<bullet/>", ObjectType::kBullet},
        {"not xml <", 0},
    };
    std::string name = "k0.xml";
    for (const Case& c : cases) {
        // Bumps the digit in place, so the cases use k1.xml through k6.xml. No case can hit an
        // earlier case's cache entry.
        ++name[1];
        root_.WriteResource(name, c.xml);
        std::unique_ptr<GameObject> object(Library().Get("resources\\" + name));
        EXPECT_EQ(object ? object->GetTypeId() : 0, c.type) << c.xml;
        // Only successful loads leave a cache entry; each failing file must leave none.
        EXPECT_EQ(Library().IsCached("resources\\" + name), c.type != 0) << c.xml;
    }
    EXPECT_EQ(Library().Get("resources\\none.xml"), nullptr);
}

TEST_F(ObjectLibraryTest, FailuresAreReadAgain)
{
    root_.WriteResource("f.xml", "<bullet name=\"b\"><fail/></bullet>");
    // The <fail> child makes this load fail. The same path is then rewritten and asked for again,
    // which only succeeds if the failure was not cached.
    EXPECT_EQ(Library().Get("resources\\f.xml"), nullptr);
    root_.WriteResource("f.xml", "<bullet name=\"b\"/>");
    std::unique_ptr<GameObject> object(Library().Get("resources\\f.xml"));
    EXPECT_NE(object, nullptr);

    root_.WriteResource("u.xml", "<bullet><fail/></bullet>"); // no name to quote
    // The failure path must neither throw nor crash when the root has no name attribute.
    EXPECT_NO_THROW(EXPECT_EQ(Library().Get("resources\\u.xml"), nullptr));
}

TEST_F(ObjectLibraryTest, SelfReferringDropsAreRefused)
{
    // Three shapes are set up: a file that drops itself, a two-file cycle a -> b -> a, and a plain
    // chain ok -> leaf that ends at a wall.
    root_.WriteResource("self.xml", "<bullet><drops>self.xml</drops></bullet>");
    root_.WriteResource("a.xml", "<bullet><drops>b.xml</drops></bullet>");
    root_.WriteResource("b.xml", "<bullet><drops>a.xml</drops></bullet>");
    root_.WriteResource("ok.xml", "<bullet><drops>leaf.xml</drops></bullet>");
    root_.WriteResource("leaf.xml", objtest::WallXml());

    std::unique_ptr<GameObject> self(game_.GetObject("self.xml"));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->GetDrop(), nullptr);
    std::unique_ptr<GameObject> a(game_.GetObject("a.xml"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->GetDrop(), nullptr);
    // a keeps b as its drop, but b's drop back to a is refused, so the chain is one link long.
    EXPECT_EQ(a->GetDrop()->GetDrop(), nullptr) << "the chain stops where it comes back";
    std::unique_ptr<GameObject> ok(game_.GetObject("ok.xml"));
    ASSERT_NE(ok->GetDrop(), nullptr);
    EXPECT_EQ(ok->GetDrop()->GetTypeId(), ObjectType::kWall);
}

TEST_F(ObjectLibraryTest, WallAndTileFiles)
{
    struct Case {
        std::string xml;
        bool loads;
        int drawLayer;
        bool visible, collides;
    };
    const std::string sprite = objtest::SpriteXml("wall.tga");
    const std::string idle = "<animation name=\"idle\"><startframe>0</startframe>"
                             "<endframe>0</endframe><onetimeplay>0</onetimeplay>"
                             "<framespersecond>0</framespersecond></animation>";
    // The first two cases load. Each of the other four leaves out one of the collision rect,
    // destructable, idle animation or sprite, and must fail; their remaining fields are never
    // checked.
    const Case cases[] = {
        {objtest::WallXml(), true, 1, true, true},
        {objtest::WallXml("<drawlast/><nocollide/><invisible/>"), true, 2, false, false},
        {Join({"<wall>", sprite, "<destructable>1</destructable><health>1</health>", idle,
               "</wall>"}),
         false, 1, true, true},
        {Join({"<wall>", sprite, "<collisionrect>0,0,1,1</collisionrect><health>1</health>", idle,
               "</wall>"}),
         false, 1, true, true},
        {Join({"<wall>", sprite,
               "<collisionrect>0,0,1,1</collisionrect><destructable>1</destructable>"
               "<health>1</health></wall>"}),
         false, 1, true, true},
        {Join({"<wall><collisionrect>0,0,1,1</collisionrect><destructable>1</destructable>"
               "<health>1</health>",
               idle, "</wall>"}),
         false, 1, true, true},
    };
    for (const Case& c : cases) {
        Wall wall;
        ASSERT_EQ(wall.LoadFromNode(XXMLNode(c.xml)), c.loads) << c.xml;
        if (c.loads) {
            // The default draw layer is 1 and <drawlast/> raises it to 2. <nocollide/> and
            // <invisible/> clear Collides and IsVisible.
            EXPECT_EQ(wall.GetDrawLayer(), c.drawLayer);
            EXPECT_EQ(wall.IsVisible(), c.visible);
            EXPECT_EQ(wall.Collides(), c.collides);
            // Whatever their flags, loaded walls absorb ranged and melee damage entirely and
            // report an empty collision mask.
            EXPECT_EQ(wall.TakeRangedDamage(50), 0);
            EXPECT_EQ(wall.TakeMeleeDamage(50), 0);
            EXPECT_EQ(wall.GetCollisionMask(), 0);
        }
    }
    TileObject walkable;
    ASSERT_TRUE(walkable.LoadFromNode(XXMLNode(objtest::TileXml(1))));
    EXPECT_TRUE(walkable.IsPassThrough());
    EXPECT_TRUE(walkable.IsDamaging());
    EXPECT_EQ(walkable.GetDamage(), 3);
    TileObject noWalkable;
    // This tile has sprite, destructable, health, damage and idle but no walkable element, and
    // must be refused.
    EXPECT_FALSE(noWalkable.LoadFromNode(XXMLNode(Join(
        {"<tile>", sprite, "<destructable>0</destructable><health>0</health><damage>0</damage>",
         idle, "</tile>"}))));

    root_.WriteResource("wf.xml", objtest::WallXml());
    Wall fromFile;
    // LoadFromFile takes the same resources-relative path as the library, and returns false for a
    // file that does not exist.
    EXPECT_TRUE(fromFile.LoadFromFile("resources\\wf.xml"));
    Wall missing;
    EXPECT_FALSE(missing.LoadFromFile("resources\\nothing.xml"));
}

} // namespace
