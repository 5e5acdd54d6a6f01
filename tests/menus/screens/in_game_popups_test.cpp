// The session's pop-ups frame by frame under scripted keys: the help pop-up pages forward on
// accept and closes after its last page (a short text on the first accept) and closes on esc at
// any page; the pause menu's Restart Level loads the level again from the hub's save and its
// Back to the Hub returns the players to the hub.
#include "Game.h"
#include "GameClock.h"
#include "InGameMenuHandlers.h"
#include "Menu.h"
#include "MenuTextBox.h"
#include "QuellbaySettings.h"
#include "level/Level.h"
#include "objects/Creature.h"
#include "objects/Player.h"

#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class InGamePopUps : public ScreenTest {
protected:
    InGamePopUps()
    {
        input_->Bind(MenuAction::kEsc, kInputTypeKeyboard, 0, kKeyEscape, "esc", true);
    }

    // One frame with the keys down and one with none; the first frame's verdict.
    bool Key(Menu& menu, int code)
    {
        Hold({code});
        const bool open = Frame(menu);
        Hold({});
        // The key goes up (also before a closed pop-up shows again); nothing else happens.
        EXPECT_TRUE(Frame(menu)) << "a frame without keys keeps the pop-up";
        return open;
    }
};

// Words enough for the given number of pages of the help box.
std::string Words(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "word" + std::to_string(i) + " ";
    }
    return text;
}

TEST_F(InGamePopUps, HelpPagesForwardOnAcceptAndClosesAfterTheLastPage)
{
    const auto help = Load("mnu_helppopup.mnu");
    ASSERT_NE(help, nullptr) << LogText();
    auto* box = dynamic_cast<MenuTextBox*>(help->GetControl("txt_helpbox"));
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(help->GetFocusedName().empty()) << "accept needs a focused control";

    box->SetText("Shoot the three practice dummies.");
    box->SetFirstVisibleLine(0);
    ASSERT_LE(box->GetLineCount(), box->GetVisibleLines());
    EXPECT_FALSE(Key(*help, kKeyEnter)) << "a text that fits closes on the first accept";

    box->SetText(Words(600));
    box->SetFirstVisibleLine(0);
    const int last = box->GetLineCount() - box->GetVisibleLines();
    ASSERT_GT(last, box->GetVisibleLines()) << "at least three pages";
    int accepts = 0;
    while (box->GetFirstVisibleLine() != last) {
        const int before = box->GetFirstVisibleLine();
        ASSERT_TRUE(Key(*help, kKeyEnter)) << "closed at line " << before;
        EXPECT_EQ(box->GetFirstVisibleLine(), std::min(before + box->GetVisibleLines() - 1, last))
            << "one page on";
        ASSERT_LT(++accepts, 100);
    }
    EXPECT_GE(accepts, 2);
    EXPECT_FALSE(Key(*help, kKeyEnter)) << "the accept after the last page closes it";
}

TEST_F(InGamePopUps, HelpClosesOnEscAtAnyPage)
{
    const auto help = Load("mnu_helppopup.mnu");
    ASSERT_NE(help, nullptr) << LogText();
    auto* box = dynamic_cast<MenuTextBox*>(help->GetControl("txt_helpbox"));
    ASSERT_NE(box, nullptr);
    for (const int page : {0, 1, 2}) {
        box->SetText(Words(600));
        box->SetFirstVisibleLine(0);
        for (int i = 0; i < page; ++i) {
            ASSERT_TRUE(Key(*help, kKeyEnter));
        }
        EXPECT_FALSE(Key(*help, kKeyEscape)) << "page " << page;
    }
}

// The application as the session sees it: the screens' input manager, no window, no sound.
class Host : public GameHost {
public:
    explicit Host(XInputMgr* input) : input_(input) {}
    XGraphics* GetGraphics() override { return nullptr; }
    XInputMgr* GetInput() override { return input_; }
    SoundManager* GetSound() const override { return nullptr; }
    HighScores* GetHighScores() const override { return nullptr; }
    const QuellbaySettings& GetSettings() const override { return settings_; }
    bool PlaySong(const std::string&, bool) override { return true; }
    bool StartMusic() override { return true; }
    bool ShowMenus(const std::string&) override { return true; }
    MenuManager* GetMenuManager() override { return nullptr; }
    void DeleteGame() override {}
    bool ActivateGameControls() override { return true; }
    bool ActivateMenuControls() override { return true; }

private:
    XInputMgr* input_;
    QuellbaySettings settings_;
};

