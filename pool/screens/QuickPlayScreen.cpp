// The quick-play screen: choosers, names, new game and continue, the tournament block.
#include "QuickPlayScreen.h"

#include "MenuBar.h"
#include "PreferenceBlock.h"
#include "ScreenServices.h"
#include "SettingsDocument.h"
#include "SheetChoices.h"
#include "TextureFont.h"
#include "WebAddresses.h"

#include "Folders.h"
#include "Hooks.h"
#include "WindowMessages.h"

#include <cstdint>

using namespace platform;

namespace {

constexpr std::uint32_t BoxText = 0xffc8c8ff;
constexpr std::uint32_t BoxFill = 0xc8646464;
constexpr std::uint32_t BoxFrame = 0xc8969696;
constexpr std::uint32_t LineCaption = 0x96ffff00;

void SetupLinkButton(Button& button, const char* caption)
{
    button.Setup(caption, 0xffffffff, 0x96c89650, 0x32c8c8c8, 0xc8ff8000);
}

// Each char is first cast to an unsigned byte, so a byte of 0x80 or above cannot sign-extend and
// set the high bits of the word. The caller must make sure that offset + 4 bytes exist.
std::int32_t WordAt(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + i]))
                 << (8 * i);
    return static_cast<std::int32_t>(value);
}

void DrawAt(TextureFont* font, int x, int y, std::uint32_t colour, const char* text)
{
    if (font != nullptr)
        font->DrawText(static_cast<float>(x), static_cast<float>(y), colour, text, 0);
}

// The caption of the checked game type, as the value label shows it.
const char* GameTypeCaption(const MenuBar& menu)
{
    struct Caption {
        int entry;
        const char* text;
    };
    // The first checked entry in this order gives the caption; none checked gives an empty string.
    static constexpr Caption Captions[] = {
        {MenuBar::TarvoNine, "Tarvo (9)"},   {MenuBar::TarvoFifteen, "Tarvo (15)"},
        {MenuBar::ThreeBall, "3-Ball"},      {MenuBar::EightBall, "8-Ball"},
        {MenuBar::NineBall, "9-Ball"},       {MenuBar::TenBall, "10-Ball"},
        {MenuBar::FifteenBall, "15-Ball"},   {MenuBar::Straight, "Straight"},
        {MenuBar::Rotation, "Rotation"},     {MenuBar::BlackJack, "Blackjack"},
        {MenuBar::Tournament, "Tournament"},
    };
    for (const Caption& caption : Captions) {
        if (menu.IsChecked(caption.entry))
            return caption.text;
    }
    return "";
}

const char* LevelCaption(const MenuBar& menu)
{
    static constexpr const char* Levels[] = {"Basic", "Normal", "Expert", "Master", "Champion"};
    // This needs the five level entries to follow Basic as consecutive numbers, in the order of
    // the Levels array.
    for (int i = 0; i < 5; ++i) {
        if (menu.IsChecked(MenuBar::Basic + i))
            return Levels[i];
    }
    return "";
}

} // namespace

int BestScoreFromContestBytes(const std::string& bytes)
{
    // A file shorter than 8 bytes counts as no score.
    if (bytes.size() < 8)
        return 0;
    // 64-bit arithmetic keeps the word minus 88 from overflowing. A word of 100 gives (100 - 88) /
    // 3 = 4, and a word of 50 gives a negative result, shown as 0.
    const std::int64_t best = (static_cast<std::int64_t>(WordAt(bytes, 4)) - 88) / 3;
    return best < 0 ? 0 : static_cast<int>(best);
}

void QuickPlayScreen::Init(ScreenServices& services)
{
    Screen::Init(services);
    // Only the three edit boxes are attached here; the computer box's value "Computer" is never
    // edited, since WndProc passes messages only to the two player boxes.
    for (EditBox* box : {&playerOneBox, &playerTwoBox, &computerBox}) {
        box->Attach(device, font, 150, 20);
        box->SetColours(BoxText, BoxFill, BoxFrame);
    }
    SettingsDocument& settings = services.Settings();
    playerOneBox.SetValue(settings.QuickPlayPlayerOneName());
    playerTwoBox.SetValue(settings.QuickPlayPlayerTwoName());
    playerOneBox.maxLength = NameMaxLength;
    playerTwoBox.maxLength = NameMaxLength;
    computerBox.SetValue("Computer");
    const AppTextureSlots& textures = services.Textures();
    newGameButton.SetTextures(textures.buttons[AppTextureSlots::NewGame],
                              textures.buttons[AppTextureSlots::NewGameHover]);
    // These rectangles are replaced by the ones Render sets on every frame.
    newGameButton.SetRect(20, 20, 120, 50);
    continueButton.SetTextures(textures.buttons[AppTextureSlots::Continue],
                               textures.buttons[AppTextureSlots::ContinueHover]);
    continueButton.SetRect(20, 20, 120, 50);
    SetTabRect({70, 110, 220, 150});
    LoadSheet1();
    LoadTitle("texture\\quickplay.bmp", "texture\\quickplay_a.bmp", "quickplay.bmp not found");
    SetupLinkButton(submitButton, "  Submit my score");
    SetupLinkButton(websiteButton, "Tournament Website");
    valueLabel.SetColours(BoxText, BoxFill, BoxFrame);
    // The best score is read only here, so a contest file that changes later is not shown until
    // the screen is set up again.
    RefreshBestScore();
}

