// Animations: stepping tables (loops, one-time, backwards, frame sequences, sequence length,
// frame delay on a frozen clock), the action-frame latch, loading errors and copies.
#include "GameClock.h"
#include "XXMLNode.h"
#include "objects/Animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The parsed text is passed straight to Animation's node constructor.
Animation FromXml(const std::string& text)
{
    return Animation(XXMLNode(text));
}

// With the defaults this builds a looping animation at 0 frames per second. At that rate it steps
// on every Frame(true), whatever the clock.
std::string Element(const std::string& body, int fps = 0, int oneTime = 0)
{
    return "<animation name=\"a\">" + body + "<onetimeplay>" + std::to_string(oneTime) +
           "</onetimeplay><framespersecond>" + std::to_string(fps) +
           "</framespersecond></animation>";
}

const std::string kFrames4To7 = "<startframe>4</startframe><endframe>7</endframe>";

// The frames Frame(true) reports over n drawn frames.
std::vector<int> Steps(Animation& animation, int n)
{
    // The loop records the frame shown before each step, so index 0 is the start frame.
    std::vector<int> frames;
    for (int i = 0; i < n; ++i) {
        frames.push_back(animation.Frame(true));
    }
    return frames;
}

class AnimationTest : public testing::Test {
protected:
    // Every test starts with the game clock at 5000, so an animation loaded in a test counts its
    // frame delay from 5000.
    void SetUp() override { GameClock::Reset(5000, 0, true); }
};

// Looking at the rows: a loop over 4..7 wraps back to 4. A one-time play holds 7 and reports
// finished. ReverseFromEnd starts at 7 and counts down. A frame sequence repeats its tokens, and a
// count of 2 uses only the first two of three tokens.
TEST_F(AnimationTest, SteppingTable)
{
    struct Case {
        const char* name;
        std::string xml;
        bool reverseFromEnd;
        std::vector<int> frames;
        bool finished;
    };
    // The one-time range 0..1 with sequence length 5 runs the range three times, then holds 1. The
    // looping range 0..2 with length 2 steps like a plain loop.
    const Case cases[] = {
        {"loop", Element(kFrames4To7), false, {4, 5, 6, 7, 4, 5}, false},
        {"once", Element(kFrames4To7, 0, 1), false, {4, 5, 6, 7, 7, 7}, true},
        {"once backwards", Element(kFrames4To7, 0, 1), true, {7, 6, 5, 4, 4, 4}, true},
        {"loop backwards", Element(kFrames4To7), true, {7, 6, 5, 4, 7, 6}, false},
        {"sequence",
         Element("<framesequence count=\"3\">3,3,8</framesequence>"),
         false,
         {3, 3, 8, 3, 3, 8},
         false},
        {"sequence count below the tokens",
         Element("<framesequence count=\"2\">3,9,8</framesequence>"),
         false,
         {3, 9, 3, 9},
         false},
        {"sequence length once",
         Element("<startframe>0</startframe><endframe>1</endframe>"
                 "<sequencelength>5</sequencelength>",
                 0, 1),
         false,
         {0, 1, 0, 1, 0, 1, 1, 1},
         true},
        {"sequence length looping",
         Element("<startframe>0</startframe><endframe>2</endframe>"
                 "<sequencelength>2</sequencelength>"),
         false,
         {0, 1, 2, 0, 1, 2, 0},
         false},
    };
    for (const Case& c : cases) {
        Animation animation = FromXml(c.xml);
        ASSERT_TRUE(animation.IsValid()) << c.name;
        // The reversal is applied before any step, so the first frame reported is the end frame.
        if (c.reverseFromEnd) {
            animation.ReverseFromEnd();
        }
        // The number of steps taken equals the length of the expected list.
        EXPECT_EQ(Steps(animation, static_cast<int>(c.frames.size())), c.frames) << c.name;
        EXPECT_EQ(animation.IsFinished(), c.finished) << c.name;
    }
}