class PauseMenu : public InGamePopUps {
protected:
    PauseMenu() : host_(input_.get()) { GameClock::Reset(100000, 0, false); }

    // A new game on the bundled campaign, in the training deck with the texts closed.
    std::unique_ptr<Game> InTheTrainingDeck()
    {
        auto game = std::make_unique<Game>(host_, true, false);
        EXPECT_TRUE(game->NewGame("tessaclamp.xml", "Tess", "hudleft_tessaclamp.tga", nullptr, "",
                                  "", "", nullptr, 2, 0, "campaign.xml"))
            << LogText();
        Turn(*game);
        game->HideHelp();
        EXPECT_TRUE(game->EnterLevel("0:maps\\tut_1.lvl", false)) << LogText();
        Turn(*game);
        if (game->IsHelpShown()) {
            game->HideHelp();
        }
        return game;
    }
    // One frame of the session a little later, its input polled first.
    void Turn(Game& game)
    {
        GameClock::Reset(GameClock::GameTime() + 50, 0, GameClock::IsFrozen());
        input_->PollAll();
        game.Frame();
    }
    // Pauses, moves the focus down to the button with the keys and accepts it.
    void Choose(Game& game, const std::string& button)
    {
        game.Pause();
        ASSERT_TRUE(game.IsPaused());
        Menu* pause = game.GetPauseMenu();
        ASSERT_NE(pause, nullptr);
        ASSERT_EQ(pause->GetFocusedName(), "btn_continuegame");
        for (int i = 0; i < 4 && pause->GetFocusedName() != button; ++i) {
            Hold({kKeyDown});
            Turn(game);
            Hold({});
            Turn(game);
        }
        ASSERT_EQ(pause->GetFocusedName(), button);
        Hold({kKeyEnter});
        Turn(game);
        Hold({});
        Turn(game);
    }

    Host host_;
};

TEST_F(PauseMenu, RestartLevelLoadsTheLevelAgainWithThePlayerAsTheHubSavedHer)
{
    auto game = InTheTrainingDeck();
    Level* deck = game->GetLevel();
    ASSERT_NE(deck, nullptr);
    ASSERT_EQ(deck->GetLevelFile(), "maps\\tut_1.lvl");
    Creature* tess = game->GetPlayer(0)->GetCharacter();
    const XPoint start = tess->GetPosition();
    const int full = tess->GetHealth();
    tess->SetHealth(full / 3);
    for (int i = 0; i < 20; ++i) {
        tess->Move(Direction::kEast);
    }
    ASSERT_NE(tess->GetPosition(), start);

    Choose(*game, "btn_restart");
    ASSERT_NE(game->GetLevel(), nullptr) << LogText();
    EXPECT_NE(game->GetLevel(), deck) << "loaded again";
    EXPECT_EQ(game->GetLevel()->GetLevelFile(), "maps\\tut_1.lvl");
    EXPECT_FALSE(game->IsPaused() && !game->IsHelpShown())
        << "the pause menu closed (the deck's first text may be up)";
    Creature* again = game->GetPlayer(0)->GetCharacter();
    EXPECT_EQ(again->GetHealth(), full) << "as the hub's save holds her";
    EXPECT_EQ(again->GetPosition(), start);
}

TEST_F(PauseMenu, BackToTheHubKeepsThePlayersAndCompletesNothing)
{
    auto game = InTheTrainingDeck();
    ASSERT_NE(game->GetLevel(), nullptr);
    const std::string name = game->GetPlayer(0)->GetName();
    game->GetPlayer(0)->GetCharacter()->SetHealth(10);

    Choose(*game, "btn_endlevel");
    ASSERT_NE(game->GetLevel(), nullptr) << LogText();
    EXPECT_TRUE(game->GetLevel()->IsHub());
    EXPECT_FALSE(game->IsPaused());
    EXPECT_FALSE(game->IsEndPending()) << "the session goes on";
    ASSERT_NE(game->GetPlayer(0), nullptr);
    EXPECT_EQ(game->GetPlayer(0)->GetName(), name);
    EXPECT_FALSE(game->GetPlayer(0)->HasCompletedLevel("maps\\tut_1.lvl"));
    EXPECT_TRUE(game->GetLevel()->IsPlayerInLevel(0));
    EXPECT_EQ(game->GetPlayer(0)->GetCreatureHealth(),
              game->GetPlayer(0)->GetCharacter()->GetMaxHealth())
        << "Normal enters the hub at full health";
}

} // namespace
