// Feeds arbitrary settings files to XIniFile and XIniReader. The first line names a change
// "environment|section|key|value"; the rest is the file. The two readers must agree, and a
// change that succeeded must read back as written (trailing blanks and tabs trimmed).
#include "XIniFile.h"
#include "XIniReader.h"
#include "quiet_log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

std::string gPath;

std::vector<std::string> SplitNames(std::string_view header)
{
    std::vector<std::string> names;
    while (names.size() < 3) {
        const std::size_t bar = header.find('|');
        names.emplace_back(header.substr(0, bar));
        header = bar == header.npos ? std::string_view() : header.substr(bar + 1);
    }
    names.emplace_back(header);
    return names;
}

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every change is synced to disk; on tmpfs that costs next to nothing.
    static char shmFolder[] = "/dev/shm/fuzz-ini-XXXXXX";
    static char tmpFolder[] = "/tmp/fuzz-ini-XXXXXX";
    const char* folder = mkdtemp(shmFolder);
    if (folder == nullptr) {
        folder = mkdtemp(tmpFolder);
    }
    if (folder == nullptr) {
        std::abort();
    }
    static std::string created;
    created = folder;
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(created, error);
    });
    setenv("XDG_DATA_HOME", folder, 1);
    fuzzing::QuietQuellbayLog();
    gPath = std::string(folder) + "/fuzz.cfg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineFeed = input.find('\n');
    const std::vector<std::string> names = SplitNames(input.substr(0, lineFeed));
    const std::string& environment = names[0];
    const std::string& section = names[1];
    const std::string& key = names[2];
    const std::string& value = names[3];
    {
        std::ofstream file(gPath, std::ios::binary | std::ios::trunc);
        if (lineFeed != input.npos) {
            file << input.substr(lineFeed + 1);
        }
    }
    XIniFile ini(gPath);
    {
        const XIniReader reader(gPath);
        Check(reader.GetString(environment, section, key, "\n") ==
              ini.GetString(environment, section, key, "\n"));
        (void)reader.GetHex(environment, section, key, 0);
    }
    if (!ini.SetString(environment, section, key, value)) {
        return 0;
    }
    // A key that begins like a comment is written but can never be found.
    if (key.starts_with(";") || key.starts_with("//")) {
        return 0;
    }
    const std::size_t last = value.find_last_not_of(" \t");
    const std::string trimmed =
        last == std::string::npos ? std::string() : value.substr(0, last + 1);
    Check(ini.GetString(environment, section, key, "\n") == trimmed);
    const XIniReader reader(gPath);
    Check(reader.GetString(environment, section, key, "\n") == trimmed);
    return 0;
}
