// Generators: loading rules, the random spawn interval, the activation range measured from the
// top-left corner, spawning centred at the action frame, waiting while an enemy overlaps, and
// damage paying the point value once.
#include "XRandom.h"
#include "objects/Generator.h"
#include "objects/kinds_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace objtest {
namespace {

// Builds a generator file with the given delay and range, health 30, point value 100 and ranged
// armour 50. withGenerate and withDeath leave out those one-time animations (frames 0..3,
// generate's action frame 2) to test the load rules. generates names the file it spawns.
std::string GeneratorXml(int delay, int range, const std::string& generates = "enemy.xml",
                         bool withGenerate = true, bool withDeath = true)
{
    return "<generator name=\"gen.xml\">" + SpriteXml("wall.tga") +
           "<health>30</health><generatedelay>" + std::to_string(delay) +
           "</generatedelay><pointvalue>100</pointvalue>"
           "<rangedarmorstrength>50</rangedarmorstrength>"
           "<meleearmorstrength>0</meleearmorstrength>"
           "<specialarmorstrength>0</specialarmorstrength><activationrange>" +
           std::to_string(range) + "</activationrange>" + AnimXml("idle", 0, 0) +
           (withGenerate ? AnimXml("generate", 0, 3, 2, true) : "") +
           (withDeath ? AnimXml("death", 0, 3, -1, true) : "") + "<generates>" + generates +
           "</generates></generator>";
}

class GeneratorTest : public PlayerKindsTest {
protected:
    // Every test reuses the name gen.xml, so the library is cleared before each load to read the
    // text just written.
    Generator* New(const std::string& xml)
    {
        root_->WriteResource("gen.xml", xml);
        game_->GetLibrary().Clear();
        return Make<Generator>("gen.xml");
    }
    // Places the generator forced at point. A null generator fails the expectation and comes back
    // without being placed.
    Generator* Place(const std::string& xml, const XPoint& point)
    {
        Generator* generator = New(xml);
        EXPECT_NE(generator, nullptr);
        if (generator != nullptr) {
            EXPECT_TRUE(L().PlaceAt(point, generator, true));
        }
        return generator;
    }
    // Waits past any interval of a delay of 1000 and updates.
    void WaitAndUpdate()
    {
        Later(1500);
        L().Update();
    }
};

TEST_F(GeneratorTest, LoadRules)
{
    root_->WriteResource("w.xml", WallXml());
    struct Case {
        const char* name;
        std::string xml;
        bool loads;
    };
    // "generates a wall" names w.xml, written just above, so it is refused for its kind rather
    // than for a missing file. "generates nothing" names a file never written. Loaded copies are
    // never placed, so each is held here in a unique_ptr.
    const Case cases[] = {
        {"complete", GeneratorXml(1000, 300), true},
        {"no generate: idle's copy", GeneratorXml(1000, 300, "enemy.xml", false), true},
        {"no death", GeneratorXml(1000, 300, "enemy.xml", true, false), false},
        {"negative delay", GeneratorXml(-1, 300), false},
        {"generates a wall", GeneratorXml(1000, 300, "w.xml"), false},
        {"generates nothing", GeneratorXml(1000, 300, "missing.xml"), false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Generator> generator(New(c.xml));
        EXPECT_EQ(generator != nullptr, c.loads) << c.name;
        if (generator) {
            // Three animations even without a generate element, since that case loads with a copy
            // of idle.
            EXPECT_EQ(generator->GetAnimationCount(), 3) << c.name;
            EXPECT_EQ(generator->GetDepthOffset(), -32);
            EXPECT_EQ(generator->GetCollisionMask(), 0x2);
            EXPECT_EQ(generator->GetHealth(), 30);
        }
    }
}

TEST_F(GeneratorTest, DifficultyAndModeScaling)
{
    game_->SetDifficulty(6);
    game_->SetMode(1);
    std::unique_ptr<Generator> generator(New(GeneratorXml(1000, 300)));
    ASSERT_NE(generator, nullptr);
    // With difficulty 6 and mode 1, the delay of 1000 becomes 700 and health 30 doubles to 60.
    EXPECT_EQ(generator->GetGenerateDelay(), 700u);
    EXPECT_EQ(generator->GetHealth(), 60);
}

TEST_F(GeneratorTest, SpawnIntervalsLieAroundTheDelay)
{
    root_->WriteResource("gen.xml", GeneratorXml(1000, 300));
    // A fixed seed keeps the hundred intervals repeatable. Each must lie in [500, 1500) around the
    // delay of 1000.
    ProgramRandom().Seed(7);
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 100; ++i) {
        std::unique_ptr<Generator> generator(Make<Generator>("gen.xml"));
        ASSERT_NE(generator, nullptr);
        const std::uint32_t interval = generator->GetSpawnInterval();
        EXPECT_GE(interval, 500u);
        EXPECT_LT(interval, 1500u);
        seen.insert(interval);
    }
    EXPECT_GT(seen.size(), 50u) << "random, not one fixed value";
}

TEST_F(GeneratorTest, ActivationRangeFromTheTopLeftCornerToThePlayersCentre)
{
    struct Case {
        int range;
        bool starts;
    };
    // Generator at (200, 200); the hero's centre at (200, 300): 100 from the corner, while
    // the generator's centre (216, 216) is farther.
    for (const Case c : {Case{100, true}, Case{99, false}}) {
        // The hero's 16 x 16 box placed at (192, 292) has its centre at (200, 300), exactly 100
        // below the generator's corner. From the generator's centre it would be about 85.5, inside
        // 99, so only the corner measure keeps the 99 case idle.
        MakeLevel(18, 14);
        AddPlayer(0, {192, 292});
        Generator* generator = Place(GeneratorXml(1000, c.range), {200, 200});
        ASSERT_NE(generator, nullptr);
        // Five rounds of 1500 ms outlast any interval, which always lies under 1500.
        for (int i = 0; i < 5; ++i) {
            WaitAndUpdate();
        }
        EXPECT_EQ(generator->GetCurrentAnimationIndex() == Generator::kGenerate, c.starts)
            << c.range;
        // The slot is cleared before the Player is destroyed, the same order as TearDown, so each
        // case has one hero.
        L().SetPlayer(0, nullptr);
        players_[0].reset();
    }
}

TEST_F(GeneratorTest, WithoutPlayersItMeasuresToItsOwnCentre)
{
    // From (200, 200) to the centre (216, 216) is 22.6 pixels.
    for (const int range : {22, 23}) {
        // sqrt(16² + 16²) is about 22.63, so range 22 stays idle and 23 starts.
        MakeLevel(18, 14);
        Generator* generator = Place(GeneratorXml(1000, range), {200, 200});
        ASSERT_NE(generator, nullptr);
        WaitAndUpdate();
        EXPECT_EQ(generator->GetCurrentAnimationIndex() == Generator::kGenerate, range == 23);
    }
}

TEST_F(GeneratorTest, SpawnsCentredAtTheActionFrameAndWaitsForOverlaps)
{
    AddPlayer(0, {100, 400});
    Generator* generator = Place(GeneratorXml(1000, 1000), {200, 200});
    ASSERT_NE(generator, nullptr);
    // The 16 x 16 enemy at (210, 210) lies inside the generator's 32 x 32 box at (200, 200).
    Creature* blocker = PlaceEnemy({210, 210});
    ASSERT_NE(blocker, nullptr);
    // Two waits of 1500 ms pass the interval, yet the overlap keeps the generator idle while the
    // spawn stays ready.
    WaitAndUpdate();
    WaitAndUpdate();
    EXPECT_EQ(generator->GetCurrentAnimationIndex(), Generator::kIdle) << "an enemy overlaps";
    EXPECT_TRUE(generator->IsSpawnReady());
    L().RemoveObject(blocker);
    // Once removed from the level, the enemy is deleted here.
    delete blocker;
    L().Update();
    ASSERT_EQ(generator->GetCurrentAnimationIndex(), Generator::kGenerate) << "at once";

    const int before = L().GetActiveCount();
    // Two animation steps reach the generate animation's action frame 2, where exactly one enemy
    // is spawned.
    Advance(2);
    L().Update();
    ASSERT_EQ(L().GetActiveCount(), before + 1);
    const std::vector<GameObject*> objects = L().ActiveObjects();
    GameObject* spawned = objects.back();
    ASSERT_TRUE(spawned->IsCreatureOfKind(CreatureKind::kEnemy));
    // Each axis: 200 + 32 / 2 - 16 / 2 = 208.
    EXPECT_EQ(spawned->GetPosition(), (XPoint{208, 208})) << "16 x 16 centred on 32 x 32";
    EXPECT_EQ(spawned->GetSpawner(), generator);
    EXPECT_EQ(spawned->GetEffectState(), kEffectReRes);
    EXPECT_FALSE(generator->IsSpawnReady()) << "the next interval runs";
    // Two more steps finish the one-time frames 0..3 and return to idle.
    Advance(2);
    L().Update();
    EXPECT_EQ(generator->GetCurrentAnimationIndex(), Generator::kIdle);
}

TEST_F(GeneratorTest, ArmourAndThePointValuePaidOnce)
{
    // With range 0 and no player, it measures to its own centre, 22.6 away, so it never starts
    // generating during the damage checks.
    Generator* generator = Place(GeneratorXml(1000, 0), {200, 200});
    ASSERT_NE(generator, nullptr);
    // A ranged 10 halved by armour 50 is 5, taking health from 30 to 25. Melee armour 0 then takes
    // the full 10, down to 15.
    EXPECT_EQ(generator->TakeRangedDamage(10), 0);
    EXPECT_EQ(generator->GetHealth(), 25) << "armour 50 halves a ranged hit";
    EXPECT_EQ(generator->TakeMeleeDamage(10), 0);
    EXPECT_EQ(generator->GetHealth(), 15);
    // The 15 that empties health returns the point value of 100, starts death and makes the
    // generator pass-through. Any later hit returns 0.
    EXPECT_EQ(generator->TakeMeleeDamage(15), 100);
    EXPECT_EQ(generator->GetCurrentAnimationIndex(), Generator::kDeath);
    EXPECT_TRUE(generator->IsPassThrough());
    EXPECT_EQ(generator->TakeMeleeDamage(15), 0) << "paid once";
    const int before = L().GetActiveCount();
    // Four steps play death frames 0..3 to the end, after which the level holds one fewer active
    // object.
    Advance(4);
    L().Update();
    EXPECT_EQ(L().GetActiveCount(), before - 1) << "deleted after its death animation";
}

} // namespace
} // namespace objtest