// Frame(false) only reports the current frame. Frame(true) reports it and then steps, so the next
// Frame(false) shows 5.
TEST_F(AnimationTest, DrawingDoesNotStep)
{
    Animation animation = FromXml(Element(kFrames4To7));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(animation.Frame(false), 4);
    }
    EXPECT_EQ(animation.Frame(true), 4);
    EXPECT_EQ(animation.Frame(false), 5);
}

// At 10 frames per second the delay is 1000 / 10 = 100 ms. A timed step needs more than 100 ms
// since the previous one: 5100 is not enough, 5101 steps to 5, 5150 does not, and 5202 steps to 6.
// The fps-0 animation steps on every Frame(true): 4 to 5 to 6 to 7, then wraps to 4.
TEST_F(AnimationTest, FrameDelayRunsOnTheGameClock)
{
    Animation timed = FromXml(Element(kFrames4To7, 10)); // 100 ms per step
    Animation everyFrame = FromXml(Element(kFrames4To7, 0));
    // The delay is read back as an unsigned count of milliseconds.
    EXPECT_EQ(timed.GetFrameDelay(), 100u);
    struct Step {
        std::uint32_t gameTime;
        int timedFrameAfter;
        int everyFrameAfter;
    };
    // Loaded at 5000; the clock stands still (paused) for the first three draws.
    const Step steps[] = {
        {5000, 4, 5}, {5000, 4, 6}, {5100, 4, 7}, // exactly the delay is not enough
        {5101, 5, 4}, {5150, 5, 5}, {5202, 6, 6},
    };
    // The clock is set, then each animation steps once, then the shown frame is read without
    // stepping.
    for (const Step& step : steps) {
        GameClock::Reset(step.gameTime, 0, true);
        timed.Frame(true);
        everyFrame.Frame(true);
        EXPECT_EQ(timed.Frame(false), step.timedFrameAfter) << step.gameTime;
        EXPECT_EQ(everyFrame.Frame(false), step.everyFrameAfter) << step.gameTime;
    }
}

// ReachedActionFrame answers true only on the first ask after arriving at frame 6. Further asks on
// the same frame, and asks on any other frame, answer false. The second time round, arriving at 6
// arms it again.
TEST_F(AnimationTest, ActionFrameLatchReportsOncePerArrival)
{
    Animation animation = FromXml(Element(kFrames4To7 + "<actionframe>6</actionframe>"));
    // Each row: asks while the shown frame is the one given, then one step.
    const std::vector<std::pair<int, std::vector<bool>>> passes = {
        {4, {false}}, {5, {false, false}}, {6, {true, false, false}}, {7, {false}},
        {4, {false}}, {5, {false}},        {6, {true, false}},
    };
    // The frame is asserted before asking, so each answer is tied to the frame it was given on.
    for (const auto& [frame, answers] : passes) {
        ASSERT_EQ(animation.Frame(false), frame);
        for (const bool answer : answers) {
            EXPECT_EQ(animation.ReachedActionFrame(), answer) << "frame " << frame;
        }
        animation.Frame(true);
    }
}

// The action frame here is the start frame 4, so a fresh animation has already arrived: the first
// ask is true. Restart returns to 4 without re-arming the latch. Only after a step to 5 and an ask
// there does the next Restart report true.
TEST_F(AnimationTest, RestartKeepsTheLatch)
{
    Animation animation = FromXml(Element(kFrames4To7 + "<actionframe>4</actionframe>"));
    EXPECT_TRUE(animation.ReachedActionFrame());
    animation.Frame(true);
    animation.Restart(); // back on frame 4; the latch still holds from the first arrival
    EXPECT_EQ(animation.Frame(false), 4);
    EXPECT_FALSE(animation.ReachedActionFrame());
    animation.Frame(true); // 5 clears the latch when asked
    EXPECT_FALSE(animation.ReachedActionFrame());
    animation.Restart();
    EXPECT_TRUE(animation.ReachedActionFrame());
}

// With no action frame, asking on the start frame is true each time, not just once. After a step
// off it, the answer is false.
TEST_F(AnimationTest, WithoutActionFrameTheStartCounts)
{
    Animation animation = FromXml(Element(kFrames4To7));
    EXPECT_TRUE(animation.ReachedActionFrame());
    EXPECT_TRUE(animation.ReachedActionFrame());
    animation.Frame(true);
    EXPECT_FALSE(animation.ReachedActionFrame());
}

