// Helpers of the tests of the game's data files: a fresh log whose text a test can read, and a
// data root in the test's scratch folder where fixtures are written under resources/.
#pragma once

#include "XLogManager.h"

#include "test_files.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace gamefiles {

// A new log for one test, quiet on the console; its file lives in the test's data home.
class LogCapture {
public:
    LogCapture()
    {
        XLogManager::Shutdown();
        XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
    }
    ~LogCapture() { XLogManager::Shutdown(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const
    {
        return testfiles::Read(XLogManager::Instance()->GetLog()->GetFilePath());
    }
    bool Has(std::string_view part) const { return Text().find(part) != std::string::npos; }
};

// QUELLBAY_DATA_DIR pointed at a scratch folder for one test.
class ScratchDataRoot {
public:
    ScratchDataRoot() : root_(testfiles::Scratch() / "data"), env_("QUELLBAY_DATA_DIR", nullptr)
    {
        std::filesystem::create_directories(root_ / "resources" / "maps");
        setenv("QUELLBAY_DATA_DIR", root_.c_str(), 1);
    }

    // Writes bytes to resources/<relative> (forward slashes).
    bool Write(const std::string& relative, std::string_view bytes) const
    {
        const std::filesystem::path path = root_ / "resources" / relative;
        std::filesystem::create_directories(path.parent_path());
        return testfiles::Write(path, bytes);
    }

private:
    std::filesystem::path root_;
    testfiles::ScopedEnv env_; // restores the variable afterwards
};

} // namespace gamefiles