void QuickPlayScreen::Activate()
{
    if (app == nullptr)
        return;
    MenuBar& menu = app->Menu();
    // NetPlayScreen::Activate disables these three single-player entries, so they are enabled
    // again here.
    menu.SetEnabled(MenuBar::TarvoNine, true);
    menu.SetEnabled(MenuBar::TarvoFifteen, true);
    menu.SetEnabled(MenuBar::Tournament, true);
    const int savedMode = app->SavedGameMode();
    // Continue is offered only for a saved computer or two-player game (modes 0 and 1); the
    // network mode 2 belongs to the net-play screen.
    continueAvailable = savedMode == 0 || savedMode == 1;
    LoadSheet1();
    LoadTitle("texture\\quickplay.bmp", "texture\\quickplay_a.bmp", "quickplay.bmp not found");
}

void QuickPlayScreen::LoadSheet1()
{
    if (app == nullptr)
        return;
    // SelectRules is called after the sheet has been loaded into the settings, prefs and menu.
    LoadQuickPlaySheet(app->Settings(), app->Prefs(), app->Menu());
    app->SelectRules();
}

void QuickPlayScreen::SaveSheet1()
{
    if (app == nullptr)
        return;
    const PreferenceBlock& prefs = app->Prefs();
    // The game type, mode and level are read from the preference block, not from the menu.
    app->Settings().SaveQuickPlay({playerOneBox.Value(), playerTwoBox.Value(), prefs.GameType(),
                                   prefs.GameMode(), prefs.Level()});
}

void QuickPlayScreen::RefreshBestScore()
{
    // The score is cleared first, so a missing or unreadable contest file shows 0.
    bestScore = 0;
    const auto path = FindDataFile("pic.dat");
    if (!path)
        return;
    const auto bytes = ReadWholeFile(*path, 1 << 16);
    if (bytes)
        bestScore = BestScoreFromContestBytes(std::string(bytes->begin(), bytes->end()));
}

void QuickPlayScreen::CopyNames()
{
    if (app == nullptr)
        return;
    const MenuBar& menu = app->Menu();
    app->SetPlayerOneName(playerOneBox.Value());
    // Player two takes the name from whichever opponent is checked; if neither is checked, the
    // previous name is kept.
    if (menu.IsChecked(MenuBar::HumanPlayer))
        app->SetPlayerTwoName(playerTwoBox.Value());
    if (menu.IsChecked(MenuBar::Computer))
        app->SetPlayerTwoName(computerBox.Value());
}

