// Players: control priority from a scripted keyboard, the two-player leash, the inventory with
// its per-name limit and level keys, completed levels and the player block round trip.
#include "Game.h"
#include "GameClock.h"
#include "XInputAction.h"
#include "XInputBackend.h"
#include "XInputMgr.h"
#include "XMLError.h"
#include "XXMLNode.h"
#include "objects/Animation.h"
#include "objects/creature_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace objtest;

namespace {

// One keyboard whose keys the test presses.
class KeyBackend : public XInputBackend {
public:
    // Shared with every opened source, so a write here is what the next ReadKeyboard copies.
    std::shared_ptr<XKeyboardState> keys = std::make_shared<XKeyboardState>();

    // Only keyboards are offered, as a single instance with id 1. Every other type enumerates
    // nothing and Open returns null for it.
    std::vector<XInputInstance> Enumerate(int type) override
    {
        if (type == kInputTypeKeyboard) {
            return {{1, "Keyboard"}};
        }
        return {};
    }
    std::unique_ptr<XInputSource> Open(int type, const XInputInstance&) override
    {
        if (type != kInputTypeKeyboard) {
            return nullptr;
        }
        return std::make_unique<Source>(keys);
    }

private:
    class Source : public XInputSource {
    public:
        explicit Source(std::shared_ptr<XKeyboardState> keys) : keys_(std::move(keys)) {}
        std::string GetName() const override { return "Keyboard"; }
        XInputResult Acquire() override { return kInputOk; }
        void Unacquire() override {}
        XInputResult ReadKeyboard(XKeyboardState& state) override
        {
            // Copies the whole shared state on each read, so a poll sees exactly the last Press.
            state = *keys_;
            return kInputOk;
        }

    private:
        std::shared_ptr<XKeyboardState> keys_;
    };
};

// Key codes of the actions: one key per action slot.
constexpr int kKeyOf[10] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0, 0, 0, 0x19};

class PlayerTest : public CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        auto backend = std::make_unique<KeyBackend>();
        keys_ = backend->keys;
        input_ = std::make_unique<XInputMgr>(std::move(backend), 10);
        // Slots 6 to 8 have key code 0 in kKeyOf and stay unbound.
        for (const int slot : {0, 1, 2, 3, 4, 5, 9}) {
            input_->Bind(slot, kInputTypeKeyboard, 0, kKeyOf[slot], "a", false);
        }
    }
    void TearDown() override
    {
        // The base teardown runs before the input manager is released, so whatever it removes
        // still sees a live manager.
        CreatureTest::TearDown();
        input_.reset();
    }
    Player* AddKeyPlayer(const XPoint& point)
    {
        CreatureRecipe hero = HeroSpec();
        // Gives the character a special weapon with no reload delay and at most two bullets. This
        // lets the priority cases see a special fire when a charge exists.
        hero.special = "<specialweapon><type>onedirection</type><reloadspeed>0</reloadspeed>"
                       "<bullet>shot.xml</bullet><maxbullets>2</maxbullets></specialweapon>";
        Player* player = AddPlayer(0, hero, point, input_.get());
        player->SetInputDevice(input_->GetDevice(kInputTypeKeyboard, 0));
        return player;
    }
    void Press(const std::vector<int>& slots)
    {
        // Releases every key first, so each call replaces the held set rather than adding to it. A
        // single PollAll then makes the set visible to the device.
        keys_->fill(0);
        for (const int slot : slots) {
            (*keys_)[static_cast<std::size_t>(kKeyOf[slot])] = 0x80;
        }
        input_->PollAll();
    }

    std::shared_ptr<XKeyboardState> keys_;
    std::unique_ptr<XInputMgr> input_;
};

