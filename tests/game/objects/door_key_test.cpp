// Doors (chains of connected doors, key counts, permanent keys, the forced opening at a
// time-out) and keys (type, thumbnail, copies).
#include "GameClock.h"
#include "XGraphics.h"
#include "objects/Door.h"
#include "objects/Key.h"
#include "objects/kinds_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace objtest {
namespace {

class DoorTest : public KindsTest {
protected:
    // A door from its own file placed in the grid at a map cell (tile units).
    Door* PlaceDoor(const std::string& file, const std::string& xml, const XPoint& cell)
    {
        root_->WriteResource(file, xml);
        game_->GetLibrary().Clear(); // copies take the level of their prototype
        Door* door = Make<Door>(file);
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void; on failure the helper still returns, possibly nullptr, so each caller asserts on
        // the result itself.
        EXPECT_NE(door, nullptr) << file;
        if (door != nullptr) {
            EXPECT_TRUE(L().PlaceAtTile(cell, door)) << file;
        }
        return door;
    }
};

TEST_F(DoorTest, LoadsItsFieldsAndRefusesAFileWithoutAnAnimation)
{
    // The door needs three keys named bluekey.xml and lists three connection words, of which only
    // n and se name one of the eight compass directions checked below.
    root_->WriteResource("d.xml", DoorXml("bluekey.xml", "<connection>n</connection>"
                                                         "<connection>se</connection>"
                                                         "<connection>up</connection>"
                                                         "<numkeys>3</numkeys>"
                                                         "<impassable>1</impassable>"));
    std::unique_ptr<Door> door(Make<Door>("d.xml"));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetKeyName(), "bluekey.xml");
    EXPECT_EQ(door->GetKeysNeeded(), 3);
    EXPECT_TRUE(door->IsImpassable());
    EXPECT_TRUE(door->IsClosed());
    // Directions 0 to 7 are all checked, so the word "up" must leave every one of them unset: only
    // north and south-east come out connected.
    for (int d = 0; d < 8; ++d) {
        EXPECT_EQ(door->IsConnected(d), d == Direction::kNorth || d == Direction::kSouthEast) << d;
    }

    std::string noOpening = DoorXml("k");
    // 14 is the length of name="opening"; renaming it to openin leaves the file without its
    // opening animation, and GetObject must then refuse the file.
    noOpening.replace(noOpening.find("name=\"opening\""), 14, "name=\"openin\"");
    root_->WriteResource("bad.xml", noOpening);
    EXPECT_EQ(game_->GetObject("bad.xml"), nullptr);
    // This file has a sprite and all four state animations but no openkey element.
    root_->WriteResource("nokey.xml",
                         "<door>" + SpriteXml("wall.tga") + FourStateAnims() + "</door>");
    EXPECT_EQ(game_->GetObject("nokey.xml"), nullptr) << "openkey is required";
}

TEST_F(DoorTest, ConnectedDoorsChain)
{
    // One neighbour door per case, placed east of a door connected eastwards, whose state and key
    // count after the unlock are checked.
    struct Case {
        const char* name;
        std::string neighbourXml;
        int neighbourPresetState; // -1: leave Closed
        int expectedState;
        int expectedCount;
    };
    // Same key: the neighbour counts one key and starts opening; other key: untouched; two needed:
    // one counted but still closed; already open: nothing counted and it stays open.
    const Case cases[] = {
        {"same key", DoorXml("blue"), -1, DoorState::kOpening, 1},
        {"other key", DoorXml("red"), -1, DoorState::kClosed, 0},
        {"needs two", DoorXml("blue", "<numkeys>2</numkeys>"), -1, DoorState::kClosed, 1},
        {"already open", DoorXml("blue"), DoorState::kOpen, DoorState::kOpen, 0},
    };
    for (const Case& c : cases) {
        // MakeLevel is called again for every case, so each case starts with a new 18 x 14 level
        // before its two doors are placed.
        MakeLevel(18, 14);
        // Only the first door has a connection (east, to cell 6,5); the second needs none for the
        // chain to reach it.
        Door* first = PlaceDoor("a.xml", DoorXml("blue", "<connection>e</connection>"), {5, 5});
        Door* second = PlaceDoor("b.xml", c.neighbourXml, {6, 5});
        game_->GetLibrary().Clear();
        ASSERT_TRUE(first && second);
        if (c.neighbourPresetState >= 0) {
            second->SetCurrentAnimationIndex(c.neighbourPresetState);
        }
        // The first door needs one key, so this one call both opens it and passes the key on to
        // its east neighbour.
        EXPECT_TRUE(first->Unlock("blue", true)) << c.name;
        EXPECT_EQ(first->GetCurrentAnimationIndex(), DoorState::kOpening) << c.name;
        EXPECT_EQ(second->GetCurrentAnimationIndex(), c.expectedState) << c.name;
        EXPECT_EQ(second->GetKeysCounted(), c.expectedCount) << c.name;
    }
}

