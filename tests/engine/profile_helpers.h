// Shared set-up of the control-profile tests: the application's two action tables, a shipped
// controls file written into the test's own folder, and a fake machine holding a profile.
#pragma once

#include "XControlProfile.h"
#include "XInputMgr.h"
#include "input_fake_backend.h"

#include "test_files.h"

#include <cstdlib>
#include <filesystem>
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

// Writes a shipped controls file for a test and returns its absolute path.
inline std::string WriteShipped(std::string_view xml)
{
    const std::filesystem::path path = TestFolder() / "shipped" / "controls.xml";
    std::filesystem::create_directories(path.parent_path());
    testfiles::Write(path, xml);
    return path.string();
}

// A fake machine with the given number of joysticks, its input manager, and profile "p" read
// from the controls file at path with the game's actions added.
struct ProfileOnMachine {
    ProfileOnMachine(int joysticks, const std::string& path)
        : machine(joysticks), input(std::move(machine.backend), 50), profile(&input, "p", path)
    {
        AddActions(profile, kDefaultActions);
    }

    FakeMachine machine;
    XInputMgr input;
    XControlProfile profile;
};

// Points the data root at the committed content for the life of the object.
class BundledDataRoot {
public:
    static std::filesystem::path File()
    {
        return std::filesystem::path(TEST_SOURCE_DIR) /
               "../../data/quellbay/resources/controls.xml";
    }

private:
    const testfiles::ScopedEnv dataRoot_{
        "QUELLBAY_DATA_DIR", (std::string(TEST_SOURCE_DIR) + "/../../data/quellbay").c_str()};
};
