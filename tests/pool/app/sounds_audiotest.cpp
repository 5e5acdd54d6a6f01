// The five sounds load in a fixed order and loading stops at the first that fails; loading
// again (a new device) replaces them all.
#include "AppTestSupport.h"

#include "test_files.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A data root holding only some of the sounds.
fs::path RootWithSounds(const std::vector<std::string>& names)
{
    const fs::path root = testfiles::Scratch() / "sounds";
    fs::create_directories(root / "wav");
    for (const std::string& name : names)
        fs::copy_file(fs::path(CORVANTA_STAGE_DIR) / "wav" / name, root / "wav" / name,
                      fs::copy_options::overwrite_existing);
    return root;
}

std::vector<bool> Loaded(const PoolGameApp& app)
{
    std::vector<bool> loaded;
    for (const auto& sound : app.sounds)
        loaded.push_back(sound != nullptr);
    return loaded;
}

} // namespace

TEST_F(AppFixture, SoundsLoadInOrderAndStopAtTheFirstMissing)
{
    struct Case {
        std::vector<std::string> files;
        std::vector<bool> loaded;
    };
    const std::vector<std::string> all = {"clickbb.wav", "poolpot.wav", "clicke.wav", "hit.wav",
                                          "info.wav"};
    const Case cases[] = {
        {all, {true, true, true, true, true}},
        {{"clickbb.wav", "poolpot.wav", "clicke.wav", "info.wav"},
         {true, true, true, false, false}}, // hit.wav missing: info.wav is not tried
        {{"poolpot.wav"}, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const fs::path root = RootWithSounds(c.files);
        setenv("CORVANTA_DATA_DIR", root.c_str(), 1);
        app.LoadSounds();
        if (!app.soundManager->IsOpen())
            GTEST_SKIP() << "no audio device, even the dummy one";
        EXPECT_EQ(Loaded(app), c.loaded) << c.files.size() << " files";
        app.PlaySound(PoolGameApp::GameOver); // harmless when absent
        fs::remove_all(root);
    }
    app.ReleaseSounds();
    EXPECT_EQ(app.soundManager, nullptr);
    EXPECT_EQ(Loaded(app), std::vector<bool>(5, false));
}