// a, b and c stand in a row; b points both ways, a and c point back at b.
TEST_F(DoorTest, ChainsRunBothWaysAndStopAtOpenDoors)
{
    Door* a = PlaceDoor("a.xml", DoorXml("k", "<connection>e</connection>"), {5, 5});
    Door* b = PlaceDoor(
        "b.xml", DoorXml("k", "<connection>w</connection><connection>e</connection>"), {6, 5});
    Door* c = PlaceDoor("c.xml", DoorXml("k", "<connection>w</connection>"), {7, 5});
    ASSERT_TRUE(a && b && c);
    // Unlocking the middle door sends the key west to a and east to c; both then point back at b.
    EXPECT_TRUE(b->Unlock("k", false));
    EXPECT_EQ(a->GetCurrentAnimationIndex(), DoorState::kOpening);
    EXPECT_EQ(c->GetCurrentAnimationIndex(), DoorState::kOpening);
    // b stays at one counted key because by the time a and c pass their key back, b is already
    // opening rather than closed.
    EXPECT_EQ(b->GetKeysCounted(), 1) << "the chain does not come back to a door that opened";
}

TEST_F(DoorTest, ABlockAsLargeAsTheLoaderAllowsOpensWhole)
{
    // Every door of a 300 x 300 block is connected all round: one chain through 90,000 doors.
    constexpr int kSide = 300;
    MakeLevel(kSide, kSide);
    root_->WriteResource("all.xml", DoorXml("k", "<connection>n</connection>"
                                                 "<connection>nw</connection>"
                                                 "<connection>w</connection>"
                                                 "<connection>sw</connection>"
                                                 "<connection>s</connection>"
                                                 "<connection>se</connection>"
                                                 "<connection>e</connection>"
                                                 "<connection>ne</connection>"));
    game_->GetLibrary().Clear();
    std::vector<Door*> doors;
    for (int y = 1; y <= kSide; ++y) {
        for (int x = 1; x <= kSide; ++x) {
            Door* door = Make<Door>("all.xml");
            ASSERT_NE(door, nullptr);
            ASSERT_TRUE(L().PlaceAtTile({x, y}, door));
            doors.push_back(door);
        }
    }
    // Two passes over the same doors: ForceOpen(false) should leave every door in Opening,
    // OpenWithKey should leave every door Open.
    for (const bool atOnce : {false, true}) {
        // The first pass leaves every door Opening, so all are set back to Closed before each
        // pass.
        for (Door* door : doors) {
            door->SetCurrentAnimationIndex(DoorState::kClosed);
        }
        // The last door pushed, at tile (300, 300), is the start of the chain.
        Door* corner = doors[doors.size() - 1];
        EXPECT_TRUE(atOnce ? corner->OpenWithKey("k") : corner->ForceOpen(false));
        const int expected = atOnce ? DoorState::kOpen : DoorState::kOpening;
        const auto open = std::count_if(doors.begin(), doors.end(), [expected](const Door* door) {
            return door->GetCurrentAnimationIndex() == expected;
        });
        // Every one of the 90,000 doors must reach the expected state from that single call.
        EXPECT_EQ(open, kSide * kSide) << (atOnce ? "OpenWithKey" : "ForceOpen");
    }
}

TEST_F(DoorTest, ATwoKeyDoorBetweenTwoOpeningDoorsOpens)
{
    // a  B  c     a reaches c the long way round (s, e, e, n); a and c both face B, which
    // d->e->f     needs two keys: one from c, then one from a when a's turn comes back to it.
    Door* a = PlaceDoor(
        "a.xml", DoorXml("k", "<connection>e</connection><connection>s</connection>"), {4, 4});
    Door* b = PlaceDoor("b.xml", DoorXml("k", "<numkeys>2</numkeys>"), {5, 4});
    Door* c = PlaceDoor("c.xml", DoorXml("k", "<connection>w</connection>"), {6, 4});
    Door* d = PlaceDoor("d.xml", DoorXml("k", "<connection>e</connection>"), {4, 5});
    Door* e = PlaceDoor("e.xml", DoorXml("k", "<connection>e</connection>"), {5, 5});
    Door* f = PlaceDoor("f.xml", DoorXml("k", "<connection>n</connection>"), {6, 5});
    ASSERT_TRUE(a && b && c && d && e && f);
    EXPECT_TRUE(a->Unlock("k", false));
    for (const Door* door : {a, b, c, d, e, f}) {
        EXPECT_EQ(door->GetCurrentAnimationIndex(), DoorState::kOpening);
    }
    // Both keys B received came down the chain from the single unlock of a.
    EXPECT_EQ(b->GetKeysCounted(), 2);
}

