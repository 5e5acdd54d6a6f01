// The bundled campaign through the program's own loaders: every XML file of resources/ read by
// the reader of its kind (object files made by the object library), every level loaded whole by
// the level loader with the bundled character, and the hub's exits opened in turn by the
// completion keys until the campaign's end text shows.
#include "Campaign.h"
#include "Exit.h"
#include "Game.h"
#include "GameClock.h"
#include "GameObject.h"
#include "HubExitTable.h"
#include "Level.h"
#include "LevelFile.h"
#include "LevelRef.h"
#include "MenuHandler.h"
#include "ObjectLibrary.h"
#include "Player.h"
#include "XGraphics.h"
#include "XXMLNode.h"

#include "game_files_support.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kCharacter = "tessaclamp.xml";

// The session's screens without their behaviour: the lint needs their files, not their looks.
class PassiveHandler : public MenuHandler {
public:
    explicit PassiveHandler(const char* name) : MenuHandler(name) {}
    bool Init(Menu*) override { return true; }
    bool Update(Menu*) override { return true; }
};

void RegisterSessionHandlers()
{
    static PassiveHandler handlers[] = {
        PassiveHandler("loadingmenuhandler"), PassiveHandler("popuphelpmenuhandler"),
        PassiveHandler("pausemenuhandler"), PassiveHandler("sidebarhandler")};
    for (PassiveHandler& handler : handlers) {
        handler.Register();
    }
}

// Lines of the log that tell of something the loaders could not use.
std::string FailureLines(const std::string& log)
{
    static const char* const kSigns[] = {"refused", "Failed", "failed", "cannot", "no texture",
                                         "missing", "Missing", "not found", "unknown"};
    std::string lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.find("was not found in node") != std::string::npos) {
            continue; // a creature asks for every animation its kind may have
        }
        for (const char* sign : kSigns) {
            if (line.find(sign) != std::string::npos) {
                lines += line + "\n";
                break;
            }
        }
    }
    return lines;
}

class BundledCampaign : public testing::Test {
protected:
    BundledCampaign()
    {
        graphics.InitHeadless(640, 480);
        RegisterSessionHandlers();
        ObjectLibrary::RegisterBuiltInKinds();
        GameClock::Reset(100000, 0, false);
    }

