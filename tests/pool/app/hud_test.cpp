// The game view's overlay: rectangles at two window sizes, the font switch at 820 pixels, the
// status-line matrix, a drawn frame of the game view against the front end, and the texts an
// opponent controls kept inside their areas.
#include "AppTestSupport.h"

#include "../screens/RecordingFont.h"

#include "GameTypeTable.h"
#include "HudLayout.h"

#include <algorithm>

using namespace platform;

namespace {

// Turns a rectangle into left, top, right, bottom, so that EXPECT_EQ compares all four and prints
// them when they differ.
std::vector<int> Corners(const WidgetRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

TEST(HudLayout, RectanglesAtTwoWindowSizes)
{
    struct Case {
        int width, height;
        bool tarvo;
        std::vector<int> bottomBar, leftName, rightName, rules, spin;
        int scoreX, scoreY;
    };
    // The 1024 and 800 rows show the bottom bar keeping the right edge and 40 or 32 rows of
    // height. The tarvo rows have zero rectangles for the name bars and score, and the rules
    // picture moves to the left name bar's x.
    const Case cases[] = {
        {1024,
         768,
         false,
         {614, 728, 1024, 768},
         {10, 5, 237, 95},
         {787, 5, 1014, 95},
         {421, 20, 602, 70},
         {751, 521, 922, 691},
         983,
         691},
        {800,
         600,
         false,
         {480, 568, 800, 600},
         {8, 3, 185, 73},
         {615, 3, 792, 73},
         {329, 15, 470, 54},
         {586, 407, 720, 540},
         768,
         540},
        {1024,
         768,
         true,
         {614, 728, 1024, 768},
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {10, 20, 237, 70},
         {751, 521, 922, 691},
         0,
         0},
        {800,
         600,
         true,
         {480, 568, 800, 600},
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {8, 15, 185, 54},
         {586, 407, 720, 540},
         0,
         0},
    };
    for (const Case& c : cases) {
        const HudLayout layout = ComputeHudLayout(c.width, c.height, c.tarvo);
        const std::string at = std::to_string(c.width) + (c.tarvo ? " tarvo" : "");
        EXPECT_EQ(Corners(layout.bottomBar), c.bottomBar) << at;
        // nameBars must be the opposite of tarvo in every row, matching the zero name-bar
        // rectangles of the tarvo rows.
        EXPECT_EQ(layout.nameBars, !c.tarvo) << at;
        EXPECT_EQ(Corners(layout.leftNameBar), c.leftName) << at;
        EXPECT_EQ(Corners(layout.rightNameBar), c.rightName) << at;
        EXPECT_EQ(Corners(layout.rulesPicture), c.rules) << at;
        EXPECT_EQ(Corners(layout.spinIndicator), c.spin) << at;
        EXPECT_EQ(layout.scoreX, c.scoreX) << at;
        EXPECT_EQ(layout.scoreY, c.scoreY) << at;
    }
}

TEST(HudLayout, LargeFontAboveAScaleOfFourFifths)
{
    // 820 / 1024 is about 0.801, just above four fifths, while 819 / 1024 is about 0.7998. The
    // height stays 600 in both calls, so only the width decides.
    EXPECT_TRUE(ComputeHudLayout(820, 600, false).largeFont);
    EXPECT_FALSE(ComputeHudLayout(819, 600, false).largeFont);
}

TEST(HudLayout, SpinDotMovesHalfTheIndicatorPerUnit)
{
    const WidgetRect r{751, 521, 922, 691}; // centre (836, 606)
    // With no spin, the 4 x 4 dot spans 834..838 across the centre and starts at the centre's y.
    EXPECT_EQ(Corners(SpinDot(r, 0.0f, 0.0f)), (std::vector<int>{834, 606, 838, 610}));
    // A unit moves half the indicator: 0.8 of the half width 85.5 gives +68 in x, and -0.8 of the
    // half height 85 gives -68 in y.
    EXPECT_EQ(Corners(SpinDot(r, 0.8f, -0.8f)), (std::vector<int>{902, 538, 906, 542}));
}

TEST(StatusLines, Matrix)
{
    struct Case {
        const char* what;
        StatusInputs in;
        std::vector<std::pair<int, std::string>> lines;
    };
    // A default StatusInputs counts as paused. Each later input copies an earlier one and changes
    // one or two fields, so neighbouring cases differ by a single condition.
    StatusInputs paused;
    StatusInputs won = paused;
    won.lobbyChecked = true;
    won.resultBannerShown = true;
    won.resultBannerWin = true;
    StatusInputs lost = won;
    lost.resultBannerWin = false;
    // A banner shown without the lobby flag falls back to the paused line.
    StatusInputs bannerOffline = won;
    bannerOffline.lobbyChecked = false;
    StatusInputs playing;
    playing.playRunning = true;
    StatusInputs inHand = playing;
    inHand.ballInHand = true;
    StatusInputs computerHand = inHand;
    computerHand.control = 1;
    computerHand.turnOne = false;
    // With computer control, player one's turn shows the player's own drop prompt, while the other
    // turn shows the short text.
    StatusInputs computerGaveHand = computerHand;
    computerGaveHand.turnOne = true;
    StatusInputs remoteHand = inHand;
    remoteHand.control = 2;
    StatusInputs hosting = playing;
    hosting.gameMode = 2;
    hosting.peerToPeerChecked = true;
    hosting.hostChecked = true;
    hosting.waitingForOpponent = true;
    hosting.localAddress = "10.0.0.7";
    StatusInputs hostingNoAddress = hosting;
    // An empty address still leaves both spaces around where it goes in the line.
    hostingNoAddress.localAddress.clear();
    StatusInputs joined = hosting;
    joined.waitingForOpponent = false;

    const std::string pausedText = "Game paused,press TAB key to continue...";
    const Case cases[] = {
        {"paused", paused, {{20, pausedText}}},
        {"won",
         won,
         {{40, "You win! (Rate +1, Coins +5)"},
          {20, "Press any key to continue,press 'Esc' to back to room."}}},
        {"lost",
         lost,
         {{40, "You lose! (Rate -1, Coins -5)"},
          {20, "Press any key to continue,press 'Esc' to back to room."}}},
        {"banner without the lobby", bannerOffline, {{20, pausedText}}},
        {"playing", playing, {}},
        {"own ball in hand", inHand, {{20, "Ball in hand, left click mouse to drop it"}}},
        {"computer's ball in hand", computerHand, {{20, "Ball in hand..."}}},
        {"computer control on player one's turn",
         computerGaveHand,
         {{20, "Ball in hand, left click mouse to drop it"}}},
        {"remote ball in hand", remoteHand, {{20, "Ball in hand..."}}},
        {"hosting", hosting, {{20, "Host IP Address 10.0.0.7 , Waiting your opponent to join..."}}},
        {"hosting without an address",
         hostingNoAddress,
         {{20, "Host IP Address  , Waiting your opponent to join..."}}},
        {"opponent joined", joined, {}},
    };
    // Both the offset from the bottom and the text must match, in order, and an empty list means
    // no line is drawn.
    for (const Case& c : cases) {
        std::vector<std::pair<int, std::string>> got;
        for (const StatusLine& line : ComposeStatusLines(c.in))
            got.emplace_back(line.fromBottom, line.text);
        EXPECT_EQ(got, c.lines) << c.what;
    }
}

TEST_F(AppFixture, FrontEndFrameDrawsOnlyThePage)
{
    StartUp();
    // Clearing after StartUp leaves only this frame's shapes and draws to check.
    recorder->shapes.clear();
    recorder->sceneDraws = 0;
    app.Render();
    EXPECT_EQ(recorder->sceneDraws, 0);
    ASSERT_FALSE(recorder->shapes.empty());
    const Shape2D& background = recorder->shapes.front();
    // The 720 x 540 page is centred in the fixture's 1024 x 768 window, at (1024 - 720) / 2 = 152
    // and (768 - 540) / 2 = 114.
    EXPECT_EQ((std::vector<int>{background.Left(), background.Top(), background.Right(),
                                background.Bottom()}),
              (std::vector<int>{152, 114, 872, 654}));
    EXPECT_EQ(background.texture, app.textures.intro);
}

TEST_F(AppFixture, GameViewFrameDrawsTheSceneAndTheOverlayForTheWindow)
{
    struct Case {
        int width, height;
        std::vector<int> bottomBar;
        bool largeFont;
    };
    // At 800 wide the scale 800 / 1024 = 0.78 is under four fifths, so Arial10 is expected; at
    // 1024, Arial13.
    for (const Case& c : {Case{1024, 768, {614, 728, 1024, 768}, true},
                          Case{800, 600, {480, 568, 800, 600}, false}}) {
        // The game view needs this order: start up, prepare the match, start a game, then enter
        // the view.
        StartUp(c.width, c.height);
        app.PrepareMatch();
        app.NewGame(5);
        app.EnterGameView();
        recorder->shapes.clear();
        app.Render();
        EXPECT_GT(recorder->sceneDraws, 16) << "table shadows and balls";
        const auto bar =
            std::find_if(recorder->shapes.begin(), recorder->shapes.end(),
                         [&](const Shape2D& s) { return s.texture == app.textures.bottomBar; });
        ASSERT_NE(bar, recorder->shapes.end());
        EXPECT_EQ((std::vector<int>{bar->Left(), bar->Top(), bar->Right(), bar->Bottom()}),
                  c.bottomBar);
        EXPECT_EQ(app.currentFont,
                  app.fonts[c.largeFont ? PoolGameApp::Arial13 : PoolGameApp::Arial10].get());
    }
}

// A hostile opponent's longest name of the widest letter and a long chat line stay inside the
// name bars and the window in every game type; what was received is kept whole, and the
// player's own long line keeps its end in view.
TEST_F(AppFixture, OpponentTextsStayInsideTheNameBarsAndTheWindow)
{
    using RecordingGameFont = RecordingFontOf<GameFont>;
    const std::string wideName(49, 'W');
    const std::string longChat(200, 'W');
    auto arial10 = std::make_unique<RecordingGameFont>("Arial", 10);
    auto arial13 = std::make_unique<RecordingGameFont>("Arial", 13);
    struct Case {
        int width, height;
        RecordingGameFont* font; // the current font at this width
    };
    // The raw pointers are taken before the fonts are moved into the app, because the unique_ptrs
    // are empty after the move.
    const Case cases[] = {{1024, 768, arial13.get()}, {800, 600, arial10.get()}};
    app.fonts[PoolGameApp::Arial10] = std::move(arial10);
    app.fonts[PoolGameApp::Arial13] = std::move(arial13);
    for (const Case& c : cases) {
        StartUp(c.width, c.height);
        app.PrepareMatch();
        // This uses the same game mode value as the hosting case of the status matrix.
        app.prefs.SetGameMode(2);
        for (int type = 0; type < corvanta::kGameTypeCount; ++type) {
            SCOPED_TRACE(std::to_string(c.width) + " wide, game type " + std::to_string(type));
            app.NewGame(type);
            app.EnterGameView();
            app.SetPlayerOneName(wideName);
            app.SetPlayerTwoName(wideName);
            app.receivedChat = longChat;
            app.chatBox.editText = longChat + "typed";
            // Cleared for each game type, so the checks below see only this frame's texts.
            c.font->drawn.clear();
            app.Render();

            // The layout is computed again with the shown game's tarvo flag, so the panes match
            // the bars actually used. In tarvo games these are zero rectangles, and the name check
            // below is skipped.
            const HudLayout layout = ComputeHudLayout(c.width, c.height, app.TarvoGameShown());
            c.font->ExpectEveryTextInside(std::vector<TextPane<WidgetRect>>{
                {layout.leftNameBar, "the left name bar"},
                {layout.rightNameBar, "the right name bar"},
                {{0, 0, c.width, c.height}, "the window"},
            });
            // The received chat line is drawn with a leading bracket before its letters.
            EXPECT_NE(c.font->DrawnStartingWith("[WWWWWWWWWW"), "") << "the chat lines are drawn";
            // The player's own long line shows its end, where the typing goes.
            EXPECT_TRUE(std::any_of(c.font->drawn.begin(), c.font->drawn.end(),
                                    [](const DrawnText& t) { return t.text.ends_with("typed"); }))
                << "the typing is in view";
            if (!app.TarvoGameShown()) {
                EXPECT_NE(c.font->DrawnStartingWith("WWWWWWWWWW"), "") << "the names are drawn";
            }
            // The stored name and chat stay whole; only what is drawn is cut to fit.
            EXPECT_EQ(app.shotResult.playerTwoName, wideName);
            EXPECT_EQ(app.receivedChat, longChat);
        }
    }
}
