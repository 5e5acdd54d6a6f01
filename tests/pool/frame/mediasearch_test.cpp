/*
 * Checks how FindMediaFile resolves a backslash-separated media name against the user folder, a
 * data root and a media folder. Each fixture run points CORVANTA_DATA_DIR and CORVANTA_MEDIA_DIR
 * at folders under XDG_DATA_HOME. SetUp records each variable's earlier value through Keep, and
 * TearDown writes those values back, so a test may also unset one.
 */
#include "MediaSearch.h"

#include "Folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Empty data root and media folder of our own; the environment is put back afterwards.
class MediaSearchTest : public testing::Test {
protected:
    void SetUp() override
    {
        const fs::path base = std::getenv("XDG_DATA_HOME");
        dataRoot_ = base / "root";
        media_ = base / "media";
        fs::create_directories(dataRoot_);
        // Only the media folder gets a texture subfolder up front; the data-root copy gets its
        // folder when Touch creates parents.
        fs::create_directories(media_ / "texture");
        Keep("CORVANTA_DATA_DIR", dataRoot_.string());
        Keep("CORVANTA_MEDIA_DIR", media_.string());
    }
    void TearDown() override
    {
        // A saved nullopt means the variable was unset before the test, so it is removed rather
        // than set to an empty string.
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    void Keep(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    // Parent folders are created first, then a one-byte file is written; only the file's existence
    // matters to the search.
    static void Touch(const fs::path& path)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }

    fs::path dataRoot_;
    fs::path media_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace

TEST_F(MediaSearchTest, WorkingFolderComesBeforeTheMediaFolder)
{
    std::string path;
    Touch(media_ / "texture" / "ball1.bmp");
    // The backslash in the name becomes a path separator, so the result equals the fs path joined
    // with the native separator.
    EXPECT_EQ(FindMediaFile(path, "texture\\ball1.bmp"), ResultOk);
    EXPECT_EQ(path, (media_ / "texture" / "ball1.bmp").string());

    // Once the same name also exists under the data root, that copy wins over the media folder.
    Touch(dataRoot_ / "texture" / "ball1.bmp");
    EXPECT_EQ(FindMediaFile(path, "texture\\ball1.bmp"), ResultOk);
    EXPECT_EQ(path, (dataRoot_ / "texture" / "ball1.bmp").string());

    // A copy in the user folder then wins over both, giving the order user folder, data root,
    // media folder.
    Touch(platform::UserFolder() / "texture" / "ball1.bmp");
    EXPECT_EQ(FindMediaFile(path, "texture\\ball1.bmp"), ResultOk);
    EXPECT_EQ(path, (platform::UserFolder() / "texture" / "ball1.bmp").string());
}

TEST_F(MediaSearchTest, AMissFailsWithTheNameAsThePath)
{
    std::string path = "stale";
    // Even on a miss the output is overwritten with the name, separators converted, replacing
    // "stale".
    EXPECT_EQ(FindMediaFile(path, "texture\\none.bmp"), ResultFail);
    EXPECT_EQ(path, "texture/none.bmp");
    // TearDown restores this variable because Keep recorded it in SetUp.
    unsetenv("CORVANTA_MEDIA_DIR");
    EXPECT_EQ(GetMediaPath(), "");
    EXPECT_EQ(FindMediaFile(path, "texture\\none.bmp"), ResultFail);
    // An empty name is reported as an argument error rather than a plain miss.
    EXPECT_EQ(FindMediaFile(path, ""), ResultInvalidArgument);
}
