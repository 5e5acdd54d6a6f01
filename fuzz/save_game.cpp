// Feeds arbitrary save games to the save reader and the player blocks it hands out, and
// arbitrary player names to the save-name maker. The input is two names and the document,
// separated by NUL bytes. A made file name must stay a bare name of the player data folder,
// differ for different name pairs and be refused back by nothing but its size.
#include "SaveGameFile.h"
#include "SaveGameName.h"
#include "XMLError.h"
#include "XPaths.h"
#include "objects/Player.h"
#include "quellbay_root.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

constexpr const char* kSaveName = "fuzz.sav";

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string_view NextPart(std::string_view& input)
{
    const std::size_t nul = input.find('\0');
    const std::string_view part = input.substr(0, nul);
    input = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
    return part;
}

void CheckName(std::string_view name1, std::string_view name2)
{
    const std::string file = SaveGameFileName(name1, true, name2, !name2.empty());
    if (file.empty())
        return;
    Check(file.ends_with(kSaveGameExtension));
    Check(file.find_first_of("/\\*?:") == std::string::npos);
    Check(file != "." && file != ".." && file.find("..") == std::string::npos);
    for (const char c : file)
        Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    // "_" only joins two names, so a pair never meets a single name.
    Check((file.find('_') != std::string::npos) == !name2.empty());
    Check(SafeSaveName(name1) != SafeSaveName(std::string(name1) + "_"));
    if (!name2.empty())
        Check(file == SafeSaveName(name1) + "_" + SafeSaveName(name2) + kSaveGameExtension);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The saved character is read through the data root's creature files.
    fuzzroot::Prepare();
    std::filesystem::create_directories(PlayerDataFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view name1 = NextPart(input);
    const std::string_view name2 = NextPart(input);
    CheckName(name1, name2);

    {
        std::ofstream file(PlayerDataFolder() / kSaveName, std::ios::binary | std::ios::trunc);
        file << input;
    }
    SaveGameFile save;
    if (!save.Load(kSaveName))
        return 0;
    Check(IsKnownDifficulty(save.GetDifficulty()));
    Check(save.GetPlayer(0) != nullptr || save.GetPlayer(1) != nullptr);
    for (int slot = 0; slot < SaveGameFile::kSlots; ++slot) {
        const XXMLNode* element = save.GetPlayer(slot);
        if (element == nullptr)
            continue;
        Player player;
        try {
            if (player.Load(nullptr, *element))
                Check(player.GetCharacter() != nullptr);
        } catch (const XMLError&) {
            // A missing element refuses the player; the session reports it.
        }
    }
    return 0;
}
