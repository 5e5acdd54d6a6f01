// A stand-in xdg-open first on PATH for one scope, with the non-interactive switch lifted so the
// real opener runs: a script in a fresh folder of the test's data home that writes its
// arguments, one a line, and then exits with 0 or 3 or keeps running for a few seconds (its
// output closed, so nothing waits on it). The real xdg-open with no browser to hand a page to
// tries its candidates for seconds before it exits 3; a delay makes the stand-in take that long.
#pragma once

#include "KSystem.h"
#include "test_files.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/stat.h>

namespace testfiles {

class StandInOpener {
public:
    enum class Ends { Fails, Succeeds, Stays };

    // delaySeconds: how long it works before it exits; 0 = at once. Not used with Stays.
    explicit StandInOpener(Ends ends, int delaySeconds = 0)
        : folder_(MakeFolder(ends, delaySeconds)), path_("PATH", SearchPath().c_str())
    {
    }

    // What the stand-in was given; empty when it has not run (yet).
    std::string Asked() const { return Read(folder_ / "asked"); }

    static const char* Name(Ends ends)
    {
        return ends == Ends::Fails ? "exits 3" : ends == Ends::Succeeds ? "exits 0" : "stays";
    }

private:
    static std::filesystem::path MakeFolder(Ends ends, int delaySeconds)
    {
        std::string pattern = (Scratch() / "opener-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        const std::filesystem::path folder = made != nullptr ? made : pattern;
        const std::string delay =
            delaySeconds > 0 && ends != Ends::Stays
                ? "exec </dev/null >/dev/null 2>&1\nsleep " + std::to_string(delaySeconds) + "\n"
                : std::string();
        const std::string tail = ends == Ends::Fails ? delay + "exit 3\n"
                                 : ends == Ends::Succeeds
                                     ? delay + "exit 0\n"
                                     : "exec sleep 3 </dev/null >/dev/null 2>&1\n";
        const std::filesystem::path script = folder / "xdg-open";
        Write(script,
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (folder / "asked").string() + "'\n" + tail);
        chmod(script.c_str(), 0755);
        return folder;
    }
    std::string SearchPath() const
    {
        const char* old = std::getenv("PATH");
        return folder_.string() + ":" + (old != nullptr ? old : "/usr/bin:/bin");
    }

    std::filesystem::path folder_;
    ScopedEnv path_;
    ScopedEnv interactive_{"QUELLBAY_NONINTERACTIVE", nullptr};
};

// Waits, with a bound, until no xdg-open is reaped in the background any more.
inline bool AllViewersEnded()
{
    for (int i = 0; i < 6000 && KSystem::ViewersStarting() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return KSystem::ViewersStarting() == 0;
}

} // namespace testfiles
