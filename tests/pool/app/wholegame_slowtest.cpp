// One whole game against the computer through the application's frame step: player one is
// played by the scripted hand through the real message handlers; the computer plays player
// two. Ends on the wins counter. The generator is reseeded from the clock at ball contacts, so
// the clock here moves with the frames: the same game is played however slow the machine.
#include "AppTestSupport.h"
#include "ScriptedHand.h"

namespace {

// The hand's messages straight into the handlers, one frame step at a time.
class HandlerInput final : public HandInput {
public:
    explicit HandlerInput(PoolGameApp& app) : app_(app) {}
    void Send(std::uint32_t message, std::uintptr_t wParam, int x, int y) override
    {
        app_.MsgProc(message, wParam, platform::MakePointParam(x, y));
    }
    void Frame() override
    {
        app_.FrameMove();
        ++frames_;
    }
    double Seconds() const { return static_cast<double>(frames_) / 60.0; }

private:
    PoolGameApp& app_;
    std::int64_t frames_ = 0;
};

struct WholeGame : AppFixture {
    HandlerInput input{app};
    platform::ScopedHooks frameClock{
        platform::Hooks{nullptr, nullptr, nullptr, [this] { return input.Seconds(); }, nullptr}};
    ScriptedHand hand{app, input};

    // A game of `type` from a fresh start until one side has won; returns player one's shots.
    int PlayGame(int type)
    {
        StartUp();
        hand.BeginGame(type);
        return hand.PlayToTheEnd();
    }
};

} // namespace

TEST_F(WholeGame, NineBallAgainstTheComputerPlaysToTheEnd)
{
    const int shots = PlayGame(7);
    EXPECT_EQ(hand.Wins(), 1) << "no winner after " << shots << " shots of player one";
    EXPECT_GT(hand.computerShots, 0) << "the computer played player two";
    EXPECT_NE(app.shotResult.message.find("Game over!"), std::string::npos)
        << app.shotResult.message;
}

TEST_F(WholeGame, EveryOtherTwoPlayerTypeAgainstTheComputerPlaysToTheEnd)
{
    // Player one may clear a table alone, so the computer's part is counted over all games.
    int computer = 0;
    for (const int type : {3, 4, 5, 6, 8, 9, 10}) {
        SCOPED_TRACE(type);
        hand.computerShots = 0;
        const int shots = PlayGame(type);
        EXPECT_EQ(hand.Wins(), 1) << "no winner after " << shots << " shots of player one";
        computer += hand.computerShots;
    }
    EXPECT_GT(computer, 0) << "the computer played player two";
}