// Restart clears the finished state and shows the start frame again.
TEST_F(AnimationTest, RestartAndSeek)
{
    Animation once = FromXml(Element(kFrames4To7, 0, 1));
    Steps(once, 6);
    ASSERT_TRUE(once.IsFinished());
    once.Restart();
    EXPECT_FALSE(once.IsFinished());
    EXPECT_EQ(once.Frame(false), 4);

    Animation lengthed = FromXml(Element("<startframe>0</startframe><endframe>3</endframe>"
                                         "<sequencelength>9</sequencelength>"));
    // Two steps leave position 2, inside 0..3, which Restart keeps.
    Steps(lengthed, 2);
    lengthed.Restart(); // a position inside the range stays
    EXPECT_EQ(lengthed.Frame(false), 2);

    // SeekFrame takes an index into the sequence and returns it. Index 2 shows the third token, 8.
    // An index equal to the count is ignored.
    Animation sequence = FromXml(Element("<framesequence count=\"3\">3,5,8</framesequence>"));
    EXPECT_EQ(sequence.SeekFrame(2), 2);
    EXPECT_EQ(sequence.Frame(false), 8);
    sequence.SeekFrame(3); // past the sequence: ignored
    EXPECT_EQ(sequence.Frame(false), 8);
    Animation plain = FromXml(Element(kFrames4To7));
    // On a plain range the index counts from the start frame, so index 0 shows frame 4.
    plain.SeekFrame(0);
    EXPECT_EQ(plain.Frame(false), 4);
}

// Every key of an animation element is read. The initial position is the start frame, 2.
TEST_F(AnimationTest, LoadingReadsEveryKey)
{
    const Animation a = FromXml(
        "<animation name=\"fire\"><startframe>2</startframe><endframe>5</endframe>"
        "<actionframe>3</actionframe><bulletpoint>7,9</bulletpoint>"
        "<bulletzcoord>12</bulletzcoord><spritename>top.tga</spritename>"
        "<collisionrect>4,6,20,22</collisionrect><sequencelength>3</sequencelength>"
        "<shadow>0</shadow><onetimeplay>1</onetimeplay><framespersecond>20</framespersecond>"
        "</animation>");
    ASSERT_TRUE(a.IsValid());
    EXPECT_EQ(a.GetName(), "fire");
    EXPECT_EQ(a.GetStart(), 2);
    EXPECT_EQ(a.GetEnd(), 5);
    EXPECT_EQ(a.GetPosition(), 2);
    EXPECT_EQ(a.ActionFrame(), 3);
    EXPECT_EQ(a.GetBulletPoint(), (XPoint{7, 9}));
    EXPECT_EQ(a.GetBulletHeight(), 12);
    EXPECT_EQ(a.GetSpriteName(), "top.tga");
    // The rectangle's values are read in order as x, y, w and h, so x is 4 and h is 22.
    EXPECT_EQ(a.CollisionRect().x, 4);
    EXPECT_EQ(a.CollisionRect().h, 22);
    EXPECT_EQ(a.GetSequenceLength(), 3);
    EXPECT_FALSE(a.HasShadow());
    EXPECT_TRUE(a.IsOneTimePlay());
    // At 20 frames per second the delay is 1000 / 20 = 50 ms.
    EXPECT_EQ(a.GetFrameDelay(), 50u);
}