void QuickPlayScreen::Render()
{
    if (app == nullptr)
        return;
    MenuBar& menu = app->Menu();
    const Point c = DrawPageBackground();
    const int ox = c.x - 320;
    const int oy = c.y - 250;
    const bool tournament = menu.IsChecked(MenuBar::Tournament);
    const bool tarvoNine = menu.IsChecked(MenuBar::TarvoNine);
    const bool tarvoFifteen = menu.IsChecked(MenuBar::TarvoFifteen);
    // Tournament and both Tarvo types have no second player, so they hide the opponent and level
    // choosers.
    const bool singlePlayer = tournament || tarvoNine || tarvoFifteen;
    const bool computer = menu.IsChecked(MenuBar::Computer);

    // Tournament mode shows the score block instead of the name inputs.
    if (tournament) {
        DrawAt(font, c.x - 60, c.y - 90, 0xb4ffffff, "Tarvo Pool Monthly Tournament");
        const std::string best = "Your highest score is: " + std::to_string(bestScore);
        DrawAt(font, c.x - 60, c.y - 60, 0xb4ffffff, best.c_str());
        submitButton.SetRect(c.x - 60, c.y - 30, c.x + 100, c.y - 10);
        websiteButton.SetRect(c.x - 60, c.y, c.x + 100, c.y + 20);
        submitButton.Draw(device, font);
        websiteButton.Draw(device, font);
    } else {
        DrawAt(font, c.x - 60, c.y - 10, 0x96ffffff, "Input Names");
        DrawAt(font, c.x - 60, c.y + 30, LineCaption, "Player 1");
        playerOneBox.Draw(c.x + 40, c.y + 30);
    }
    if (tarvoNine) {
        DrawAt(font, c.x - 60, c.y - 100, 0xa0c8ffff, "Tarvo (9) is a single player game.");
    } else if (tarvoFifteen) {
        DrawAt(font, c.x - 60, c.y - 100, 0xa0c8ffff, "Tarvo (15) is a single player game.");
    } else if (!tournament) {
        // The second name box follows the opponent: the fixed computer box, or the editable
        // player-two box.
        DrawAt(font, c.x - 60, c.y + 60, LineCaption, "Player 2");
        (computer ? computerBox : playerTwoBox).Draw(c.x + 40, c.y + 60);
    }

    menu.ShowChooser(MenuBar::GameTypeChooser, ox + 500, oy + 90);
    DrawAt(font, ox + 260, oy + 90, LineCaption, "Game Type");
    valueLabel.SetRect(ox + 350, oy + 90, ox + 470, oy + 110);
    valueLabel.SetText(GameTypeCaption(menu));
    valueLabel.DrawBox(device, font, false);

    if (singlePlayer) {
        // Each chooser is shown at its place and then hidden, so in single-player types it stays
        // hidden.
        menu.ShowChooser(MenuBar::OpponentChooser, ox + 500, oy + 120);
        menu.HideChooser(MenuBar::OpponentChooser);
        menu.ShowChooser(MenuBar::LevelChooser, ox + 500, oy + 150);
        menu.HideChooser(MenuBar::LevelChooser);
    } else {
        menu.ShowChooser(MenuBar::OpponentChooser, ox + 500, oy + 120);
        DrawAt(font, ox + 260, oy + 120, LineCaption, "Opponent");
        valueLabel.SetRect(ox + 350, oy + 120, ox + 470, oy + 140);
        valueLabel.SetText(computer ? "Computer" : "Human Player");
        valueLabel.DrawBox(device, font, false);
        menu.ShowChooser(MenuBar::LevelChooser, ox + 500, oy + 150);
        // The level is shown only against the computer.
        if (computer) {
            DrawAt(font, ox + 260, oy + 150, LineCaption, "Level");
            valueLabel.SetRect(ox + 350, oy + 150, ox + 470, oy + 170);
            valueLabel.SetText(LevelCaption(menu));
            valueLabel.DrawBox(device, font, false);
        } else {
            menu.HideChooser(MenuBar::LevelChooser);
        }
    }

    newGameButton.SetRect(c.x + 160, c.y + 170, c.x + 280, c.y + 202);
    newGameButton.Draw(device);
    if (continueAvailable) {
        continueButton.SetRect(c.x - 60, c.y + 170, c.x + 60, c.y + 202);
        continueButton.Draw(device);
    }
    DrawPageChoosersAndMarker();
}

bool QuickPlayScreen::WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // The two name boxes get every message, even before the null-app check, whatever mode is
    // checked.
    playerOneBox.HandleMessage(message, wParam, lParam);
    playerTwoBox.HandleMessage(message, wParam, lParam);
    if (app == nullptr)
        return true;
    const int x = PointParamX(lParam);
    const int y = PointParamY(lParam);
    if (message == WM_MOUSEMOVE) {
        if (continueAvailable)
            continueButton.UpdateHover(x, y);
        submitButton.UpdateHover(x, y);
        websiteButton.UpdateHover(x, y);
        newGameButton.UpdateHover(x, y);
        app->OnMenuHover(x, y);
    } else if (message == WM_LBUTTONDOWN) {
        // Menu click and command run first, so a click that changes a choice is in place before
        // the buttons below act on it.
        app->OnMenuClick(x, y);
        app->OnMenuCommand(x, y);
        if (continueAvailable && continueButton.HitTest(x, y)) {
            app->RestoreGameSettings();
            app->EnterGameView();
            continueButton.hovered = false;
        }
        // The order matters: the names are copied and the match prepared before NewGame starts
        // with the stored game type, and the sheet is saved only after the game view is entered.
        if (newGameButton.HitTest(x, y)) {
            CopyNames();
            app->PrepareMatch();
            app->NewGame(app->Prefs().GameType());
            app->EnterGameView();
            SaveSheet1();
            newGameButton.hovered = false;
        }
        // The tournament buttons act only while Tournament is checked, the only mode in which
        // Render places them.
        if (app->Menu().IsChecked(MenuBar::Tournament)) {
            if (submitButton.Contains(x, y))
                app->OpenScoreSubmission();
            if (websiteButton.Contains(x, y))
                OpenDocument(TournamentPageAddress());
        }
    }
    return true;
}
