// Power-ups: what each name and operation does and how a timed one is undone, the merging of
// "invincible", the per-name limit, points paid once, and the files refused at load.
#include "level/Level.h"
#include "level/LevelKinds.h"
#include "objects/Animation.h"
#include "objects/PowerUp.h"
#include "objects/kinds_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace objtest {
namespace {

// Builds one modifier element from a name, an operation and a number; Value("movespeed", "add", 3)
// gives <value name="movespeed" op="add">3</value>, which the tests wrap in PowerUpXml as the
// modifies part.
std::string Value(const std::string& name, const std::string& op, int value)
{
    return "<value name=\"" + name + "\" op=\"" + op + "\">" + std::to_string(value) + "</value>";
}

// Adds to the player fixture a way to load a power-up from freshly written XML, a way to hand it
// to the first player's hero by contact, and a shortcut to that player.
class PowerUpTest : public PlayerKindsTest {
protected:
    void SetUp() override
    {
        PlayerKindsTest::SetUp();
        // Later numbers rest on this: 25 points pay 100, and a time to run of 1000 stays 1000.
        game_->SetDifficulty(4); // times unscaled, multiplier 4
        AddPlayer(0, {100, 100});
    }
    // Every call rewrites pu.xml, so each case in a loop gets its own definition.
    PowerUp* New(const std::string& xml)
    {
        root_->WriteResource("pu.xml", xml);
        // Without clearing the library, Make could hand back the definition read by an earlier
        // case instead of the one just written.
        game_->GetLibrary().Clear();
        return Make<PowerUp>("pu.xml");
    }
    // Lays the power-up on the hero and lets the hero bump into it; true when it left the level.
    bool Take(PowerUp* powerUp)
    {
        // A move by {0, 0} makes the hero bump into what shares its spot without going anywhere,
        // so the pick-up runs through the ordinary collision path.
        EXPECT_TRUE(L().PlaceAt(Hero(0).GetPosition(), powerUp, true));
        Hero(0).TryMoveBy(Direction::kEast, {0, 0});
        // Read before the update below, because a spent power-up is deleted there and must not be
        // touched afterwards.
        const bool taken = !powerUp->IsListed();
        L().Update(); // carries out the deletion of a spent one
        return taken;
    }
    Player& P() { return *players_[0]; }
};

// Each case takes a timed power-up of 1000 ms and reads one value three times: while it runs, at
// exactly 1000 ms, and 1 ms after.
TEST_F(PowerUpTest, TimedChangesAreUndoneWhenTheyRunOut)
{
    // read fetches the changed value from the hero or its player; during and after are what it
    // must show while the power-up runs and once it has been undone.
    struct Case {
        std::string name, op;
        int value;
        std::function<int(Creature&, Player&)> read;
        int during, after;
    };
    // The hero's move speed is 4 to begin with, as each after value of 4 shows.
    const auto speed = [](Creature& c, Player&) { return c.GetMoveSpeed(); };
    // Worked numbers from a move speed of 4: mul 2 gives 8, add 3 gives 7, sub 1 gives 3, div 2
    // gives 2. Max health goes from 100 to 150 and multishot from 1 to 3. Armour and invincibility
    // start at 0. "movement" eq 0 stops the hero acting. The player's points multiplier reads 12
    // while it runs and returns to 4.
    const Case cases[] = {
        {"movespeed", "mul", 2, speed, 8, 4},
        {"movespeed", "add", 3, speed, 7, 4},
        {"movespeed", "sub", 1, speed, 3, 4},
        {"movespeed", "div", 2, speed, 2, 4},
        {"maxhealth", "add", 50, [](Creature& c, Player&) { return c.GetMaxHealth(); }, 150, 100},
        {"multishot", "add", 2, [](Creature& c, Player&) { return c.GetMultishot(); }, 3, 1},
        {"meleearmorst", "add", 10, [](Creature& c, Player&) { return c.GetMeleeArmour(); }, 10, 0},
        {"rangedarmorst", "add", 5, [](Creature& c, Player&) { return c.GetRangedArmour(); }, 5, 0},
        {"invincible", "add", 1, [](Creature& c, Player&) { return int(c.IsInvincible()); }, 1, 0},
        {"movement", "eq", 0, [](Creature& c, Player&) { return int(c.CanAct()); }, 0, 1},
        {"pointsmult", "add", 3, [](Creature&, Player& p) { return p.GetPointsMultiplier(); }, 12,
         4},
    };
    for (const Case& c : cases) {
        // true makes it timed, and 1000 is its time to run in ms.
        PowerUp* powerUp = New(PowerUpXml("pu.xml", Value(c.name, c.op, c.value), true, 1000));
        ASSERT_NE(powerUp, nullptr) << c.name;
        ASSERT_TRUE(Take(powerUp)) << c.name;
        EXPECT_EQ(c.read(Hero(0), P()), c.during) << c.name << " " << c.op;
        // At exactly the time to run the power-up is still worn, so it only runs out once the time
        // has been exceeded.
        Later(1000);
        L().Update();
        EXPECT_EQ(Hero(0).CountActivePowerUps("pu.xml"), 1) << "1000 ms are not over";
        // One more millisecond pushes it past 1000 ms, and this update undoes the change and drops
        // it.
        Later(1);
        L().Update();
        EXPECT_EQ(c.read(Hero(0), P()), c.after) << c.name << " " << c.op << " undone";
        EXPECT_EQ(Hero(0).CountActivePowerUps("pu.xml"), 0);
    }
}

TEST_F(PowerUpTest, InstantChangesAndPoints)
{
    // modifies is the element put inside the power-up, points is what it pays on pick-up, and
    // health, score and crystals are the totals expected afterwards.
    struct Case {
        std::string modifies;
        int points;
        int health;
        int score;
        int crystals;
    };
    // Health starts at 50, and each case builds on the totals the previous one left.
    Hero(0).SetHealth(50);
    // Traced: 50 + 20 = 70, then 70 − 30 = 40 with 5 points × 4 = 20 score. Points add 1000 takes
    // the score to 1020, but 1001 only adds 1000 more (2020), and points sub changes nothing.
    // treasure1 add counts one crystal, treasure1 sub leaves it at 1, and treasure2 add brings it
    // to 2.
    const Case cases[] = {
        {Value("health", "add", 20), 0, 70, 0, 0},
        {Value("health", "sub", 30), 5, 40, 20, 0},
        {Value("points", "add", 1000), 0, 40, 1020, 0},
        {Value("points", "add", 1001), 0, 40, 2020, 0},
        {Value("points", "sub", 1000), 0, 40, 2020, 0},
        {Value("treasure1", "add", 1), 0, 40, 2020, 1},
        {Value("treasure1", "sub", 1), 0, 40, 2020, 1},
        {Value("treasure2", "add", 1), 0, 40, 2020, 2},
    };
    for (const Case& c : cases) {
        // false makes it instant with no time to run, and the last argument puts extra XML into
        // the file.
        PowerUp* powerUp = New(PowerUpXml("pu.xml", c.modifies, false, 0,
                                          "<points>" + std::to_string(c.points) + "</points>"));
        ASSERT_NE(powerUp, nullptr) << c.modifies;
        EXPECT_TRUE(Take(powerUp)) << c.modifies;
        EXPECT_EQ(Hero(0).GetHealth(), c.health) << c.modifies;
        EXPECT_EQ(P().GetScore(), c.score) << c.modifies;
        EXPECT_EQ(L().GetPlayerStats(&P())->crystalsCollected, c.crystals) << c.modifies;
    }
}

TEST_F(PowerUpTest, RefusedAtTheLimitPaysItsPointsOnce)
{
    // One case at the health limit and one at the special-charges limit.
    for (const std::string& modifies :
         {Value("health", "add", 40), Value("specialcharges", "add", 2)}) {
        // Both are filled first, so neither modifier has room to apply.
        Hero(0).SetHealth(Hero(0).GetMaxHealth());
        Hero(0).SetSpecialCharges(Hero(0).GetMaxSpecialCharges());
        const int before = P().GetScore();
        PowerUp* powerUp = New(PowerUpXml("pu.xml", modifies, false, 0, "<points>25</points>"));
        ASSERT_NE(powerUp, nullptr);
        ASSERT_TRUE(L().PlaceAt(Hero(0).GetPosition(), powerUp, true));
        // Five bumps, so that a payment on every contact would be seen.
        for (int i = 0; i < 5; ++i) {
            Hero(0).TryMoveBy(Direction::kEast, {0, 0});
        }
        EXPECT_TRUE(powerUp->IsListed()) << modifies << ": not taken at the limit";
        // 25 points at a multiplier of 4 is 100, paid on the first contact only.
        EXPECT_EQ(P().GetScore(), before + 25 * 4) << modifies << ": points once";
        // It was never taken, so the test removes and frees it itself.
        L().RemoveObject(powerUp);
        delete powerUp;
    }
}

// Two identical invincibility power-ups become one worn power-up, and the time left by the first
// is added to the new one's full time.
TEST_F(PowerUpTest, InvincibleMergesAndExtends)
{
    PowerUp* first = New(PowerUpXml("pu.xml", Value("invincible", "add", 1), true, 1000));
    ASSERT_TRUE(Take(first));
    Later(400);
    PowerUp* second = New(PowerUpXml("pu.xml", Value("invincible", "add", 1), true, 1000));
    EXPECT_TRUE(Take(second)) << "merged: it leaves the level and is deleted";
    ASSERT_EQ(Hero(0).CountActivePowerUps("pu.xml"), 1);
    // Worked: 1000 − 400 = 600 left, plus the second's 1000, gives 1600.
    EXPECT_EQ(first->TimeLeft(), 1600u);
    EXPECT_TRUE(Hero(0).IsInvincible()) << "not toggled back by the second";
    // Exactly 1600 ms later it is still on; one more millisecond ends it.
    Later(1600);
    L().Update();
    EXPECT_TRUE(Hero(0).IsInvincible());
    Later(1);
    L().Update();
    EXPECT_FALSE(Hero(0).IsInvincible());
}

// A timed power-up with appear and disappear animations: its change is undone only after disappear
// has finished, and a hero entering a level loses what it wears.
TEST_F(PowerUpTest, DisappearPlaysBeforeTheUndoAndLeavingALevelUndoes)
{
    // appear runs frames 1..2 and disappear frames 3..4.
    const std::string anims = AnimXml("appear", 1, 2, -1, true, "0,0,20,20") +
                              AnimXml("disappear", 3, 4, -1, true, "0,0,20,20");
    PowerUp* powerUp = New(PowerUpXml("pu.xml", Value("movespeed", "add", 2), true, 100, anims));
    ASSERT_NE(powerUp, nullptr);
    EXPECT_TRUE(powerUp->HasAppear() && powerUp->HasDisappear());
    ASSERT_TRUE(Take(powerUp));
    EXPECT_EQ(powerUp->GetCurrentAnimationIndex(), PowerUp::kAppear);
    // 101 ms is past the 100 ms time to run, so disappear begins instead of the undo.
    Later(101);
    L().Update();
    EXPECT_EQ(powerUp->GetCurrentAnimationIndex(), PowerUp::kDisappear);
    L().Update();
    EXPECT_EQ(Hero(0).GetMoveSpeed(), 6) << "not before the animation has finished";
    // Three steps carry disappear through frames 3 and 4 to its end, and the next update finally
    // undoes the +2.
    for (int i = 0; i < 3; ++i) {
        powerUp->GetCurrentAnimation()->Frame(true); // the side bar steps carried ones
    }
    L().Update();
    EXPECT_EQ(Hero(0).GetMoveSpeed(), 4);

    // A time of 100000 ms rules out running out: only the change of level can bring the speed back
    // to 4.
    ASSERT_TRUE(Take(New(PowerUpXml("pu.xml", Value("movespeed", "add", 2), true, 100000))));
    EXPECT_EQ(Hero(0).GetMoveSpeed(), 6);
    Hero(0).SetLevel(&L()); // entering a level
    EXPECT_EQ(Hero(0).GetMoveSpeed(), 4);
}

// The load itself must reject a power-up that could not be undone or could not run; unknown
// modifier names still load.
TEST_F(PowerUpTest, LoadRefusesWhatCouldNotRunRight)
{
    struct Case {
        const char* name;
        std::string xml;
        bool loads;
    };
    const std::string disappearOnly = AnimXml("disappear", 3, 4, -1, true);
    // Timed gains to health or special charges are refused, while a timed health loss and an
    // instant gain load. A disappear animation with no appear is refused, as is a time to run of
    // 0.
    const Case cases[] = {
        {"timed health gain", PowerUpXml("p", Value("health", "add", 5), true), false},
        {"timed health product", PowerUpXml("p", Value("health", "mul", 2), true), false},
        {"timed charges gain", PowerUpXml("p", Value("specialcharges", "add", 1), true), false},
        {"timed health loss", PowerUpXml("p", Value("health", "sub", 5), true), true},
        {"instant health gain", PowerUpXml("p", Value("health", "add", 5), false), true},
        {"disappear without appear",
         PowerUpXml("p", Value("movespeed", "add", 1), true, 1000, disappearOnly), false},
        {"no time to run", PowerUpXml("p", Value("movespeed", "add", 1), true, 0), false},
        {"unknown name", PowerUpXml("p", Value("luck", "add", 1), false), true},
    };
    for (const Case& c : cases) {
        root_->WriteResource("p.xml", c.xml);
        game_->GetLibrary().Clear();
        // Taking ownership frees whatever loaded; a refused load gives null.
        std::unique_ptr<GameObject> object(game_->GetObject("p.xml"));
        EXPECT_EQ(object != nullptr, c.loads) << c.name;
    }
}

// The time to run is scaled by difficulty unless the level ignores that, and anything scaled down
// to 0 is refused.
TEST_F(PowerUpTest, TimeToRunScalesWithDifficulty)
{
    struct Case {
        int difficulty;
        bool ignore;
        int timeToRun;
        int expected;
    };
    // Factors from these cases: difficulty 1 doubles 10000 to 20000, 2 gives 15000, 4 leaves it, 6
    // gives 8000. Ignoring difficulty keeps 10000 at difficulty 1.
    for (const Case c :
         {Case{1, false, 10000, 20000}, Case{2, false, 10000, 15000}, Case{4, false, 10000, 10000},
          Case{6, false, 10000, 8000}, Case{1, true, 10000, 10000}, Case{6, false, 1, 0}}) {
        game_->SetDifficulty(c.difficulty);
        L().SetIgnorePowerUpDifficulty(c.ignore);
        std::unique_ptr<PowerUp> powerUp(
            New(PowerUpXml("pu.xml", Value("movespeed", "add", 1), true, c.timeToRun)));
        if (c.expected == 0) {
            EXPECT_EQ(powerUp, nullptr) << "1 x 0.8 leaves no time: refused";
            continue;
        }
        ASSERT_NE(powerUp, nullptr);
        EXPECT_EQ(powerUp->GetTimeToRun(), c.expected) << c.difficulty << " " << c.ignore;
        // Half-width cases aside, a power-up that nobody wears draws no bar at all.
        EXPECT_EQ(powerUp->TimeBarWidth(32), 0) << "not running: no bar";
    }
}

// Power-ups passed straight to the hero, as a bullet does: a second freeze is not added, a second
// shield lengthens the first, and an instant one with no room is refused.
TEST_F(PowerUpTest, HandedOverByABullet)
{
    const std::string freeze = PowerUpXml("pu.xml", Value("movement", "eq", 0), true, 1000);
    Hero(0).ReceivePowerUp(New(freeze));
    EXPECT_FALSE(Hero(0).CanAct());
    Hero(0).ReceivePowerUp(New(freeze));
    EXPECT_EQ(Hero(0).CountActivePowerUps("pu.xml"), 1) << "not frozen twice";

    const std::string shield = PowerUpXml("shield.xml", Value("invincible", "add", 1), true, 1000);
    root_->WriteResource("shield.xml", shield);
    Hero(0).ReceivePowerUp(Make<PowerUp>("shield.xml"));
    Later(300);
    // Worked: 1000 − 300 = 700 left, plus 1000, gives 1700.
    Hero(0).ReceivePowerUp(Make<PowerUp>("shield.xml"));
    ASSERT_EQ(Hero(0).CountActivePowerUps("shield.xml"), 1);
    EXPECT_TRUE(Hero(0).IsInvincible());
    for (GameObject* active : Hero(0).GetActivePowerUps()) {
        if (active->GetName() == "shield.xml") {
            EXPECT_EQ(static_cast<PowerUp*>(active)->TimeLeft(), 1700u);
        }
    }

    Hero(0).SetHealth(Hero(0).GetMaxHealth());
    // Health is already at its maximum, so the instant +5 has nothing to do and is dropped.
    Hero(0).ReceivePowerUp(New(PowerUpXml("pu.xml", Value("health", "add", 5), false)));
    EXPECT_EQ(Hero(0).GetHealth(), Hero(0).GetMaxHealth()) << "refused and deleted";
}

// An enemy deleted while wearing a power-up must not be reached again when that power-up's time
// runs out.
TEST_F(PowerUpTest, AWearerDeletedTakesItsPowerUpsAlong)
{
    Creature* enemy = PlaceEnemy({300, 300});
    ASSERT_NE(enemy, nullptr);
    // An enemy's base speed is 4 as well, so × 3 gives 12.
    enemy->ReceivePowerUp(New(PowerUpXml("pu.xml", Value("movespeed", "mul", 3), true, 5000)));
    ASSERT_EQ(enemy->CountActivePowerUps("pu.xml"), 1);
    EXPECT_EQ(enemy->GetMoveSpeed(), 12);
    L().QueueDelete(enemy);
    L().Update(); // the sanitiser build catches any later touch of the deleted wearer
    // 6000 ms goes past the 5000 ms time to run, so any expiry still tied to the deleted enemy
    // would run here.
    Later(6000);
    L().Update();
    // The hero's own speed is untouched by the enemy's power-up.
    EXPECT_EQ(Hero(0).GetMoveSpeed(), 4);
}

TEST_F(PowerUpTest, TimeBarShowsTheShareLeft)
{
    PowerUp* powerUp = New(PowerUpXml("pu.xml", Value("movespeed", "add", 1), true, 1000));
    ASSERT_TRUE(Take(powerUp));
    Later(500);
    // Half of 1000 ms is left, so half of 32 pixels, 16, is drawn.
    EXPECT_EQ(powerUp->TimeBarWidth(32), 16);
}

} // namespace
} // namespace objtest

