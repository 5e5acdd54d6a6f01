// The bundled campaign of the build tree's data root for the checks that use the program's own
// loaders: a headless session with the session's screens as passive handlers, the bundled
// character, and the log lines that tell of something a loader could not use.
#pragma once

#include "Game.h"
#include "XGraphics.h"

#include "game_files_support.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace campaigntest {

inline constexpr const char* kCharacter = "tessaclamp.xml";

// The lines of the log that tell of a file or value a loader could not use.
std::string FailureLines(const std::string& log);

class BundledCampaign : public testing::Test {
protected:
    BundledCampaign();

    // Files below resources/ with that extension, written "dir\name" as the data names them.
    std::vector<std::string> Files(const std::string& extension) const;
    // A session with the campaign's texts and one player on the bundled character, no level.
    std::unique_ptr<Game> SessionWithCharacter();

    const std::filesystem::path resources = std::filesystem::path(QUELLBAY_STAGE_DIR) / "resources";
    const testfiles::ScopedEnv dataRoot{"QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR};
    const gamefiles::LogCapture log;
    XGraphics graphics;
    sessiontest::FakeHost host;
};

} // namespace campaigntest
