// A scratch folder for the fuzz targets that must read their input from a file: in memory
// (/dev/shm) when it can be, removed when the fuzzer exits. Header only, so that the quellbay and
// corvanta targets can both use it without sharing a library.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzing {

// Makes the folder once per process ("<tag>" names it in a listing) and returns its path; aborts
// when no folder can be made, since no input could then be read.
inline const std::string& ScratchFolder(const std::string& tag)
{
    static const std::string made = [&tag] {
        for (const char* parent : {"/dev/shm", "/tmp"}) {
            std::string pattern = std::string(parent) + "/fuzz-" + tag + "-XXXXXX";
            if (mkdtemp(pattern.data()) != nullptr)
                return pattern;
        }
        std::abort();
    }();
    static const bool cleanup = std::atexit([] {
                                    std::error_code error;
                                    std::filesystem::remove_all(made, error);
                                }) == 0;
    (void)cleanup;
    return made;
}

} // namespace fuzzing
