// Feeds arbitrary documents to IniFile: the first line names a section and a key ("S|K"), the
// rest is the document. Lookups must stay inside it and a value that was set must read back
// as written (cut at the first byte that ends a value).
#include "IniFile.h"

#include "Hooks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused names are logged to debug.txt: keep that out of the real user folder.
    static char folder[] = "/tmp/fuzz-inifile-XXXXXX";
    if (mkdtemp(folder) != nullptr) {
        setenv("XDG_DATA_HOME", folder, 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
    }
    platform::CurrentHooks().messageBox = [](const platform::MessageBoxRequest&) { return 1; };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view header = input.substr(0, std::min(lineEnd, input.size()));
    const std::string_view document =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
    const std::size_t bar = header.find('|');
    const std::string_view section = header.substr(0, std::min(bar, header.size()));
    const std::string_view key =
        bar == std::string_view::npos ? std::string_view("k") : header.substr(bar + 1);

    IniFile ini;
    ini.OpenBytes("fuzz.cvf", document);
    const int at = ini.FindSection(section);
    if (at > static_cast<int>(ini.Bytes().size()))
        std::abort();
    const int value = ini.FindKey(at, key);
    if (value > static_cast<int>(ini.Bytes().size()))
        std::abort();
    ini.GetString(section, key);
    ini.GetInt(section, key);

    const std::string written = "v;1";
    if (ini.SetString(section, key, written) && ini.GetString(section, key) != "v")
        std::abort();
    return 0;
}