    // Files below resources/ with that extension, written "dir\name" as the data names them.
    std::vector<std::string> Files(const std::string& extension) const
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(resources)) {
            if (entry.is_regular_file() && entry.path().extension() == extension) {
                std::string name = fs::relative(entry.path(), resources).generic_string();
                std::replace(name.begin(), name.end(), '/', '\\');
                files.push_back(name);
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // A session with one player on the bundled character, without a level.
    std::unique_ptr<Game> SessionWithCharacter()
    {
        auto game = std::make_unique<Game>(host);
        auto player = std::make_unique<Player>();
        EXPECT_TRUE(player->CreateCharacter(std::string("resources\\") + kCharacter, "Tess"))
            << log.Text();
        player->SetHudLeft("hudleft_tessaclamp.tga");
        game->SetPlayer(0, std::move(player));
        return game;
    }

    const fs::path resources = fs::path(QUELLBAY_STAGE_DIR) / "resources";
    const testfiles::ScopedEnv dataRoot{"QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR};
    const gamefiles::LogCapture log;
    XGraphics graphics;
    sessiontest::FakeHost host;
};

TEST_F(BundledCampaign, EveryXmlFileIsReadByTheReaderOfItsKind)
{
    const std::map<std::string, int> objectKinds = {
        {"wall", ObjectType::kWall},
        {"tile", ObjectType::kTileObject},
        {"door", ObjectType::kDoor},
        {"key", ObjectType::kKey},
        {"container", ObjectType::kContainer},
        {"exit", ObjectType::kExit},
        {"generator", ObjectType::kGenerator},
        {"powerup", ObjectType::kPowerUp},
        {"teleporter", ObjectType::kTeleporter},
        {"infocenter", ObjectType::kInfoCenter},
        {"creature", ObjectType::kCreature},
        {"bullet", ObjectType::kBullet},
    };
    Game game(nullptr);
    std::map<std::string, int> made;
    for (const std::string& file : Files(".xml")) {
        SCOPED_TRACE(file);
        XXMLNode document;
        ASSERT_TRUE(document.Load((resources / fs::path(file).generic_string()).string()));
        const auto kind = objectKinds.find(document.name);
        if (kind != objectKinds.end()) {
            std::unique_ptr<GameObject> object(game.GetObject(file));
            ASSERT_NE(object, nullptr) << log.Text();
            EXPECT_EQ(object->GetTypeId(), kind->second);
            EXPECT_NE(object->GetCurrentAnimation(), nullptr);
            ++made[document.name];
        } else if (document.name == "campaign") {
            Campaign campaign;
            EXPECT_TRUE(ReadCampaign("resources\\" + file, campaign)) << log.Text();
        } else if (document.name != "input") { // the input profiles' own file
            ADD_FAILURE() << "no reader takes a <" << document.name << "> file";
        }
    }
    for (const auto& [tag, type] : objectKinds) {
        EXPECT_GT(made[tag], 0) << "no bundled " << tag;
    }
    EXPECT_EQ(FailureLines(log.Text()), "");
}

TEST_F(BundledCampaign, TheCharacterLoadsAsAPlayerWithItsSideBarSheets)
{
    Game game(nullptr); // the library that gives her weapons their bullets
    Player player;
    ASSERT_TRUE(player.CreateCharacter(std::string("resources\\") + kCharacter, "Tess"))
        << log.Text();
    ASSERT_NE(player.GetCharacter(), nullptr);
    for (const char* sheet : {"hudleft_tessaclamp.tga", "hudright_tessaclamp.tga"}) {
        EXPECT_TRUE(fs::is_regular_file(resources / sheet)) << sheet;
    }
    EXPECT_EQ(FailureLines(log.Text()), "");
}

TEST_F(BundledCampaign, EveryLevelLoadsWholeWithTheBundledCharacter)
{
    const std::vector<std::string> levels = Files(".lvl");
    ASSERT_EQ(levels.size(), 7u) << "the hub and six levels";
    for (const std::string& file : levels) {
        SCOPED_TRACE(file);
        const std::size_t logBefore = log.Text().size();
        auto game = SessionWithCharacter();
        game->SetLevel(std::make_unique<Level>(game.get()));
        Level& level = *game->GetLevel();
        ASSERT_TRUE(level.Load("0:" + file, game->GetPlayer(0), nullptr, "", 0)) << log.Text();
        EXPECT_TRUE(level.IsPlayerInLevel(0));
        EXPECT_EQ(level.GetLevelFile(), file);
        EXPECT_FALSE(level.GetFriendlyName().empty());
        EXPECT_EQ(level.IsHub(), file == kHubLevelFile);
        if (!level.IsHub()) {
            EXPECT_GT(level.GetEnemiesLeft(), 0) << "a level with nothing to fight";
            EXPECT_GT(level.GetOpenExits(), 0) << "no exit stands open or can be opened";
        }
        // A few updates with nobody at the controls: nothing the level starts refuses.
        for (int i = 0; i < 20; ++i) {
            GameClock::Reset(GameClock::GameTime() + 20, 0, false);
            EXPECT_TRUE(level.Update());
        }
        EXPECT_EQ(FailureLines(log.Text().substr(logBefore)), "");
    }
}

// The hub's exit of a level on its table cell (the map's cells sit inside the border ring).
const Exit* ExitOnItsCell(const Level& hub, const std::string& levelFile)
{
    for (const HubExit& entry : kHubExitTable) {
        if (levelFile == entry.levelFile) {
            int x = 0;
            int y = 0;
            char comma = 0;
            std::istringstream(entry.cell) >> x >> comma >> y;
            return dynamic_cast<const Exit*>(hub.GridObjectAt({x + 1, y + 1}));
        }
    }
    return nullptr;
}

TEST_F(BundledCampaign, CompletionKeysOpenTheHubExitsInTurnUntilTheEndText)
{
    auto game = std::make_unique<Game>(host, true, false);
    ASSERT_TRUE(game->NewGame(kCharacter, "Tess", "hudleft_tessaclamp.tga", nullptr, "", "", "",
                              nullptr, 2, 0, "campaign.xml"))
        << log.Text();
    game->Frame();
    ASSERT_TRUE(game->IsHelpShown()) << "the welcome";
    EXPECT_EQ(game->GetHelpText(), game->GetString(Campaign::kWelcomeString));
    game->HideHelp();

    // Each level in an order its keys allow, with the hub exits that stand open before it.
    struct Step {
        const char* level;
        std::set<std::string> openBefore;
    };
    const Step steps[] = {
        {"maps\\tut_1.lvl", {"maps\\tut_1.lvl"}},
        {"maps\\z1_3.lvl", {"maps\\z1_3.lvl", "maps\\z1_2.lvl"}},
        {"maps\\z1_5.lvl", {"maps\\z1_5.lvl", "maps\\z1_2.lvl"}},
        {"maps\\z1_10.lvl", {"maps\\z1_10.lvl", "maps\\z1_2.lvl"}},
        {"maps\\z1_2.lvl", {"maps\\z1_2.lvl"}},
        {"maps\\z1_7.lvl", {"maps\\z1_7.lvl"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.level);
        Level* hub = game->GetLevel();
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(hub->IsHub());
        std::set<std::string> open;
        for (const HubExit& entry : kHubExitTable) {
            const Exit* exit = ExitOnItsCell(*hub, entry.levelFile);
            ASSERT_NE(exit, nullptr) << entry.levelFile << " has no exit on its cell";
            if (!exit->IsLocked()) {
                open.insert(entry.levelFile);
            }
        }
        EXPECT_EQ(open, step.openBefore);
        EXPECT_EQ(hub->GetOpenExits(), 6 - static_cast<int>(&step - steps))
            << "exits left to complete";

        Creature* tess = game->GetPlayer(0)->GetCharacter();
        hub->PlayerLeaveTo(tess, std::string("0:") + step.level, false);
        GameClock::Reset(GameClock::GameTime() + 100, 0, false);
        game->Frame();
        ASSERT_NE(game->GetLevel(), nullptr) << log.Text();
        ASSERT_EQ(game->GetLevel()->GetLevelFile(), step.level) << log.Text();
        game->GetLevel()->PlayerLeaveTo(tess, "0:" + std::string(kHubLevelFile), true);
        GameClock::Reset(GameClock::GameTime() + 100, 0, false);
        game->Frame();
        ASSERT_NE(game->GetLevel(), nullptr) << log.Text();
        EXPECT_TRUE(game->GetPlayer(0)->HasCompletedLevel(step.level));
    }
    ASSERT_TRUE(game->GetLevel()->IsHub());
    EXPECT_EQ(game->GetLevel()->GetOpenExits(), 0);
    EXPECT_EQ(game->GetCampaignEndState(), 1);
    game->Frame();
    EXPECT_TRUE(game->IsHelpShown());
    const std::string end = game->GetString(Campaign::kCampaignCompleteString);
    EXPECT_FALSE(end.empty());
    EXPECT_EQ(game->GetHelpText(), end);
    EXPECT_EQ(FailureLines(log.Text()), "");
}

} // namespace
