/*
 * Tests a log that writes stamped lines to a file in a given folder, dropping lines above its
 * level. Each log gets an injected clock, so stamps and dated file names can be compared exactly.
 * Every fixture log turns console output off right after it is built, so only the file receives
 * lines. The manager tests call Shutdown before Instance so each one starts from a freshly built
 * manager, and they call it again at the end.
 */
#include "XLog.h"
#include "XLogManager.h"
#include "XPaths.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Fixed clock handed to every log; its millisecond value of 42 shows up as ".042" in the stamp.
XLocalTime NineFiveThree()
{
    XLocalTime time;
    time.year = 2004;
    time.month = 9;
    time.day = 30;
    time.hour = 9;
    time.minute = 5;
    time.second = 3;
    time.millisecond = 42;
    return time;
}

// Prefix of every stamped line: hour, minute and second, the milliseconds, four spaces, then the
// log name and a colon.
constexpr const char* kStamp = "09:05:03.042    quellbay: ";

// A log on a fresh folder with a fixed clock and the console kept quiet.
class LogFixture : public testing::Test {
protected:
    std::unique_ptr<XLog> MakeLog(unsigned level)
    {
        // The false here keeps the plain file name; the dated-name test passes true and gets the
        // clock's digits added to the name.
        auto log = std::make_unique<XLog>("quellbay", level, false, folder, NineFiveThree);
        log->UseConsoleOutput(false);
        return log;
    }
    std::string FileText() const { return testfiles::Read(folder / "quellbay.log"); }

    std::filesystem::path folder = testfiles::Scratch() / "Logs";
};

TEST_F(LogFixture, WritesALineWhenItsLevelIsAtMostTheLogLevel)
{
    auto log = MakeLog(5);
    ASSERT_TRUE(log->HasFile());
    const struct {
        int level;
        bool written;
    } cases[] = {{1, true}, {5, true}, {6, false}, {10, false}, {0, true}, {-1, false}};
    for (const auto& c : cases) {
        // The trailing bar stops "level 1" from matching inside "level 10" when the text is
        // searched.
        log->Log(c.level, "level " + std::to_string(c.level) + "|");
    }
    const std::string text = FileText();
    for (const auto& c : cases) {
        const std::string marker = "level " + std::to_string(c.level) + "|";
        EXPECT_EQ(text.find(marker) != std::string::npos, c.written) << marker;
    }
    // The formatted and raw forms must obey the level too, so the file text stays exactly as
    // before.
    log->LogFormat(6, "dropped %d", 1);
    log->LogRaw(6, "dropped raw");
    EXPECT_EQ(FileText(), text);
}

TEST_F(LogFixture, StampsLinesWithTheInjectedClock)
{
    auto log = MakeLog(5);
    log->Log(1, "Initializing");
    EXPECT_EQ(FileText(), std::string(kStamp) + "Initializing\r\n");
    EXPECT_EQ(log->TimeStamp(), "09:05:03.042");
}

TEST_F(LogFixture, FormatPrefixesDropStampAndLineEnd)
{
    const struct {
        const char* format;
        std::string expected;
    } cases[] = {
        {"value %d", std::string(kStamp) + "value 7\r\n"},
        {"`~%d", "7"},
        {"~`%d", "7"},
        {"`%d", "7\r\n"},
        {"~%d", std::string(kStamp) + "7"},
        {"``~~%d", "7"},
    };
    // A leading backquote drops the stamp and a leading tilde drops the CRLF. Both together, in
    // either order, drop both, and doubling them changes nothing.
    for (const auto& c : cases) {
        std::filesystem::remove(folder / "quellbay.log");
        auto log = MakeLog(5);
        log->LogFormat(1, c.format, 7);
        EXPECT_EQ(FileText(), c.expected) << c.format;
    }
    auto log = MakeLog(5);
    // A format of a lone tilde still writes the stamp, with no text and no line end.
    log->LogFormat(1, "~");
    EXPECT_EQ(FileText(), kStamp);
}

TEST_F(LogFixture, TestAndRawLinesKeepTheirOwnForms)
{
    auto log = MakeLog(0);
    EXPECT_FALSE(log->LogTest(false, "`grave"));
    EXPECT_TRUE(log->LogTest(true, "fine"));
    log->LogRaw(0, "raw");
    // The FAIL line is unstamped and keeps the backquote inside its text, the PASS line is
    // stamped, and the raw line has no stamp and ends in a bare LF.
    EXPECT_EQ(FileText(), "FAIL: `grave\r\n" + std::string(kStamp) + "PASS: fine\r\nraw\n");
}

