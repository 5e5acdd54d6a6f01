/*
 * Checks the platform hooks: message boxes that print and answer with their default in a
 * non-interactive run, ScopedHooks that swap in chosen functions and put the old ones back, and
 * opening a document through xdg-open with the name passed as a single argument.
 */
#include "Hooks.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

TEST(Hooks, NonInteractiveBoxesPrintAndTakeTheDefault)
{
    // Captures stderr so the printed title and text can be searched.
    testing::internal::CaptureStderr();
    const int result = platform::ShowMessageBox(
        {"Start anew?", "3D Corvanta", platform::MessageButtons::YesNo, platform::MessageResultNo});
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, platform::MessageResultNo);
    EXPECT_NE(printed.find("Start anew?"), std::string::npos);
    EXPECT_NE(printed.find("3D Corvanta"), std::string::npos);
}

TEST(Hooks, ScopedHooksReplaceOnlyWhatTheyNameAndRestore)
{
    const std::uint32_t before = platform::Milliseconds();
    {
        // Only seconds and sleep are set; the Milliseconds call below still reads the real clock.
        platform::Hooks fake;
        fake.seconds = [] { return 42.5; };
        fake.sleep = [](std::uint32_t) {};
        const platform::ScopedHooks scoped(fake);
        EXPECT_EQ(platform::Seconds(), 42.5);
        platform::SleepMilliseconds(60000); // would hang the test without the fake
        EXPECT_GE(platform::Milliseconds(), before);
    }
    EXPECT_LT(platform::Seconds(), 42.0 * 60 * 60); // the real clock is back
}

TEST(Hooks, OpenDocumentStartsXdgOpenWithoutAShell)
{
    // A stand-in xdg-open first on PATH records its argument.
    const std::filesystem::path bin = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path record = bin / "opened.txt";
    {
        // The script writes to a .part file and then renames it, so the polling loop never reads a
        // half-written record.
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << ".part'\nmv '"
               << record.string() << ".part' '" << record.string() << "'\n";
    }
    // owner_all makes the script executable.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH");
    // Putting the folder first on PATH makes its xdg-open the one found.
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    const bool started = platform::DefaultHooks().openDocument("manual.htm; rm -rf x");
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    // The opener runs on its own, so the test waits up to 500 x 10 ms, five seconds, for the
    // record to appear.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string argument = testfiles::Read(record);
    EXPECT_EQ(argument, "manual.htm; rm -rf x"); // one argument, never shell text
}