namespace objtest {
namespace {

// The side bar asks the level's kind helpers which worn power-ups it pictures with a time bar;
// those drawn over their wearer ("viswhileactive") are left to the creature.
TEST_F(PowerUpTest, TheSideBarAsksEachPowerUpWhereItIsDrawn)
{
    // Neither one is ever placed or worn, so the test frees them directly.
    PowerUp* overWearer = New(PowerUpXml("pu.xml", Value("invincible", "add", 1), true, 1000,
                                         "<viswhileactive>1</viswhileactive>"));
    ASSERT_NE(overWearer, nullptr);
    EXPECT_TRUE(DrawsOnWearer(*overWearer));
    delete overWearer;
    PowerUp* inTheBar = New(PowerUpXml("pu.xml", Value("movespeed", "add", 1), true, 1000));
    ASSERT_NE(inTheBar, nullptr);
    EXPECT_FALSE(DrawsOnWearer(*inTheBar));
    delete inTheBar;
}

// A power-up that notes the points at which the side bar pictures it.
class NotedPowerUp : public PowerUp {
public:
    // Copies the loaded prototype and keeps only a reference to the caller's list, so the list
    // must stay alive for as long as it is drawn.
    NotedPowerUp(const PowerUp& prototype, std::vector<XPoint>& points)
        : PowerUp(prototype), points_(points)
    {
    }
    // Records the point and then draws normally, so the drawing itself is unchanged.
    void DrawAt(const XPoint& point) override
    {
        points_.push_back(point);
        PowerUp::DrawAt(point);
    }

private:
    std::vector<XPoint>& points_;
};

// Nine worn power-ups per player, one of them drawn over its wearer: the side bar pictures
// seven of the others, from (40, 40) rightwards for player 1 and from (600, 40) leftwards for
// player 2, skipping the one on the wearer without leaving a gap; every animation steps once.
TEST_F(PowerUpTest, TheSideBarPicturesSevenWornPowerUpsPerPlayerAndStepsThemAll)
{
    // A second player gives the side bar a second column, drawn from the right.
    AddPlayer(1, {300, 100});
    const std::string twoFrames = AnimXml("idle", 0, 1, -1, false, "0,0,20,20");
    // Each call writes a timed movespeed power-up of 9000 ms with a two-frame idle animation and
    // loads it fresh, with any extra XML added.
    const auto make = [&](const std::string& extra) {
        root_->WriteResource("pu.xml", "<powerup name=\"pu.xml\">" + SpriteXml("wall.tga") +
                                           "<poweruptype>timed</poweruptype><timetorun>9000" +
                                           "</timetorun><modifies>" + Value("movespeed", "add", 1) +
                                           "</modifies>" + extra + twoFrames + "</powerup>");
        game_->GetLibrary().Clear();
        return std::unique_ptr<PowerUp>(Make<PowerUp>("pu.xml"));
    };
    const auto inTheBar = make("");
    const auto overWearer = make("<viswhileactive>1</viswhileactive>");
    ASSERT_NE(inTheBar, nullptr);
    ASSERT_NE(overWearer, nullptr);
    std::vector<XPoint> points[2];
    std::vector<PowerUp*> worn[2];
    for (int slot = 0; slot < 2; ++slot) {
        for (int i = 0; i < 9; ++i) {
            // Index 2 is drawn over its wearer and so is left out of the bar; the other eight note
            // the points they are drawn at.
            PowerUp* powerUp =
                i == 2 ? new PowerUp(*overWearer) : new NotedPowerUp(*inTheBar, points[slot]);
            Hero(slot).AddActivePowerUp(powerUp); // the wearer owns it
            worn[slot].push_back(powerUp);
        }
    }
    L().Draw();
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        std::vector<XPoint> expected;
        // Worked: player 1 gets x = 40, 80, …, 280, and player 2 gets x = 600, 560, …, 360, all at
        // y = 40. Seven of the eight candidates are pictured.
        for (int i = 0; i < 7; ++i) {
            expected.push_back({slot == 0 ? 40 + 40 * i : 600 - 40 * i, 40});
        }
        EXPECT_EQ(points[slot], expected);
        // The eighth candidate, which is not pictured, must still have stepped once.
        for (PowerUp* powerUp : worn[slot]) {
            if (powerUp->IsVisibleWhileActive()) {
                continue; // the wearer's drawing may step it as well
            }
            ASSERT_NE(powerUp->GetCurrentAnimation(), nullptr);
            EXPECT_EQ(powerUp->GetCurrentAnimation()->GetPosition(), 1) << "stepped once";
        }
    }
}

} // namespace
} // namespace objtest
