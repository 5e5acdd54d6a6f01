// A game session over a scratch data root: a fake application (no window, no input, no sound)
// that records what the session asks of it, the session's menus with passive handlers, a
// campaign, a player character file and small generated levels with their map files.
#pragma once

#include "Game.h"
#include "MenuHandler.h"
#include "QuellbaySettings.h"
#include "objects/ObjectLibrary.h"
#include "objects/creature_fixture.h"
#include "objects/object_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sessiontest {

class FakeHost : public GameHost {
public:
    XGraphics* GetGraphics() override { return graphics; }
    XInputMgr* GetInput() override { return nullptr; }
    SoundManager* GetSound() const override { return nullptr; }
    HighScores* GetHighScores() const override { return scores; }
    const QuellbaySettings& GetSettings() const override { return settings; }
    bool PlaySong(const std::string& file, bool) override
    {
        songs.push_back(file);
        return true;
    }
    bool StartMusic() override { return true; }
    bool ShowMenus(const std::string& file) override
    {
        menus.push_back(file);
        return true;
    }
    MenuManager* GetMenuManager() override { return nullptr; }
    void DeleteGame() override { ++deletes; }
    bool ActivateGameControls() override { return true; }
    bool ActivateMenuControls() override { return true; }

    QuellbaySettings settings;
    XGraphics* graphics = nullptr; // none: no window
    HighScores* scores = nullptr;
    std::vector<std::string> songs;
    std::vector<std::string> menus;
    int deletes = 0;
};

// One cell of a generated map: the layer and map cell and the object table id there.
struct MapCell {
    int layer;
    int x;
    int y;
    int id;
};

class SessionTest : public testing::Test {
protected:
    SessionTest();
    ~SessionTest() override;

    // maps\<name>.lvl and maps\<name>.map: width x height cells of tiles of 32, the given
    // object cells, optional extra root attributes and root elements ("exits", "timelimit").
    // Index: 1 wall, 2 enemy creature, 3 exit stand-in.
    void WriteLevel(const std::string& name, int width, int height, int layers,
                    const std::vector<MapCell>& cells, const std::string& attributes = "",
                    const std::string& elements = "",
                    const std::string& startPositions = "<pos p1=\"0,0\" p2=\"1,0\" />");
    // resources\campaign.xml with the hub reference and strings 5 and 100.
    void WriteCampaign(const std::string& hub);
    // A new-game session with one or two players named "Ann" and "Bob" on hero.xml.
    std::unique_ptr<Game> NewSession(bool two, int difficulty = 2);
    // Exits from files are stand-ins (one 32 x 32 animation, no behaviour) while the test runs.
    void UseExitStandIns();

    ObjectKind savedExitKind_;
    objtest::DataRoot root_;
    FakeHost host_;
};

} // namespace sessiontest
