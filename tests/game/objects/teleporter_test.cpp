// Teleporters: a player's character sent to the nearest pad and received there, receive-only
// pads, a character stepping off in time, two players on one pad, and the files refused.
#include "objects/Teleporter.h"
#include "objects/kinds_fixture.h"

#include <gtest/gtest.h>

namespace objtest {
namespace {

// "active" runs frames 0..last once with the action frame 2 (hand-over at frame 10).
std::string TeleporterXml(bool receiveOnly, int last = 12)
{
    // Builds a pad that collides with players. A receive-only pad also gets an "off" animation and
    // an action frame of −1 in "active". last sets the final frame of "active".
    return "<teleporter name=\"t.xml\">" + SpriteXml("wall.tga") +
           "<collides><object>player</object></collides>" +
           (receiveOnly ? "<receiveonly/>" + AnimXml("off", 0, 0) : "") + AnimXml("idle", 0, 0) +
           AnimXml("active", 0, last, receiveOnly ? -1 : 2, true) + "</teleporter>";
}

// Sets up pads on cells and players on them, moves heroes between cells, and runs a pad until it
// is free again.
class TeleporterTest : public PlayerKindsTest {
protected:
    // Rewrites t.xml and clears the library, so every pad in a test is loaded from the flag given
    // here.
    Teleporter* PlacePad(const XPoint& cell, bool receiveOnly = false)
    {
        root_->WriteResource("t.xml", TeleporterXml(receiveOnly));
        game_->GetLibrary().Clear();
        Teleporter* pad = Make<Teleporter>("t.xml");
        EXPECT_NE(pad, nullptr);
        if (pad != nullptr) {
            EXPECT_TRUE(L().PlaceAtTile(cell, pad));
        }
        return pad;
    }
    // MoveInRegionGrid is expected to write the destination back into position, as the later
    // position checks show, and that value is then given to the hero.
    void MoveHero(int slot, const XPoint& to)
    {
        XPoint position = Hero(slot).GetPosition();
        L().MoveInRegionGrid(position, to, Hero(slot));
        Hero(slot).SetPosition(position);
    }
    // Steps and updates until the pad is not busy (at most 30 times).
    void RunCycle(const Teleporter& pad)
    {
        for (int i = 0; i < 30 && pad.IsBusy(); ++i) {
            Advance(1);
            L().Update();
        }
        EXPECT_FALSE(pad.IsBusy());
    }
    // The dissolve steps drawing would take.
    void Draw(int slot, int n)
    {
        for (int i = 0; i < n; ++i) {
            Hero(slot).Draw({0, 0}, {0, 0});
        }
    }
};

// The hand-over frame must be one that "active" reaches, so ending at frame 9 rejects a sender
// whose frame is 10.
TEST_F(TeleporterTest, LoadRules)
{
    struct Case {
        const char* name;
        std::string xml;
        bool loads;
        int frame;
    };
    const Case cases[] = {
        {"sender", TeleporterXml(false), true, 10},
        {"hand-over frame never shown", TeleporterXml(false, 9), false, 0},
        {"receive-only: frame of \"off\"", TeleporterXml(true, 3), true, 7},
    };
    for (const Case& c : cases) {
        root_->WriteResource("t.xml", c.xml);
        game_->GetLibrary().Clear();
        std::unique_ptr<Teleporter> pad(Make<Teleporter>("t.xml"));
        ASSERT_EQ(pad != nullptr, c.loads) << c.name;
        if (pad) {
            EXPECT_EQ(pad->GetTeleportFrame(), c.frame) << c.name;
        }
    }
}

// Pads at columns 4, 14 and 9 are 10 and 5 cells from the sender, so the one at 9 is chosen.
TEST_F(TeleporterTest, FullCycleAndNoImmediateReturn)
{
    Teleporter* sender = PlacePad({4, 4});
    Teleporter* far = PlacePad({14, 4});
    Teleporter* receiver = PlacePad({9, 4});
    ASSERT_TRUE(sender && far && receiver);
    // 4 * 32 + 8 puts the hero 8 pixels into cell (4, 4), the sender's cell.
    AddPlayer(0, {4 * 32 + 8, 4 * 32 + 8});
    L().Update();
    ASSERT_TRUE(sender->IsBusy());
    EXPECT_EQ(sender->GetReceiver(), receiver) << "the nearest";
    EXPECT_TRUE(receiver->IsBusy());
    EXPECT_EQ(receiver->GetCurrentAnimationIndex(), Teleporter::kActive);
    EXPECT_FALSE(far->IsBusy());

    // Three steps bring the sender to its action frame 2.
    for (int i = 0; i < 3; ++i) {
        Advance(1);
        L().Update();
    }
    EXPECT_EQ(Hero(0).GetEffectState(), kEffectDeRes) << "dissolving out at the action frame";
    Draw(0, 8);
    RunCycle(*sender);
    EXPECT_EQ(Hero(0).GetPosition(), receiver->GetPosition());
    EXPECT_EQ(Hero(0).GetEffectState(), kEffectReRes);
    EXPECT_EQ(receiver->GetHeldObject(), &Hero(0));
    EXPECT_EQ(sender->GetHeldObject(), nullptr);
    Draw(0, 8);
    RunCycle(*receiver);
    EXPECT_EQ(receiver->GetCurrentAnimationIndex(), Teleporter::kIdle);

    // Five more steps on the receiver without leaving it do not start a return trip, because the
    // receiver still holds the hero.
    for (int i = 0; i < 5; ++i) {
        Advance(1);
        L().Update();
    }
    EXPECT_FALSE(receiver->IsBusy()) << "not sent back while it stays";

    // Row 7 is off the pad, so the next update drops the held hero.
    MoveHero(0, {9 * 32 + 8, 7 * 32});
    L().Update();
    EXPECT_EQ(receiver->GetHeldObject(), nullptr) << "forgotten once off the pad";
    MoveHero(0, {9 * 32 + 8, 4 * 32 + 8});
    L().Update();
    EXPECT_TRUE(receiver->IsBusy()) << "stepping on again sends it";
    EXPECT_EQ(receiver->GetReceiver(), sender);
}

// A receive-only pad rests on "off", plays "active" while taking someone in, returns to "off", and
// never sends.
TEST_F(TeleporterTest, ReceiveOnlyPadsNeverSend)
{
    Teleporter* sender = PlacePad({4, 4});
    Teleporter* receiver = PlacePad({6, 4}, true);
    ASSERT_TRUE(sender && receiver);
    EXPECT_EQ(receiver->GetCurrentAnimationIndex(), Teleporter::kOff);
    AddPlayer(0, {4 * 32 + 8, 4 * 32 + 8});
    L().Update();
    EXPECT_EQ(receiver->GetCurrentAnimationIndex(), Teleporter::kActive);
    Advance(3);
    L().Update();
    Draw(0, 8);
    RunCycle(*sender);
    RunCycle(*receiver);
    EXPECT_EQ(Hero(0).GetPosition(), receiver->GetPosition());
    EXPECT_EQ(receiver->GetCurrentAnimationIndex(), Teleporter::kOff);
    MoveHero(0, {6 * 32 + 8, 8 * 32});
    L().Update();
    MoveHero(0, {6 * 32 + 8, 4 * 32 + 8});
    L().Update();
    EXPECT_FALSE(receiver->IsBusy()) << "receive-only";
}

// Leaving the pad before the action frame cancels the trip: the hero stays where it went, with its
// normal look.
TEST_F(TeleporterTest, SteppingOffBeforeTheActionFrameStays)
{
    Teleporter* sender = PlacePad({4, 4});
    Teleporter* receiver = PlacePad({8, 4});
    ASSERT_TRUE(sender && receiver);
    AddPlayer(0, {4 * 32 + 8, 4 * 32 + 8});
    L().Update();
    MoveHero(0, {4 * 32 + 8, 7 * 32});
    RunCycle(*sender);
    RunCycle(*receiver);
    EXPECT_EQ(Hero(0).GetEffectState(), kEffectNormal);
    EXPECT_EQ(Hero(0).GetPosition(), (XPoint{4 * 32 + 8, 7 * 32}));
    EXPECT_EQ(receiver->GetHeldObject(), nullptr);
}

// With no other pad to send to, nothing runs, but the hero is still held so the pad does not try
// again on each update.
TEST_F(TeleporterTest, ALonePadDoesNothing)
{
    Teleporter* pad = PlacePad({4, 4});
    ASSERT_NE(pad, nullptr);
    AddPlayer(0, {4 * 32 + 8, 4 * 32 + 8});
    L().Update();
    L().Update();
    EXPECT_FALSE(pad->IsBusy());
    EXPECT_EQ(pad->GetHeldObject(), &Hero(0)) << "kept, so it does not retry while it stays";
    EXPECT_EQ(Hero(0).GetEffectState(), kEffectNormal);
}

// Both heroes stand in cell (4, 4), at offsets 2 and 14. The sender takes hero 0 first, and hero 1
// must wait.
TEST_F(TeleporterTest, TwoPlayersOnOnePadBothArrive)
{
    Teleporter* sender = PlacePad({4, 4});
    Teleporter* receiver = PlacePad({10, 4});
    ASSERT_TRUE(sender && receiver);
    AddPlayer(0, {4 * 32 + 2, 4 * 32 + 2});
    AddPlayer(1, {4 * 32 + 14, 4 * 32 + 14});
    L().Update();
    ASSERT_EQ(sender->GetHeldObject(), &Hero(0));
    Advance(3);
    L().Update();
    Draw(0, 8);
    RunCycle(*sender);
    EXPECT_EQ(Hero(0).GetPosition(), receiver->GetPosition()) << "the second did not cancel it";
    EXPECT_EQ(Hero(1).GetEffectState(), kEffectNormal);

    // The receiver was still busy with the first: the second stays, visible, until it steps
    // off and on again.
    MoveHero(0, {10 * 32 + 8, 8 * 32});
    // Hero 0 has stepped off the receiver and finished re-forming, yet twenty updates still do not
    // send hero 1.
    Draw(0, 8);
    for (int i = 0; i < 20; ++i) {
        Advance(1);
        L().Update();
    }
    EXPECT_EQ(Hero(1).GetEffectState(), kEffectNormal);
    EXPECT_EQ(Hero(1).GetPosition(), (XPoint{4 * 32 + 14, 4 * 32 + 14}));
    // Off and back on makes the sender pick hero 1 up as new.
    MoveHero(1, {4 * 32 + 14, 8 * 32});
    L().Update();
    MoveHero(1, {4 * 32 + 14, 4 * 32 + 14});
    L().Update();
    ASSERT_TRUE(sender->IsBusy());
    Advance(3);
    L().Update();
    Draw(1, 8);
    RunCycle(*sender);
    EXPECT_EQ(Hero(1).GetPosition(), receiver->GetPosition());
    EXPECT_EQ(Hero(0).GetEffectState(), kEffectNormal);
}

} // namespace
} // namespace objtest