TEST_F(DoorTest, KeyCountsAndWrongKeys)
{
    Door* door = PlaceDoor("d.xml", DoorXml("k", "<numkeys>2</numkeys>"), {4, 4});
    ASSERT_NE(door, nullptr);
    // "K" does not match "k", so nothing is counted.
    EXPECT_FALSE(door->Unlock("K", true)) << "names compare case included";
    EXPECT_EQ(door->GetKeysCounted(), 0);
    // The first matching key makes the count 1 of 2: Unlock returns false and the door stays
    // closed.
    EXPECT_FALSE(door->Unlock("k", true));
    EXPECT_TRUE(door->IsClosed());
    // The second key reaches the needed count of 2 and starts the opening animation.
    EXPECT_TRUE(door->Unlock("k", true));
    EXPECT_EQ(door->GetCurrentAnimationIndex(), DoorState::kOpening);
    // A third key on the opening door returns false and leaves the count at 2.
    EXPECT_FALSE(door->Unlock("k", true)) << "only a closed door counts keys";
    EXPECT_EQ(door->GetKeysCounted(), 2);
}

TEST_F(DoorTest, OpeningEndsOpenAndStaysOpen)
{
    Door* door = PlaceDoor("d.xml", DoorXml("k"), {4, 4});
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(door->Unlock("k", true));
    L().Update();
    // One update straight after the unlock does not yet finish the opening animation.
    EXPECT_EQ(door->GetCurrentAnimationIndex(), DoorState::kOpening);
    // After Advance(6) the next update has taken the door from Opening to Open.
    Advance(6);
    L().Update();
    EXPECT_TRUE(door->IsOpen());
    Advance(20);
    L().Update();
    EXPECT_TRUE(door->IsOpen()) << "a door never closes again";
}

TEST_F(DoorTest, PermanentKeysOpenAtOnceAndAddUp)
{
    Door* door = PlaceDoor(
        "d2.xml", DoorXml("gold", "<numkeys>3</numkeys><connection>s</connection>"), {4, 4});
    Door* below = PlaceDoor("d3.xml", DoorXml("gold", "<numkeys>3</numkeys>"), {4, 5});
    ASSERT_TRUE(door && below);
    // The door needs three gold keys: the first two calls only count and return false.
    EXPECT_FALSE(door->OpenWithKey("gold"));
    EXPECT_FALSE(door->OpenWithKey("gold"));
    EXPECT_TRUE(door->OpenWithKey("gold"));
    EXPECT_TRUE(door->IsOpen()) << "no opening animation";
    // The neighbour below counted just one key, not three, so of the three calls only the one that
    // opened the door passed a key down the s connection.
    EXPECT_TRUE(below->IsClosed()) << "the neighbour counted one key of its three";
    EXPECT_EQ(below->GetKeysCounted(), 1);
}

TEST_F(DoorTest, ForceOpenOpensWhateverTheCount)
{
    Door* door = PlaceDoor("d.xml", DoorXml("k", "<numkeys>5</numkeys>"), {4, 4});
    ASSERT_NE(door, nullptr);
    // The door needs five keys and has none, yet ForceOpen starts it opening.
    EXPECT_TRUE(door->ForceOpen(true));
    EXPECT_EQ(door->GetCurrentAnimationIndex(), DoorState::kOpening);
    EXPECT_FALSE(door->ForceOpen(true)) << "an opening door is left alone";
}

