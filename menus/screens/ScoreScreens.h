// The high-score screen (the one-player and two-player tables in two list boxes, one shown at a
// time) and the credits page, drawn by its handler before the screen's controls.
#pragma once

#include "MenuHandler.h"

#include <memory>
#include <string>
#include <vector>

class HighScores;
class MenuListBox;
class Quellbay;
class XFont;
struct ScoreRecord;

class HighScoresMenuHandler : public MenuHandler {
public:
    static constexpr const char* kName = "highscoresmenuhandler";

    HighScoresMenuHandler() : MenuHandler(kName) {}

    // Fills both lists from the application's tables and shows the table shown last.
    bool Init(Menu* menu) override;
    bool Update(Menu* menu) override;
    void ShowScoreTable(Menu* menu);

    // "N. name" and the score, one row per entry, numbered from 1.
    static void FillScores(MenuListBox& list, const std::vector<ScoreRecord>& table);
    // 0 one-player, 1 two-player; kept from visit to visit.
    int GetShownTable() const { return shownTable_; }
    void SetShownTable(int table) { shownTable_ = table; }
    // Where the tables come from (the application's when not set).
    void SetScores(const HighScores* scores) { scores_ = scores; }

private:
    Quellbay* application_ = nullptr;
    const HighScores* scores_ = nullptr;
    int shownTable_ = 0;
};

class CreditsMenuHandler : public MenuHandler {
public:
    static constexpr const char* kName = "creditsmenuhandler";
    static constexpr int kLeft = 100;

    CreditsMenuHandler();
    ~CreditsMenuHandler() override;

    bool Init(Menu* menu) override;
    bool Update(Menu* menu) override;
    void PreDraw(Menu* menu) override;

    struct Line {
        std::string text;
        bool title;
        int y;
    };
    // The page top to bottom for a title font of that cell size, the testing lines from the
    // menu's custom keys.
    static std::vector<Line> Page(int titleCell, const Menu& menu);

    XFont& GetTitleFont() { return *titleFont_; }
    XFont& GetNameFont() { return *nameFont_; }

private:
    Quellbay* application_ = nullptr;
    std::unique_ptr<XFont> titleFont_;
    std::unique_ptr<XFont> nameFont_;
};
