// The real program started where no window can be shown: it must say so and end with status
// 1, not run on unseen. The video driver is left to SDL, as a player's machine leaves it.
#include "program_process.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(ProgramStart, NoReachableDisplayTakesTheGraphicsFailurePath)
{
    // Display 987 names no server (no X socket is there); nothing forces a driver.
    ASSERT_FALSE(fs::exists("/tmp/.X11-unix/X987")) << "a server answers on :987";
    testfiles::ScopedEnv display("DISPLAY", ":987");
    testfiles::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    testfiles::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    testfiles::ScopedEnv accel("QUELLBAY_FORCE_NO_ACCEL", nullptr);
    testfiles::ScopedEnv dataDir("QUELLBAY_DATA_DIR", nullptr);
    testfiles::ScopedEnv boxes("QUELLBAY_NONINTERACTIVE", "1");
    const fs::path errors = testfiles::Scratch() / "stderr.txt";
    testsupport::ProgramProcess program({QUELLBAY_STAGE_DIR "/quellbay", "windowed"}, errors, {},
                                        testsupport::StandardOutput::Dropped);
    ASSERT_TRUE(program.Started());
    const fs::path log =
        fs::path(std::getenv("XDG_DATA_HOME")) / "quellbay" / "Logs" / "quellbay.log";
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)))
        << "it ran on with no window to show: " << testfiles::Read(log);
    EXPECT_EQ(program.ExitStatus(), 1);
    // The graphics-failure dialog (its text goes to standard error here), then More
    // Information, its default.
    const std::string said = testfiles::Read(errors);
    EXPECT_NE(said.find("Your computer is not ready to play Quellbay."), std::string::npos) << said;
    EXPECT_NE(testfiles::Read(log).find("no display to show a window on"), std::string::npos)
        << testfiles::Read(log);
}

} // namespace