TEST_F(DoorTest, TimeOutOpensEveryDoorOnEasyDifficulties)
{
    struct Case {
        int difficulty;
        int expected;
    };
    // Difficulties 1 and 2 expect the time-out to start the door opening; difficulty 4 expects it
    // to stay closed.
    for (const Case c : {Case{1, DoorState::kOpening}, Case{2, DoorState::kOpening},
                         Case{4, DoorState::kClosed}}) {
        MakeLevel(18, 14);
        game_->SetDifficulty(c.difficulty);
        // The door needs two keys and is given none, so only the time-out can open it.
        Door* door = PlaceDoor("d.xml", DoorXml("k", "<numkeys>2</numkeys>"), {3, 3});
        ASSERT_NE(door, nullptr);
        L().SetLevelTimeLimit(1000);
        // The clock is set to 10000 before the limit of 1000 starts and to 11001 afterwards: 1001
        // has passed, one more than the limit, so the next update handles the time-out.
        GameClock::Reset(10000, 0, true);
        L().StartTimeLimit();
        GameClock::Reset(11001, 0, true);
        L().Update();
        ASSERT_TRUE(L().IsTimeoutHandled());
        EXPECT_EQ(door->GetCurrentAnimationIndex(), c.expected) << c.difficulty;
    }
}

// The door sits at cell (0, 0) with four outward connections.
TEST_F(DoorTest, ConnectionsPastTheGridEdgeFindNothing)
{
    // A door in the border ring connected outwards asks for cells outside the grid.
    Door* corner = PlaceDoor("d.xml",
                             DoorXml("k", "<connection>nw</connection><connection>n</connection>"
                                          "<connection>w</connection><connection>sw</connection>"),
                             {0, 0});
    ASSERT_NE(corner, nullptr);
    // Unlock must still succeed even though every one of those connections points at a cell
    // outside the grid.
    EXPECT_TRUE(corner->Unlock("k", false));
    EXPECT_EQ(L().GridObjectAt({-1, -1}), nullptr);
    // The grid's valid cells run from 0 to width minus 1 and height minus 1, so width and height
    // are already outside and must also give nullptr.
    EXPECT_EQ(L().GridObjectAt({L().GetWidth(), 0}), nullptr);
    EXPECT_EQ(L().GridObjectAt({0, L().GetHeight()}), nullptr);
}

TEST_F(DoorTest, KeysReadTheirTypeAndShareTheirThumbnail)
{
    root_->WritePicture("thumb.tga", 8, 8);
    struct Case {
        const char* type;
        int expected;
    };
    // Only the exact lower-case word "permanent" gives a permanent key; "Permanent", "regular" and
    // an empty type all give a regular one.
    for (const Case c : {Case{"permanent", KeyType::kPermanent}, Case{"regular", KeyType::kRegular},
                         Case{"Permanent", KeyType::kRegular}, Case{"", KeyType::kRegular}}) {
        root_->WriteResource("k.xml", KeyXml("k.xml", c.type));
        game_->GetLibrary().Clear();
        std::unique_ptr<Key> key(Make<Key>("k.xml"));
        ASSERT_NE(key, nullptr) << c.type;
        EXPECT_EQ(key->GetKeyType(), c.expected) << c.type;
        // The key's name is the name of the file it was made from.
        EXPECT_EQ(key->GetName(), "k.xml");
        // Without a keythumb element a key has no thumbnail.
        EXPECT_EQ(key->GetThumbnail(), nullptr);
    }
    std::string noType = KeyXml("n.xml", "x");
    // 9 and 10 are the lengths of the opening and closing keytype tags; renaming them to kind
    // leaves the file without a keytype.
    noType.replace(noType.find("<keytype>"), 9, "<kind>")
        .replace(noType.find("</keytype>"), 10, "</kind>");
    root_->WriteResource("n.xml", noType);
    EXPECT_EQ(game_->GetObject("n.xml"), nullptr) << "keytype is required";

    root_->WriteResource("t.xml", KeyXml("t.xml", "regular", "<keythumb>thumb.tga</keythumb>"));
    XTextureCache& cache = XGraphics::Instance()->GetTextureCache();
    {
        std::unique_ptr<Key> first(Make<Key>("t.xml"));
        std::unique_ptr<Key> second(Make<Key>("t.xml"));
        ASSERT_TRUE(first && second);
        ASSERT_NE(first->GetThumbnail(), nullptr);
        // Both keys made from the same file point at the same cached thumbnail texture.
        EXPECT_EQ(first->GetThumbnail(), second->GetThumbnail());
        // Clearing the library drops the prototype, but each key still holds the texture, so the
        // cache still finds it.
        game_->GetLibrary().Clear();
        EXPECT_NE(cache.Find("resources\\thumb.tga"), nullptr) << "the copies still hold it";
    }
    // Leaving the block destroys both keys; once the last one is gone the cache no longer finds
    // the texture.
    EXPECT_EQ(cache.Find("resources\\thumb.tga"), nullptr) << "the last key released it";
}

} // namespace
} // namespace objtest