// In order, the cases lack a name, an end frame, onetimeplay or framespersecond, or have a
// sequence count above its tokens, of zero, negative, or missing.
TEST_F(AnimationTest, LoadFailuresLeaveItInvalid)
{
    const char* cases[] = {
        "<animation><startframe>0</startframe><endframe>1</endframe>"
        "<onetimeplay>0</onetimeplay><framespersecond>0</framespersecond></animation>",
        "<animation name=\"a\"><startframe>0</startframe>"
        "<onetimeplay>0</onetimeplay><framespersecond>0</framespersecond></animation>",
        "<animation name=\"a\"><startframe>0</startframe><endframe>1</endframe>"
        "<framespersecond>0</framespersecond></animation>",
        "<animation name=\"a\"><startframe>0</startframe><endframe>1</endframe>"
        "<onetimeplay>0</onetimeplay></animation>",
        "<animation name=\"a\"><framesequence count=\"4\">1,2,3</framesequence>"
        "<onetimeplay>0</onetimeplay><framespersecond>0</framespersecond></animation>",
        "<animation name=\"a\"><framesequence count=\"0\">1,2,3</framesequence>"
        "<onetimeplay>0</onetimeplay><framespersecond>0</framespersecond></animation>",
        "<animation name=\"a\"><framesequence count=\"-3\">1</framesequence>"
        "<onetimeplay>0</onetimeplay><framespersecond>0</framespersecond></animation>",
        "<animation name=\"a\"><framesequence>1,2</framesequence>"
        "<onetimeplay>0</onetimeplay><framespersecond>0</framespersecond></animation>",
    };
    // Each failed load must still answer Frame in both modes.
    for (const char* xml : cases) {
        Animation a = FromXml(xml);
        EXPECT_FALSE(a.IsValid()) << xml;
        a.Frame(true); // never reads outside its sequence
        a.Frame(false);
    }
}

// A collision box past the bounds would overflow positions and make queries span the map.
TEST_F(AnimationTest, CollisionBoxesOutsideTheBoundsAreRefused)
{
    // From the rows, x and y must stay within -4096..4096, and w and h within 0..4096. So -4097,
    // 4097, a width of -1, and the values near the int limit are all refused.
    struct Case {
        const char* rect;
        bool valid;
    };
    const Case cases[] = {
        {"0,0,32,32", true},         {"-4096,-4096,4096,4096", true},
        {"4096,4096,0,0", true},     {"0,0,2000000000,32", false},
        {"0,0,32,4097", false},      {"-4097,0,8,8", false},
        {"0,2147483647,8,8", false}, {"0,0,-1,8", false},
    };
    for (const Case& c : cases) {
        const Animation a = FromXml(std::string("<animation name=\"a\"><startframe>0</startframe>"
                                                "<endframe>1</endframe><collisionrect>") +
                                    c.rect +
                                    "</collisionrect><onetimeplay>0</onetimeplay>"
                                    "<framespersecond>0</framespersecond></animation>");
        EXPECT_EQ(a.IsValid(), c.valid) << c.rect;
    }
}

// The named constructor finds the child animation element whose name attribute matches. With no
// match the animation is invalid.
TEST_F(AnimationTest, LookupByName)
{
    const XXMLNode root("<wall><animation name=\"idle\"><startframe>1</startframe>"
                        "<endframe>1</endframe><onetimeplay>0</onetimeplay>"
                        "<framespersecond>0</framespersecond></animation></wall>");
    EXPECT_TRUE(Animation(root, "idle").IsValid());
    EXPECT_FALSE(Animation(root, "move").IsValid());
}

// The original uses the sequence 3,5,8 at 100 ms. Its first Frame(true) at 5000 stays on 3, and at
// 6000 it steps to 5. The copy keeps position 5 but restarts timing at the copy time, 6000. A copy
// of that copy, made after the original is gone, must still hold its own sequence.
TEST_F(AnimationTest, CopyRestartsTimingAndOwnsItsSequence)
{
    auto original = std::make_unique<Animation>(
        FromXml(Element("<framesequence count=\"3\">3,5,8</framesequence>", 10)));
    original->Frame(true);
    GameClock::Reset(6000, 0, true);
    original->Frame(true); // 5000 -> 6000: a step
    const Animation copy(*original);
    original.reset(); // the copy's sequence must not point into the original
    // This second copy is taken from the first copy after the original is freed.
    Animation again(copy);
    EXPECT_EQ(again.Frame(false), 5);
    EXPECT_TRUE(again.IsValid());
    again.Frame(true); // copied at 6000: no step is due yet
    EXPECT_EQ(again.Frame(false), 5);
    GameClock::Reset(6101, 0, true);
    again.Frame(true);
    EXPECT_EQ(again.Frame(false), 8);
}

} // namespace
