/*
 * Tests how XCommandLine splits a line into words and finds them, and how XApplicationMain goes
 * from Init to Run. The split cases run as one parameterized suite, and the printer names each
 * case by its text. The application tests create a ScriptedApplication, which is
 * XApplication::Instance() while it lives. They check that the log is shut down after the entry
 * returns, whether Init succeeded or not.
 */
#include "XApplication.h"
#include "XCommandLine.h"
#include "XLogManager.h"
#include "XPaths.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct SplitCase {
    const char* text;
    std::vector<std::string> words;
};

// The command line as an escaped literal, so each case's test name is readable and stable.
void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << (c.text != nullptr ? testing::PrintToString(std::string(c.text)) : "null");
}

class CommandLineSplit : public testing::TestWithParam<SplitCase> {};

// Each case expects Parse to succeed, even on null text, and compares the count and every word.
// "\"quoted\"tail" gives two words because a closing quote ends a word, while a quote inside a
// word, as in mid"quote", stays part of it.
TEST_P(CommandLineSplit, GivesTheWords)
{
    XCommandLine line;
    EXPECT_TRUE(line.Parse(GetParam().text));
    EXPECT_EQ(line.GetCount(), static_cast<int>(GetParam().words.size()));
    for (int i = 0; i < line.GetCount(); ++i) {
        EXPECT_EQ(line.GetArg(i), GetParam().words[static_cast<std::size_t>(i)]) << "word " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineSplit,
    testing::Values(SplitCase{nullptr, {}}, SplitCase{"", {}}, SplitCase{"   ", {}},
                    SplitCase{"log 10", {"log", "10"}},
                    SplitCase{"   windowed    nomusic   ", {"windowed", "nomusic"}},
                    SplitCase{"a\tb c", {"a\tb", "c"}},
                    SplitCase{"\"two words\" x", {"two words", "x"}},
                    SplitCase{"\"runs to the end", {"runs to the end"}}, SplitCase{"\"\"", {""}},
                    SplitCase{"\"\" x", {"", "x"}}, SplitCase{"\"quoted\"tail", {"quoted", "tail"}},
                    SplitCase{"mid\"quote\" y", {"mid\"quote\"", "y"}}));

// FindArg matches whole words with case and gives the first index: "log" is 0 rather than 3, "Log"
// is 2 and the prefix "lo" is -1. GetArg gives "" for any index out of range, so
// GetArg(FindArg(...) + 1) can read a following value without a bounds check.
TEST(CommandLineSearch, FindArgAndGetArgStayInBounds)
{
    XCommandLine line;
    line.Parse("log 7 Log log");
    EXPECT_EQ(line.FindArg("log"), 0);
    EXPECT_EQ(line.FindArg("Log"), 2);
    EXPECT_EQ(line.FindArg("lo"), -1);
    EXPECT_EQ(line.GetArg(line.FindArg("log") + 1), "7");
    EXPECT_EQ(line.GetArg(4), "");
    EXPECT_EQ(line.GetArg(-1), "");

    XCommandLine empty;
    empty.Parse("");
    EXPECT_EQ(empty.FindArg(""), -1);
    EXPECT_EQ(empty.GetArg(0), "");
}

// Init logs a line so a test can see later whether the log file was emptied, and returns
// initResult. Run counts its calls and returns 7, so the test can see that XApplicationMain passes
// Run's result through.
class ScriptedApplication : public XApplication {
public:
    bool Init() override
    {
        XLogManager::Instance()->Log(1, "init ran");
        return initResult;
    }
    int Run() override
    {
        ++runs;
        return 7;
    }
    bool initResult = true;
    int runs = 0;
};

// argv[0] is left out of the command line, so three entries give two words. The quoted argument
// keeps its quotes: each argument is expected to arrive as given, not split again.
TEST(ApplicationEntry, RunsAfterSuccessfulInitWithTheArguments)
{
    ScriptedApplication application;
    ASSERT_EQ(XApplication::Instance(), &application);
    const char* argv[] = {"quellbay", "log", "\"x y\""};
    EXPECT_EQ(XApplicationMain(3, argv), 7);
    EXPECT_EQ(application.runs, 1);
    EXPECT_FALSE(XLogManager::IsRunning());
    EXPECT_EQ(application.GetCommandLine().GetCount(), 2);
    EXPECT_EQ(application.GetCommandLine().GetArg(1), "\"x y\"");
}

TEST(ApplicationEntry, FailedInitSkipsRunFailsAndShutsTheLogDown)
{
    // The log is shut down first so the log made afterwards starts empty. After Init fails, the
    // entry must return non-zero without calling Run.
    XLogManager::Shutdown();
    ScriptedApplication application;
    application.initResult = false;
    const char* argv[] = {"quellbay"};
    EXPECT_NE(XApplicationMain(1, argv), 0);
    EXPECT_EQ(application.runs, 0);
    EXPECT_FALSE(XLogManager::IsRunning());

    // A log that was shut down is made afresh, emptying the file of the earlier one.
    XLogManager::Instance()->Log(1, "after");
    const std::string path = XLogManager::Instance()->GetLog()->GetFilePath();
    XLogManager::Shutdown();
    const std::string text = testfiles::Read(path);
    EXPECT_EQ(text.find("init ran"), std::string::npos);
    EXPECT_NE(text.find("after"), std::string::npos);
}

TEST(ApplicationEntry, DestroyedApplicationIsNoLongerRegistered)
{
    {
        ScriptedApplication application;
        EXPECT_TRUE(application.IsActive());
        EXPECT_EQ(application.ExeFileName(), GetExeFileName());
        EXPECT_FALSE(application.ExeDirectory().empty());
    }
    EXPECT_EQ(XApplication::Instance(), nullptr);
    // With no application registered, the entry fails even when given no arguments at all.
    EXPECT_NE(XApplicationMain(0, nullptr), 0);
}

} // namespace
