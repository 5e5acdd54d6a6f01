// The bundled campaign through the program's own loaders: every XML file of resources/ read by
// the reader of its kind (object files made by the object library), every level loaded whole by
// the level loader with the bundled character and its info centres' texts.
#include "Campaign.h"
#include "GameClock.h"
#include "XXMLNode.h"
#include "campaign_fixture.h"
#include "level/HubExitTable.h"
#include "level/Level.h"
#include "level/LevelRef.h"
#include "objects/Exit.h"
#include "objects/GameObject.h"
#include "objects/InfoCenter.h"
#include "objects/ObjectLibrary.h"
#include "objects/Player.h"

#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace campaigntest {
namespace {

// The root element of each file picks the reader that must accept it. Object files are built
// through the game's object library, the campaign file through ReadCampaign, and any other root
// counts as a failure.
TEST_F(BundledCampaign, EveryXmlFileIsReadByTheReaderOfItsKind)
{
    // Maps each object root tag to the type id that the object built from it must report. Every
    // tag listed here must be found in at least one bundled file.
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
    // A game with no host, needed only for its object library.
    Game game(nullptr);
    std::map<std::string, int> made;
    for (const std::string& file : Files(".xml")) {
        SCOPED_TRACE(file);
        XXMLNode document;
        ASSERT_TRUE(document.Load((resources / fs::path(file).generic_string()).string()));
        // Tags that are neither an object kind, "campaign" nor "input" fail the check.
        const auto kind = objectKinds.find(document.name);
        if (kind != objectKinds.end()) {
            // The caller owns the object that GetObject returns, and the unique_ptr frees it at
            // the end of each pass.
            std::unique_ptr<GameObject> object(game.GetObject(file));
            ASSERT_NE(object, nullptr) << log.Text();
            EXPECT_EQ(object->GetTypeId(), kind->second);
            // A missing current animation means the object's sheets did not give it anything to
            // show.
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
        // operator[] adds a count of 0 for a tag that never appeared, so the check reads that tag
        // as missing instead of failing to find it.
        EXPECT_GT(made[tag], 0) << "no bundled " << tag;
    }
    // Checks the whole log from all the loads at once, after the loop.
    EXPECT_EQ(FailureLines(log.Text()), "");
}

TEST_F(BundledCampaign, TheCharacterLoadsAsAPlayerWithItsSideBarSheets)
{
    Game game(nullptr); // the library that gives her weapons their bullets
    Player player;
    ASSERT_TRUE(player.CreateCharacter(std::string("resources\\") + kCharacter, "Tess"))
        << log.Text();
    ASSERT_NE(player.GetCharacter(), nullptr);
    // The sheets are only checked to exist as files; they are not loaded.
    for (const char* sheet : {"hudleft_tessaclamp.tga", "hudright_tessaclamp.tga"}) {
        EXPECT_TRUE(fs::is_regular_file(resources / sheet)) << sheet;
    }
    EXPECT_EQ(FailureLines(log.Text()), "");
}

TEST_F(BundledCampaign, EveryLevelLoadsWholeWithTheBundledCharacter)
{
    const std::vector<std::string> levels = Files(".lvl");
    // Fails early if a level is added or lost, before any level is loaded.
    ASSERT_EQ(levels.size(), 7u) << "the hub and six levels";
    for (const std::string& file : levels) {
        SCOPED_TRACE(file);
        // Where this level's part of the log begins, so that the final check looks only at what
        // this level's load and updates wrote.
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
        // Each info centre shows the campaign text its cell names.
        for (const auto& [cell, id] : level.GetInfoItems()) {
            int x = 0;
            int y = 0;
            char comma = 0;
            // The cell is written "x,y", and the comma is read into a char and skipped.
            std::istringstream(cell) >> x >> comma >> y;
            const int tile = level.GetTileSize();
            GameObject* found[8];
            // Queries the middle half of the tile, shifted by one cell for the border ring. For
            // cell "3,4" with 32-pixel tiles, the rectangle is (136, 168, 16, 16). At most 8
            // objects come back.
            const int count = level.QueryRect(
                {(x + 1) * tile + tile / 4, (y + 1) * tile + tile / 4, tile / 2, tile / 2},
                *game->GetPlayer(0)->GetCharacter(), found, 8);
            const InfoCenter* centre = nullptr;
            for (int i = 0; i < count; ++i) {
                // Keeps the first info centre found and ignores anything else on the cell.
                centre = centre ? centre : dynamic_cast<const InfoCenter*>(found[i]);
            }
            ASSERT_NE(centre, nullptr) << "no info centre at " << cell;
            EXPECT_FALSE(game->GetString(std::stoi(id)).empty()) << "string " << id;
            EXPECT_EQ(centre->GetText(), game->GetString(std::stoi(id))) << cell;
        }
        // A few updates with nobody at the controls: nothing the level starts refuses.
        for (int i = 0; i < 20; ++i) {
            // Each update moves the clock on by 20, so the 20 updates cover 400 of game time.
            GameClock::Reset(GameClock::GameTime() + 20, 0, false);
            EXPECT_TRUE(level.Update());
        }
        EXPECT_EQ(FailureLines(log.Text().substr(logBefore)), "");
    }
}

} // namespace
} // namespace campaigntest