TEST_F(LogFixture, CutsAnOverLongFormattedLineToTheBuffer)
{
    auto log = MakeLog(5);
    const std::string longText(5000, 'x');
    log->LogFormat(1, "%s", longText.c_str());
    std::string text = FileText();
    // The buffer limits the whole line, stamp and CRLF included, so the 5000 characters are cut
    // short rather than split across lines.
    EXPECT_LT(text.size(), XLog::kLineBufferSize);
    EXPECT_EQ(text.rfind(kStamp, 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

    log->LogFormat(1, "`~%s", longText.c_str());
    // The second line follows the first in the file, so its bytes start at the first line's
    // length. With no stamp and no line end, the x's alone fill the buffer, three short of its
    // size.
    const std::string bare = FileText().substr(text.size());
    EXPECT_EQ(bare, std::string(XLog::kLineBufferSize - 3, 'x'));
}

TEST_F(LogFixture, ANewLogEmptiesTheFileOfTheLastRun)
{
    // Each new log empties the file of the same name, so only the second run's line is left.
    MakeLog(5)->Log(1, "first run");
    MakeLog(5)->Log(1, "second run");
    EXPECT_EQ(FileText(), std::string(kStamp) + "second run\r\n");
}

TEST_F(LogFixture, TimeStampedFileNameCarriesDateAndTime)
{
    XLog log("quellbay", 5, true, folder, NineFiveThree);
    // The log name is followed by year, month, day, hour, minute and second digits taken from the
    // injected clock.
    EXPECT_EQ(std::filesystem::path(log.GetFilePath()).filename(), "quellbay_20040930090503.log");
    EXPECT_TRUE(log.HasFile());
}

TEST_F(LogFixture, RunsOnWithoutAFileWhenTheFolderCannotBeMade)
{
    // A plain file where the folder must go makes the Logs folder impossible to create.
    testfiles::Write(testfiles::Scratch() / "blocker", "a file, not a folder");
    XLog log("quellbay", 5, false, testfiles::Scratch() / "blocker" / "Logs", NineFiveThree);
    EXPECT_FALSE(log.HasFile());
    // This log keeps its console output on, so the line still reaches standard output, unchanged
    // in form.
    testing::internal::CaptureStdout();
    log.Log(1, "still here");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(kStamp) + "still here\r\n");
}

TEST_F(LogFixture, DebugChannelGoesToStandardErrorOnlyWhenAskedFor)
{
    for (const char* setting : {"1", "0"}) {
        testfiles::ScopedEnv env("QUELLBAY_DEBUG_OUTPUT", setting);
        auto log = MakeLog(5);
        testing::internal::CaptureStderr();
        log->Log(1, "debug");
        const std::string err = testing::internal::GetCapturedStderr();
        // With the variable at "1" each line is copied to standard error; with "0" that exact line
        // must not appear there.
        EXPECT_EQ(err == std::string(kStamp) + "debug\r\n", setting[0] == '1') << err;
    }
}

TEST(LogManager, NameDropsTheExtensionAndFitsThirtyTwoCharacters)
{
    // Only the part after the last dot is dropped, and a longer name is then cut to 32 characters.
    EXPECT_EQ(XLogManager::LogNameFromFileName("quellbay"), "quellbay");
    EXPECT_EQ(XLogManager::LogNameFromFileName("quellbay.exe"), "quellbay");
    EXPECT_EQ(XLogManager::LogNameFromFileName("quellbay.1.exe"), "quellbay.1");
    EXPECT_EQ(XLogManager::LogNameFromFileName(std::string(40, 'n') + ".exe"),
              std::string(32, 'n'));
}

TEST(LogManager, WritesToLogsInThePlayerDataFolderAtLevelTwenty)
{
    // Starting from Shutdown means Instance builds a fresh manager with its default level, not one
    // left by an earlier test.
    XLogManager::Shutdown();
    XLogManager* manager = XLogManager::Instance();
    manager->GetLog()->UseConsoleOutput(false);
    // At the default level 20, level 21 is dropped; after SetLevel(5), level 6 is dropped.
    EXPECT_EQ(manager->GetLevel(), 20);
    manager->Log(20, "kept");
    manager->Log(21, "dropped");
    manager->SetLevel(5);
    manager->LogFormat(5, "formatted %s", "line");
    manager->LogFormat(6, "formatted %s", "dropped");
    const std::filesystem::path expected =
        PlayerDataFolder() / "Logs" / (XLogManager::LogNameFromFileName(GetExeFileName()) + ".log");
    EXPECT_EQ(manager->GetLog()->GetFilePath(), expected.string());
    XLogManager::Shutdown();
    // The file is read only after Shutdown, so the check covers everything the manager wrote while
    // it lived.
    const std::string text = testfiles::Read(expected);
    EXPECT_NE(text.find("kept"), std::string::npos);
    EXPECT_NE(text.find("formatted line"), std::string::npos);
    EXPECT_EQ(text.find("dropped"), std::string::npos);
}

TEST(LogManager, RunsWithoutAFileWhenThePlayerDataFolderCannotBeMade)
{
    XLogManager::Shutdown();
    const std::filesystem::path blocker = testfiles::Scratch() / "not-a-folder";
    testfiles::Write(blocker, "x");
    // Pointing the data home at a plain file stops the player data folder from being made, so the
    // manager's log has no file.
    testfiles::ScopedEnv env("XDG_DATA_HOME", blocker.c_str());
    testing::internal::CaptureStdout();
    XLogManager* manager = XLogManager::Instance();
    manager->Log(1, "console only");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(manager->GetLog()->HasFile());
    EXPECT_NE(out.find("console only"), std::string::npos);
    XLogManager::Shutdown();
}

} // namespace
