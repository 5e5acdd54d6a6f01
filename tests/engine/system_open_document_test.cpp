// Opening a document through the real opener, with stand-ins for xdg-open first on PATH: a
// viewer counts as started only when xdg-open exits 0 or is still running after the short wait;
// one that fails at once, or no xdg-open at all, is reported as not started.
#include "KSystem.h"

#include "stand_in_opener.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

} // namespace
