#include "quellbay_root.h"

#include "XGraphics.h"
#include "XLogManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace fuzzroot {
namespace {

std::string gRoot;
std::unique_ptr<XGraphics> gGraphics;

std::string Picture(int width, int height)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    bytes.append(static_cast<std::size_t>(width * height * 4), '\x7f');
    return bytes;
}

std::string FontWidths()
{
    std::string text = "[Char Widths]\ncolorkey=0\n";
    for (int c = 0; c < 256; ++c)
        text += std::to_string(c) + "=" + std::to_string(4 + c % 9) + "\n";
    return text;
}

// The bundled object and menu files as they are, and every picture and font they name as a
// stand-in, each written once.
void WriteStandIns()
{
    const fs::path resources = fs::path(FUZZ_SOURCE_DIR) / "data" / "quellbay" / "resources";
    const std::regex picture(R"([A-Za-z0-9_\\/]+\.(tga|png|TGA|PNG))");
    const std::regex font(R"(fnt_[A-Za-z0-9_]+)");
    std::set<std::string> pictures;
    std::set<std::string> fonts;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(resources, error)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        const std::string extension = entry.path().extension().string();
        if (extension == ".xml" || extension == ".mnu")
            WriteResource(entry.path().lexically_relative(resources).string(), text);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), picture);
             it != std::sregex_iterator(); ++it)
            pictures.insert(it->str());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), font);
             it != std::sregex_iterator(); ++it)
            fonts.insert(it->str());
    }
    const std::string standIn = Picture(128, 128);
    for (const std::string& name : pictures)
        WriteResource(name, standIn);
    const std::string glyphs = Picture(256, 256);
    const std::string widths = FontWidths();
    for (const std::string& stem : fonts) {
        WriteResource(stem + ".tga", glyphs);
        WriteResource(stem + ".ini", widths);
    }
}

} // namespace

void WriteResource(std::string_view name, std::string_view bytes)
{
    std::string relative(name);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const fs::path path = fs::path(gRoot) / "resources" / relative;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Prepare()
{
    if (!gRoot.empty())
        return;
    static char folder[] = "/dev/shm/fuzz-quellbay-XXXXXX";
    static char fallback[] = "/tmp/fuzz-quellbay-XXXXXX";
    const char* made = mkdtemp(folder);
    if (made == nullptr)
        made = mkdtemp(fallback);
    if (made == nullptr)
        std::abort();
    gRoot = made;
    std::atexit([] {
        std::error_code error;
        fs::remove_all(gRoot, error);
    });
    setenv("QUELLBAY_DATA_DIR", made, 1);
    setenv("XDG_DATA_HOME", made, 1);
    XLog* log = XLogManager::Instance()->GetLog();
    log->UseConsoleOutput(false);
    log->UseFileOutput(false);
    WriteStandIns();
    gGraphics = std::make_unique<XGraphics>();
    gGraphics->InitHeadless(640, 480);
}

XGraphics* Graphics()
{
    return gGraphics.get();
}

} // namespace fuzzroot
