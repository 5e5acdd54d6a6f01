// The bundled campaign read by the game's own readers from the build tree's data root: every
// level file and its map, the campaign with the hub and the texts the session shows, and the
// playlist.
#include "Campaign.h"
#include "Playlist.h"
#include "level/LevelFile.h"
#include "level/LevelMapFile.h"
#include "level/LevelRef.h"

#include "game_files_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Members are set up in declaration order: the resources path, the data-root variable pointing at
// the stage folder, and a log capture whose text is shown when a read fails.
class BundledFiles : public testing::Test {
protected:
    const fs::path resources = fs::path(QUELLBAY_STAGE_DIR) / "resources";
    const testfiles::ScopedEnv dataRoot{"QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR};
    const gamefiles::LogCapture log;

    // "maps\<name>.lvl" of every compiled level, sorted.
    std::vector<std::string> LevelFiles() const
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(resources / "maps")) {
            if (entry.path().extension() == ".lvl") {
                files.push_back("maps\\" + entry.path().filename().string());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    bool Exists(const std::string& resourceFile) const
    {
        std::string native = resourceFile;
        // Resource names use backslashes, so these are swapped for '/' before the name is joined
        // onto the resources folder.
        std::replace(native.begin(), native.end(), '\\', '/');
        return fs::is_regular_file(resources / native);
    }
};

TEST_F(BundledFiles, EveryLevelAndItsMapRead)
{
    const std::vector<std::string> files = LevelFiles();
    // At least seven level files must exist: the hub and six levels.
    ASSERT_GE(files.size(), 7u) << "the hub and six levels";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        LevelFile level;
        ASSERT_TRUE(ReadLevelFile("0:" + file, level)) << log.Text();
        LevelMapFile map;
        ASSERT_TRUE(map.Load(level)) << log.Text();
        // The map must report a floor layer exactly when the level file's floor entry is empty.
        EXPECT_EQ(map.HasFloorLayer(), level.floor.empty());

        int objects = 0;
        for (int layer = 0; layer < level.layers; ++layer) {
            for (int y = 0; y < level.height; ++y) {
                for (int x = 0; x < level.width; ++x) {
                    // A zero byte means an empty cell. Any other byte must index a named entry in
                    // the level's object table; floor cells below follow the same rule.
                    const int id = map.ObjectAt(layer, x, y);
                    if (id != 0) {
                        ++objects;
                        EXPECT_FALSE(level.objectTable[static_cast<std::size_t>(id)].empty())
                            << "byte " << id << " at " << x << "," << y;
                    }
                    const int floor = map.FloorAt(x, y);
                    EXPECT_TRUE(floor == 0 ||
                                !level.objectTable[static_cast<std::size_t>(floor)].empty());
                }
            }
        }
        EXPECT_GT(objects, 0);
        for (const std::string& object : level.objectTable) {
            // Every named object must exist as a bundled resource file.
            EXPECT_TRUE(object.empty() || Exists(object)) << object;
        }
        for (const auto& [cell, reference] : level.exits) {
            std::string target;
            // A negative result from SplitLevelRef counts as a failure; otherwise target must name
            // a file that exists.
            EXPECT_GE(SplitLevelRef(target, reference), 0);
            EXPECT_TRUE(Exists(target)) << cell << " -> " << reference;
        }
        // Only the hub's own file may have the hub flag set.
        EXPECT_EQ(level.hub, file == kHubLevelFile);
    }
}

TEST_F(BundledFiles, CampaignNamesTheHubAndHoldsTheSessionsTexts)
{
    Campaign campaign;
    ASSERT_TRUE(ReadCampaign(Campaign::kFileName, campaign)) << log.Text();
    LevelFile hub;
    ASSERT_TRUE(ReadLevelFile(campaign.hub, hub)) << log.Text();
    EXPECT_TRUE(hub.hub);
    EXPECT_NE(campaign.strings.GetString(Campaign::kWelcomeString), "");
    EXPECT_NE(campaign.strings.GetString(Campaign::kCampaignCompleteString), "");
    // The reader converts the text "\n" into real line breaks, so none may remain in the welcome
    // text.
    EXPECT_EQ(campaign.strings.GetString(Campaign::kWelcomeString).find("\\n"), std::string::npos)
        << "line breaks are converted";

    // Every info centre's string exists.
    for (const std::string& file : LevelFiles()) {
        LevelFile level;
        ASSERT_TRUE(ReadLevelFile(file, level));
        for (const auto& [cell, id] : level.infoItems) {
            // The ids of info items are stored as strings; each is read as an integer and must
            // name a string in the campaign.
            EXPECT_TRUE(campaign.strings.HasString(std::stoi(id))) << file << " " << cell;
        }
    }
}

TEST_F(BundledFiles, PlaylistRotatesThroughSongsThatExist)
{
    Playlist playlist;
    ASSERT_TRUE(playlist.Load(Playlist::kFileName)) << log.Text();
    ASSERT_FALSE(playlist.GetSongs().empty());
    for (const Playlist::Song& song : playlist.GetSongs()) {
        EXPECT_TRUE(Exists(song.file)) << song.file;
    }
    // The song NextSong returns must be one of the listed songs and must be marked as in rotation.
    const std::string first = playlist.NextSong();
    EXPECT_NE(first, "");
    const auto it = std::find_if(playlist.GetSongs().begin(), playlist.GetSongs().end(),
                                 [&first](const Playlist::Song& s) { return s.file == first; });
    ASSERT_NE(it, playlist.GetSongs().end());
    EXPECT_TRUE(it->inRotation);
}

} // namespace
