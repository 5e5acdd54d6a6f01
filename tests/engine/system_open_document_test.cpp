// Opening a document through the real opener, with stand-ins for xdg-open first on PATH: a
// viewer counts as started only when xdg-open exits 0 or is still running after the short wait;
// one that fails within the wait, or no xdg-open at all, is reported as not started. One that
// fails later (the real xdg-open without a browser tries for seconds) is recorded and logged
// for the main thread to take.
#include "KSystem.h"
#include "XLogManager.h"

#include "stand_in_opener.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using testfiles::StandInOpener;

TEST(KSystemOpenDocument, StartedOnlyWhenXdgOpenSucceedsOrStays)
{
    // A target a shell would split or run: it must reach xdg-open as one argument.
    const std::string target = "/help folder/page.htm; touch x";
    struct Case {
        StandInOpener::Ends ends;
        bool started;
    };
    for (const Case& c :
         {Case{StandInOpener::Ends::Fails, false}, Case{StandInOpener::Ends::Succeeds, true},
          Case{StandInOpener::Ends::Stays, true}}) {
        const StandInOpener opener(c.ends);
        EXPECT_EQ(KSystem::OpenDocument(target, false), c.started) << StandInOpener::Name(c.ends);
        if (c.ends != StandInOpener::Ends::Stays) {
            EXPECT_EQ(opener.Asked(), target + "\n") << StandInOpener::Name(c.ends);
        }
    }
}

TEST(KSystemOpenDocument, NoXdgOpenOnPathIsNotStarted)
{
    const std::filesystem::path empty = testfiles::Scratch() / "no-opener";
    std::filesystem::create_directories(empty);
    const testfiles::ScopedEnv path("PATH", empty.c_str());
    const testfiles::ScopedEnv interactive("QUELLBAY_NONINTERACTIVE", nullptr);
    EXPECT_FALSE(KSystem::OpenDocument("https://example.invalid/", true));
}

class KSystemLateViewer : public testing::Test {
protected:
    KSystemLateViewer()
    {
        XLogManager::Shutdown();
        XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
    }
    ~KSystemLateViewer() override { XLogManager::Shutdown(); }
    static std::string LogText()
    {
        return testfiles::Read(XLogManager::Instance()->GetLog()->GetFilePath());
    }
};

TEST_F(KSystemLateViewer, FailuresAfterTheWaitAreRecordedInTheOrderTheyEndAndLogged)
{
    KSystem::TakeLateViewerFailures(); // of earlier tests
    using Ends = StandInOpener::Ends;
    struct Case {
        Ends ends;
        int seconds; // before the stand-in exits
        const char* target;
    };
    // All three are in flight at once; the later one started ends first.
    const Case cases[] = {
        {Ends::Fails, 3, "/help folder/page.htm"},
        {Ends::Succeeds, 1, "https://example.invalid/found"},
        {Ends::Fails, 1, "https://example.invalid/none"},
    };
    for (const Case& c : cases) {
        const StandInOpener opener(c.ends, c.seconds);
        EXPECT_TRUE(KSystem::OpenDocument(c.target, false)) << c.target << ": still running";
    }
    ASSERT_TRUE(testfiles::AllViewersEnded());
    // Only the failures of this test's targets: stand-ins of earlier tests may still end.
    std::vector<KViewerFailure> failures = KSystem::TakeLateViewerFailures();
    std::erase_if(failures, [&](const KViewerFailure& failure) {
        return std::none_of(std::begin(cases), std::end(cases),
                            [&](const Case& c) { return failure.target == c.target; });
    });
    ASSERT_EQ(failures.size(), 2u);
    const char* const failed[] = {"https://example.invalid/none", "/help folder/page.htm"};
    for (std::size_t i = 0; i < failures.size(); ++i) {
        EXPECT_EQ(failures[i].target, failed[i]);
        EXPECT_EQ(failures[i].status, 3) << failed[i];
        EXPECT_FALSE(failures[i].signalled) << failed[i];
        EXPECT_NE(LogText().find(std::string("xdg-open could not open ") + failed[i] +
                                 " (exit status 3) after the game gave way to it"),
                  std::string::npos)
            << failed[i] << "\n"
            << LogText();
    }
    EXPECT_TRUE(KSystem::TakeLateViewerFailures().empty()) << "each failure is taken once";
}

} // namespace