TEST_F(PlayerTest, ControlPriority)
{
    using namespace PlayerAction;
    struct Case {
        const char* what;
        std::vector<int> held;
        int charges;
        int actionKind; // of the animation selected
        int facing;
        bool rangedFired;
    };
    // Facing codes as the cases use them: 0 north, 2 west, 4 south, 6 east. Fire wins over special
    // even with charges, special without charges falls back to walking, and opposite keys resolve
    // to north and to west.
    const std::vector<Case> cases = {
        {"nothing: idle south", {}, 0, ActionKind::kIdle, 4, false},
        {"walk east", {kRight}, 0, ActionKind::kMove, 6, false},
        {"fire while walking", {kRight, kFire}, 0, ActionKind::kRangedMoving, 6, true},
        {"fire standing", {kFire}, 0, ActionKind::kRangedStanding, 4, true},
        {"fire beats special", {kFire, kSpecial}, 3, ActionKind::kRangedStanding, 4, true},
        {"special with a charge", {kSpecial}, 1, ActionKind::kSpecialWeapon, 4, false},
        {"special without charges", {kSpecial, kUp}, 0, ActionKind::kMove, 0, false},
        {"up and down: north", {kUp, kDown}, 0, ActionKind::kMove, 0, false},
        {"left and right: west", {kLeft, kRight}, 0, ActionKind::kMove, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLevel(18, 14);
        Player* player = AddKeyPlayer({200, 200});
        Creature* hero = player->GetCharacter();
        hero->SetSpecialCharges(c.charges);
        SetTime(GameClock::GameTime() + 1);
        Press(c.held);
        player->Control();
        EXPECT_EQ(hero->CurrentActionKind(), c.actionKind);
        EXPECT_EQ(hero->Facing(), c.facing);
        bool fired = false;
        // A shot counts as fired if any bullet in the ranged pool has left the idle state.
        for (Bullet* bullet : hero->GetRangedPool()) {
            fired = fired || !bullet->IsIdle();
        }
        EXPECT_EQ(fired, c.rangedFired);
        // Players are removed so the next case's fresh level starts without them.
        L().RemovePlayers();
    }
}

TEST_F(PlayerTest, StrafeHoldsTheFacingFromTheSecondUpdate)
{
    using namespace PlayerAction;
    Player* player = AddKeyPlayer({200, 200});
    Creature* hero = player->GetCharacter();
    Press({kStrafe, kRight});
    player->Control();
    EXPECT_EQ(hero->Facing(), Direction::kEast);
    EXPECT_TRUE(player->IsFacingHeld());
    // With strafe still held, the facing from the first update is kept. Down still moves the
    // character south by one move step.
    Press({kStrafe, kDown});
    player->Control();
    EXPECT_EQ(hero->Facing(), Direction::kEast) << "held while strafing";
    EXPECT_EQ(hero->GetPosition().y, 200 + hero->GetMoveSpeed()) << "but walking south";
    // Releasing strafe drops the hold, and the facing follows the walk direction again.
    Press({kDown});
    player->Control();
    EXPECT_FALSE(player->IsFacingHeld());
    EXPECT_EQ(hero->Facing(), Direction::kSouth);
}

TEST_F(PlayerTest, BumpIntoEnemyMeleesAtOnce)
{
    using namespace PlayerAction;
    Player* player = AddKeyPlayer({200, 200});
    CreatureRecipe enemy;
    enemy.name = "enemy.xml";
    // The enemy is 18 pixels east of the hero at x 200, close enough that one step east reaches
    // it.
    Creature* foe = PlaceCreature(enemy, {218, 200});
    ASSERT_NE(foe, nullptr);
    Press({kRight});
    player->Control();
    EXPECT_EQ(player->GetCharacter()->CurrentActionKind(), ActionKind::kMelee);
    // The hit lands on the same Control call as the bump: 100 - 40 = 60, since an untouched foe
    // keeps 100 in the unarmed case below. The target list is empty again afterwards.
    EXPECT_EQ(foe->GetHealth(), 60);
    EXPECT_TRUE(player->GetCharacter()->GetMeleeTargets().empty());
}

TEST_F(PlayerTest, LeashAgainstTheFarthestPlayer)
{
    using namespace PlayerAction;
    struct Case {
        const char* what;
        XPoint other; // the second player's offset
        std::vector<int> held;
        int direction;
    };
    // 8 is what ControlDirection reports for a refused move. The cases show a limit between 699
    // and 700 pixels: moving away from a partner 500 above is refused but moving toward it works,
    // and at 700 to the left only the vertical part of up-right survives.
    const std::vector<Case> cases = {
        {"alone-like: close", {0, 100}, {kDown}, 4},
        {"other 500 above: down refused", {0, -500}, {kDown}, 8},
        {"other 500 above: up works", {0, -500}, {kUp}, 0},
        {"other 700 left: right is only vertical", {-700, 0}, {kUp, kRight}, 0},
        {"other 699 left: right works", {-699, 0}, {kRight}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A 60 x 40 level keeps both players inside it for every offset, for example (800 - 700,
        // 600) = (100, 600).
        MakeLevel(60, 40);
        Player* player = AddKeyPlayer({800, 600});
        CreatureRecipe second = HeroSpec();
        second.name = "second.xml";
        AddPlayer(1, second, {800 + c.other.x, 600 + c.other.y});
        Press(c.held);
        EXPECT_EQ(player->ControlDirection(), c.direction);
        L().RemovePlayers();
    }
}

TEST_F(PlayerTest, InventoryLimitsAndLevelKeys)
{
    // A player with no game, so the inventory rules are exercised on their own.
    Player player(nullptr);
    StandIn prototype(ObjectType::kKey, 8, 8);
    const auto key = [&](const char* name) {
        auto* object = new StandIn(prototype);
        object->SetObjectName(name);
        return object;
    };
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(player.AddToInventory(key("redkey.xml")));
    }
    GameObject* sixth = key("redkey.xml");
    // The sixth of a name is refused, and a refused object stays with the caller, which deletes
    // it.
    EXPECT_FALSE(player.AddToInventory(sixth));
    delete sixth;
    EXPECT_TRUE(player.AddToInventory(key("bluekey.xml")));
    EXPECT_TRUE(player.AddToInventory(key("goldkey.xml")));
    EXPECT_EQ(player.CountItems("redkey.xml"), 5);
    // RemoveKey hands the key back to the caller to delete. A second removal of the only blue key
    // finds nothing.
    GameObject* taken = player.RemoveKey("bluekey.xml");
    ASSERT_NE(taken, nullptr);
    delete taken;
    EXPECT_EQ(player.RemoveKey("bluekey.xml"), nullptr);
    player.DiscardLevelKeys();
    // Only the gold key remains after DiscardLevelKeys; all five red keys are gone.
    ASSERT_EQ(player.GetInventory().size(), 1u);
    EXPECT_EQ(player.GetInventory()[0]->GetName(), "goldkey.xml");
    player.AddCompletedLevel("maps\\a.lvl");
    // Adding the same level twice records it once.
    player.AddCompletedLevel("maps\\a.lvl");
    EXPECT_EQ(player.GetCompletedLevels().size(), 1u);
}

TEST_F(PlayerTest, SaveAndLoadRoundTrip)
{
    Player* player = AddKeyPlayer({200, 200});
    Write("pet.xml", CreatureXml([] {
              CreatureRecipe pet;
              pet.name = "pet.xml";
              return pet;
          }()));
    player->AddToInventory(game_->GetObject("pet.xml"));
    player->AddCompletedLevel("maps\\z1_2.lvl");
    player->AddCompletedLevel("maps\\z1_3.lvl");
    player->SetHudLeft("hud_p1.xml");
    player->AddScore(120);
    player->GetCharacter()->SetHealth(61);
    player->GetCharacter()->SetSpecialCharges(3);
    XXMLNode block("player", "");
    ASSERT_TRUE(player->Save(block));
    // A name that makes no object is skipped when the block is read again.
    block.GetChild("inventory")->AddChild("object", "missing.xml");
    // Adding pet.xml under permakeys gives the reloaded player one permanent key.
    block.GetChild("permakeys")->AddChild("object", "pet.xml");

    Player loaded(nullptr);
    ASSERT_TRUE(loaded.Load(game_.get(), block));
    EXPECT_EQ(loaded.GetName(), "P");
    // AddScore applied the multiplier, so the stored score is 120 times the multiplier and
    // round-trips as such.
    EXPECT_EQ(loaded.GetScore(), 120 * player->GetPointsMultiplier());
    EXPECT_EQ(loaded.GetScoreRecord()->scoreId, player->GetScoreRecord()->scoreId);
    EXPECT_EQ(loaded.GetHudLeft(), "hud_p1.xml");
    EXPECT_EQ(loaded.GetCompletedLevels(), player->GetCompletedLevels());
    // missing.xml makes no object and is skipped, leaving only the pet.
    ASSERT_EQ(loaded.GetInventory().size(), 1u);
    EXPECT_EQ(loaded.GetInventory()[0]->GetName(), "pet.xml");
    EXPECT_EQ(loaded.GetPermanentKeys().size(), 1u);
    EXPECT_EQ(loaded.GetCharacter()->GetHealth(), 61);
    EXPECT_EQ(loaded.GetCharacter()->GetSpecialCharges(), 3);
    EXPECT_EQ(loaded.GetCharacter()->GetPlayer(), &loaded);
    EXPECT_EQ(loaded.GetCharacter()->GetKind(), CreatureKind::kPlayer);

    XXMLNode broken("player", "");
    ASSERT_TRUE(player->Save(broken));
    // Renaming the character's health element makes Load throw XMLError instead of returning
    // false.
    broken.GetChild("playerobject")->GetChild("health")->name = "healthy";
    Player refused(nullptr);
    EXPECT_THROW(refused.Load(game_.get(), broken), XMLError);
}

TEST_F(PlayerTest, EnteringLevelsGrantsChargesAndResetsTheMultiplier)
{
    game_->SetDifficulty(4);
    Player* player = AddKeyPlayer({200, 200});
    Creature* hero = player->GetCharacter();
    hero->SetSpecialCharges(4);
    player->SetPointsMultiplier(3);
    // The points multiplier is the set value times the difficulty: 3 * 4 = 12.
    EXPECT_EQ(player->GetPointsMultiplier(), 12);
    // The player leaves the level before entering it again.
    L().RemovePlayers();
    player->EnterLevel(&L());
    // Entering a level adds one special charge (4 to 5) and resets the multiplier to the
    // difficulty, 4.
    EXPECT_EQ(hero->GetSpecialCharges(), 5);
    EXPECT_EQ(player->GetPointsMultiplier(), 4);
    L().SetHub(true);
    player->EnterLevel(&L());
    EXPECT_EQ(hero->GetSpecialCharges(), 5) << "no charge in the hub";
}

TEST_F(PlayerTest, WithoutMeleeTheCharacterWalksIntoEnemies)
{
    using namespace PlayerAction;
    CreatureRecipe hero = HeroSpec();
    hero.melee.clear();
    hero.name = "unarmed.xml";
    Player* player = AddPlayer(0, hero, {200, 200}, input_.get());
    player->SetInputDevice(input_->GetDevice(kInputTypeKeyboard, 0));
    CreatureRecipe enemy;
    enemy.name = "enemy.xml";
    Creature* foe = PlaceCreature(enemy, {218, 200});
    ASSERT_NE(foe, nullptr);
    Press({kRight});
    player->Control();
    // With no melee the bump turns into a plain step of moveSpeed, and the foe keeps its full 100
    // health.
    EXPECT_EQ(player->GetCharacter()->GetPosition().x, 200 + hero.moveSpeed);
    EXPECT_EQ(player->GetCharacter()->CurrentActionKind(), ActionKind::kMove);
    EXPECT_EQ(foe->GetHealth(), 100);
}

} // namespace
