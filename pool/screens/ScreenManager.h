// The front end: a 720 x 540 page centred in the client area with six tabs (quick play,
// network play, preferences, high scores, help, exit) and the current screen beside them. It is
// the application's modal page while shown: every window message comes here first and the
// application draws nothing else. A message reaches only the current screen.
#pragma once

#include "HelpScreen.h"
#include "HighScoreScreen.h"
#include "NetPlayScreen.h"
#include "PreferencesScreen.h"
#include "QuickPlayScreen.h"
#include "Screen.h"

#include <array>

class ScreenManager : public Panel {
public:
    // Client-centre offsets of the page's top-left corner.
    static constexpr int PageHalfWidth = 360;
    static constexpr int PageHalfHeight = 270;

    ScreenManager();

    // At every device-object initialisation: hides the choosers, keeps the application, inits
    // every screen (quick play last) and makes quick play current.
    void Attach(ScreenServices& app);
    // Refreshes the quick-play screen's best tournament score.
    void Open() override;
    // Tabs (while the tab bar is on), then the current screen. Always true.
    bool HandleMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void Render() override;

    // Makes the high-score screen current with list 1 (nine balls) or 2 (fifteen) checked.
    void ShowHighScores(int list);
    void HideChoosers();
    void ReleaseTitles();

    // The six tab screens in tab order.
    std::array<Screen*, 6> TabScreens();
    Screen* Current() const { return current; }

    QuickPlayScreen quickPlay;
    NetPlayScreen netPlay;
    PreferencesScreen preferences;
    HighScoreScreen highScores;
    HelpScreen help;
    BlankScreen blank;
    Screen* current = nullptr;
    bool tabBarEnabled = true;

private:
    ScreenServices* app_ = nullptr;
};
