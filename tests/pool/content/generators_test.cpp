// The generators give the same bytes on every run: each of corvanta's models, sounds,
// pictures and data files made again into a scratch folder equals the build's copy.
#include "content_files.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// One regenerated file: the tool under ToolPath, the name given as its first argument, and the
// file's path relative to the data root.
struct Generated {
    std::string tool;
    std::string name;
    std::string path; // under the data root
};

// Pictures come from the build's own picture list, so both draw on the same set; if that file
// cannot be opened no pictures are added and the size check fails.
std::vector<Generated> Everything()
{
    std::vector<Generated> all;
    for (const char* model : {"cue1", "cue2", "table1", "table2", "table3", "room1", "room1light",
                              "room2", "room2light", "room3", "room3light"})
        all.push_back({"meshgen", model, std::string("3df/") + model + ".3df"});
    for (const char* sound : {"clickbb", "poolpot", "clicke", "hit", "info"})
        all.push_back({"soundgen", sound, std::string("wav/") + sound + ".wav"});
    for (const char* file : {"pref.dat", "contest.dat"})
        all.push_back({"pooldata", file, file});
    // The picture list the build uses: corvanta_picture(<recipe> <path>) lines.
    std::ifstream list(std::string(TEST_SOURCE_DIR) + "/../../../tools/picgen/pool_pictures.cmake");
    std::string line;
    while (std::getline(list, line)) {
        if (!line.starts_with("corvanta_picture("))
            continue;
        // Drops the 17-character prefix and the closing parenthesis, leaving "<recipe> <path>".
        std::istringstream words(line.substr(17, line.size() - 18));
        Generated g{"picgen", "", ""};
        words >> g.name >> g.path;
        all.push_back(g);
    }
    return all;
}

TEST(Generators, RunAgainTheyGiveTheBuildsBytes)
{
    const std::vector<Generated> all = Everything();
    // The fixed lists give 11 models, 5 sounds and 2 data files, so more than 140 entries needs at
    // least 123 pictures.
    ASSERT_GT(all.size(), 140u);
    const std::filesystem::path scratch = testfiles::Scratch();
    for (const Generated& g : all) {
        // Only the file name is kept; each output is compared before the next run writes its own.
        const std::filesystem::path out = scratch / std::filesystem::path(g.path).filename();
        ASSERT_TRUE(
            content::Run(content::ToolPath(g.tool).string() + " " + g.name + " " + out.string()))
            << g.tool << " " << g.name;
        const std::string again = testfiles::Read(out);
        EXPECT_FALSE(again.empty()) << g.path;
        EXPECT_TRUE(again == testfiles::Read(content::DataRoot() / g.path)) << g.path;
    }
}

TEST(Generators, UnknownNamesFailWithoutWriting)
{
    const std::filesystem::path out = testfiles::Scratch() / "nothing";
    for (const char* tool : {"meshgen", "pooldata"}) {
        // room4 is a name neither tool knows; stderr is discarded by the shell.
        EXPECT_FALSE(content::Run(content::ToolPath(tool).string() + " room4 " + out.string() +
                                  " 2>/dev/null"))
            << tool;
        EXPECT_FALSE(std::filesystem::exists(out)) << tool;
    }
}

} // namespace
