// The quick-play screen: game type, opponent and level choosers, the players' names, new game
// and continue; with the tournament type chosen, the best tournament score with its submit and
// web-page buttons. Names and choices persist in SHEET1 of "pref.cvf".
#pragma once

#include "Screen.h"
#include "Widgets.h"

#include <string>

class QuickPlayScreen : public Screen {
public:
    static constexpr int NameMaxLength = 15; // so 14 typed characters

    void Init(ScreenServices& app) override;
    void Activate() override;
    void Render() override;
    bool WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

    // SHEET1's game type, mode and level into the globals and check marks, then the rules.
    void LoadSheet1();
    // The names and the three globals into SHEET1, saved at once.
    void SaveSheet1();
    // The best tournament score from "pic.dat".
    void RefreshBestScore();
    // The names the new game's HUD shows.
    void CopyNames();

    EditBox playerOneBox;
    EditBox playerTwoBox;
    EditBox computerBox;
    Button submitButton;
    Button websiteButton;
    Widget valueLabel;
    int bestScore = 0;
    ImageButton newGameButton;
    ImageButton continueButton;
    bool continueAvailable = false;
};

// (second word of "pic.dat" - 88) / 3 rounded toward zero, never below 0; 0 for a missing or
// short file.
int BestScoreFromContestBytes(const std::string& bytes);
