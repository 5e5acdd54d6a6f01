// Shared set-up of the control-profile tests: the application's two action tables, a shipped
// controls file written into the test's own folder, and reading files back.
#pragma once

#include "XControlProfile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using ActionTable = std::vector<std::pair<int, std::string>>;

inline const ActionTable kDefaultActions = {
    {0, "up"},  {1, "down"},  {2, "right"}, {3, "left"},   {4, "fp"},     {5, "fs"},
    {6, "esc"}, {7, "xaxis"}, {8, "yaxis"}, {9, "strafe"}, {19, "pause"}, {20, "sshot"}};

inline const ActionTable kMenuActions = {
    {10, "menu_up"},        {11, "menu_down"},  {12, "menu_accept"}, {15, "menu_updown"},
    {18, "menu_rightleft"}, {16, "menu_xaxis"}, {17, "menu_yaxis"},  {13, "menu_mouse_accept"},
    {6, "menu_esc"},        {20, "sshot"}};

inline void AddActions(XControlProfile& profile, const ActionTable& table)
{
    for (const auto& [id, name] : table) {
        profile.AddAction(id, name);
    }
}

inline std::filesystem::path TestFolder()
{
    return std::filesystem::path(std::getenv("XDG_DATA_HOME"));
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Writes a shipped controls file for a test and returns its absolute path.
inline std::string WriteShipped(std::string_view xml)
{
    const std::filesystem::path path = TestFolder() / "shipped" / "controls.xml";
    WriteBytes(path, xml);
    return path.string();
}

// Points the data root at the committed content for the life of the object.
class BundledDataRoot {
public:
    BundledDataRoot()
    {
        const char* old = std::getenv("QUELLBAY_DATA_DIR");
        hadOld_ = old != nullptr;
        old_ = hadOld_ ? old : "";
        setenv("QUELLBAY_DATA_DIR", (std::string(TEST_SOURCE_DIR) + "/../../data/quellbay").c_str(),
               1);
    }
    ~BundledDataRoot()
    {
        if (hadOld_) {
            setenv("QUELLBAY_DATA_DIR", old_.c_str(), 1);
        } else {
            unsetenv("QUELLBAY_DATA_DIR");
        }
    }
    BundledDataRoot(const BundledDataRoot&) = delete;
    BundledDataRoot& operator=(const BundledDataRoot&) = delete;

    static std::filesystem::path File()
    {
        return std::filesystem::path(TEST_SOURCE_DIR) /
               "../../data/quellbay/resources/controls.xml";
    }

private:
    bool hadOld_ = false;
    std::string old_;
};
