// Every bundled object file of the doors, keys, containers, exits, generators, power-ups,
// teleporters and info centres loads through the object library with the game's own classes.
#include "Game.h"
#include "XGraphics.h"
#include "XXMLNode.h"
#include "objects/GameObject.h"
#include "objects/ObjectLibrary.h"

#include "game_files_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(BundledKinds, EveryFileOfTheseKindsLoads)
{
    const fs::path resources = fs::path(QUELLBAY_STAGE_DIR) / "resources";
    // Object files are looked up under the stage directory, so the data root points there while
    // the test runs; the files themselves are scanned from its resources folder.
    const testfiles::ScopedEnv dataRoot{"QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR};
    const gamefiles::LogCapture log;
    XGraphics graphics;
    // Graphics are set up before the game and the library, because every loaded object is checked
    // for a current animation.
    graphics.InitHeadless(640, 480);
    ObjectLibrary::RegisterBuiltInKinds();
    Game game(nullptr);

    // Keys are root element names. A file whose root is not listed is skipped, but only after it
    // has parsed.
    const std::map<std::string, int> kinds = {
        {"door", ObjectType::kDoor},
        {"key", ObjectType::kKey},
        {"container", ObjectType::kContainer},
        {"exit", ObjectType::kExit},
        {"generator", ObjectType::kGenerator},
        {"powerup", ObjectType::kPowerUp},
        {"teleporter", ObjectType::kTeleporter},
        {"infocenter", ObjectType::kInfoCenter},
    };
    std::map<std::string, int> loaded;
    for (const auto& entry : fs::directory_iterator(resources)) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        XXMLNode document;
        // Every XML file in the folder must parse, including the kinds not tested here, and the
        // first failure ends the test.
        ASSERT_TRUE(document.Load(entry.path().string())) << entry.path();
        const auto kind = kinds.find(document.name);
        if (kind == kinds.end()) {
            continue;
        }
        const std::string file = entry.path().filename().string();
        SCOPED_TRACE(file);
        // The test owns the returned object, and a null result prints the captured log.
        std::unique_ptr<GameObject> object(game.GetObject(file));
        ASSERT_NE(object, nullptr) << log.Text();
        EXPECT_EQ(object->GetTypeId(), kind->second);
        EXPECT_NE(object->GetCurrentAnimation(), nullptr);
        ++loaded[document.name];
    }
    // For a kind that was never loaded, operator[] yields 0, so a kind with no bundled file fails
    // here.
    for (const auto& [tag, type] : kinds) {
        EXPECT_GT(loaded[tag], 0) << "no bundled " << tag;
    }
}

} // namespace
