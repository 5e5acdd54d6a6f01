// The in-memory settings reader gives the same answers as the file class on the same files.
#include "XIniFile.h"
#include "XIniReader.h"
#include "XPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Lookup {
    const char* environment;
    const char* section;
    const char* key;
};

const char* const kFiles[] = {
    "[video]\r\nfullscreen=0\r\nname=  a b \t \r\n[audio]\r\nmusic=128\r\n",
    "// widths\n[Widths]\nw65=12\n;w66=9\nw66 =9\n w67=4\nw68=7\r\n<<<big>>>\n[widths]\nw65=20",
    "<<<e>>>\r\n[s]\r\nk=1\r\n[t]\r\n<<<f>>>\r\n;[s]\r\n[s]\r\nk=2 \r\nk=3\r\n[s]\r\nk=4",
    "[s]\r\nk\r\n=\r\nk=\r\n[s]\r\nk=5\r\n[]\r\n=6\r\n",
    "",
};

const Lookup kLookups[] = {
    {"", "video", "fullscreen"},
    {"", "VIDEO", "Name"},
    {"", "audio", "music"},
    {"", "video", "music"},
    {"", "widths", "w65"},
    {"", "widths", "w66"},
    {"", "widths", "w67"},
    {"", "widths", "w68"},
    {"BIG", "widths", "w65"},
    {"big", "widths", "w66"},
    {"e", "s", "k"},
    {"e", "t", "k"},
    {"f", "s", "k"},
    {"g", "s", "k"},
    {"", "s", "k"},
    {"", "", ""},
    {"", "s", ""},
    {"", "", "k"},
};

TEST(IniReader, AgreesWithIniFile)
{
    const fs::path path = PlayerDataFolder() / "font.ini";
    for (const char* bytes : kFiles) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        const XIniFile file(path.string());
        const XIniReader reader(path.string());
        ASSERT_TRUE(reader.IsOpen());
        for (const Lookup& l : kLookups) {
            const std::string where =
                std::string(bytes) + " | " + l.environment + "/" + l.section + "/" + l.key;
            EXPECT_EQ(reader.GetString(l.environment, l.section, l.key, "?"),
                      file.GetString(l.environment, l.section, l.key, "?"))
                << where;
            EXPECT_EQ(reader.GetInt(l.environment, l.section, l.key, -1),
                      file.GetInt(l.environment, l.section, l.key, -1))
                << where;
        }
    }
}

TEST(IniReader, ReadsValues)
{
    const fs::path path = PlayerDataFolder() / "font.ini";
    std::ofstream(path, std::ios::binary)
        << "[font]\r\ncolorkey=ff00ff\r\nheight=16\r\n<<<big>>>\r\n[font]\r\nheight=32\r\n";
    const XIniReader reader(path.string());
    EXPECT_EQ(reader.GetHex("", "font", "colorkey", 7), 16711935u);
    EXPECT_EQ(reader.GetHex("", "font", "missing", 7), 7u);
    EXPECT_EQ(reader.GetInt("", "font", "height", 0), 16);
    EXPECT_EQ(reader.GetInt("big", "font", "height", 0), 32);
}

TEST(IniReader, MissingFileGivesDefaults)
{
    const XIniReader reader((PlayerDataFolder() / "none.ini").string());
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.GetInt("", "font", "height", 12), 12);
    EXPECT_EQ(reader.GetHex("", "font", "colorkey", 0xffu), 0xffu);
}

} // namespace
