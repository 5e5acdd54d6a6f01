// The scancode table against the key codes the controls file stores and the key names the
// options screen shows.
#include "XControlProfile.h"
#include "XScancodeTable.h"

#include <SDL2/SDL_keyboard.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Walks the whole table once: every scancode may appear only once, every key code must be nonzero
// and come from a single scancode, and the lookup must agree with each row.
TEST(InputScancodeTable, IsInjectiveAndReachesEveryNamedKey)
{
    std::set<int> scancodes;
    // Maps each key code to the first scancode that gave it, so a clash can name both scancodes.
    std::map<int, SDL_Scancode> owners;
    for (const XScancodeMapping& m : ScancodeTable()) {
        EXPECT_TRUE(scancodes.insert(m.scancode).second) << "scancode " << m.scancode << " twice";
        EXPECT_NE(m.keyCode, 0);
        // emplace never overwrites: when the key code is already taken, it points at the earlier
        // owner and fresh is false.
        const auto [it, fresh] = owners.emplace(m.keyCode, m.scancode);
        EXPECT_TRUE(fresh) << "key code " << int{m.keyCode} << " from scancodes " << it->second
                           << " and " << m.scancode;
        EXPECT_EQ(KeyCodeFromScancode(m.scancode), m.keyCode);
    }
    // Only 0 to 255 is walked: KeyName goes by the low byte, so a code such as 0x1C8 names the
    // same key as 0xC8.
    for (int code = 0; code < 256; ++code) {
        std::string name;
        if (XControlProfile::KeyName(name, code)) {
            EXPECT_TRUE(owners.count(code)) << "no key gives code " << code << " (" << name << ")";
        }
    }
    // Zero means "no key"; a scancode past SDL_NUM_SCANCODES must also give 0 and not some table
    // entry.
    EXPECT_EQ(KeyCodeFromScancode(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(KeyCodeFromScancode(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 5)), 0);
}

// Extended keys carry 0x80 above their plain twin: KP_ENTER 0x9C is RETURN 0x1C plus 0x80, and
// RCTRL 0x9D is LCTRL 0x1D plus 0x80.
TEST(InputScancodeTable, KnownKeysGiveTheirSetOneCodes)
{
    const std::pair<SDL_Scancode, int> known[] = {
        {SDL_SCANCODE_UP, 0xC8},       {SDL_SCANCODE_DOWN, 0xD0},   {SDL_SCANCODE_LEFT, 0xCB},
        {SDL_SCANCODE_RIGHT, 0xCD},    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_SPACE, 0x39},  {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_RCTRL, 0x9D},    {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_HOME, 0xC7},     {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_END, 0xCF},
        {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_F11, 0x57},      {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_A, 0x1E},        {SDL_SCANCODE_Z, 0x2C},      {SDL_SCANCODE_PAUSE, 0xC5},
    };
    for (const auto& [scancode, code] : known) {
        EXPECT_EQ(KeyCodeFromScancode(scancode), code) << SDL_GetScancodeName(scancode);
    }
}

// Both tables start the name as "stale", so each case also checks that KeyName overwrites it, with
// the name on success and with "" on failure.
TEST(InputKeyName, NamesKeysByTheUsLayout)
{
    const std::pair<int, const char*> named[] = {
        {200, "Up"},    {0xC8, "Up"},     {1, "escape"}, {2, "1"},
        {13, "="},      {16, "Q"},        {27, "]"},     {30, "A"},
        {41, "`"},      {43, "\\"},       {53, "/"},     {59, "F1"},
        {68, "F10"},    {83, "Numpad ."}, {87, "F11"},   {156, "Numpad Enter"},
        {197, "Pause"}, {0x1C8, "Up"}, // by the low byte
    };
    for (const auto& [code, expected] : named) {
        std::string name = "stale";
        EXPECT_TRUE(XControlProfile::KeyName(name, code)) << code;
        EXPECT_EQ(name, expected) << code;
    }
    // 256 has a low byte of 0, which is unnamed, so it fails just as 0 does.
    for (const int code : {0, 14, 15, 58, 84, 86, 255, 256}) {
        std::string name = "stale";
        EXPECT_FALSE(XControlProfile::KeyName(name, code)) << code;
        EXPECT_EQ(name, "") << code;
    }
}

} // namespace
