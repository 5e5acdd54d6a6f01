/*
 * Gives the screens access to the two sheets of one IniFile. The getters read keys straight from
 * the document held in memory. Each Save method sets every key of its sheet, saves the whole file
 * and reopens it, so later getters read what was written. The file mode is set once, at
 * construction, before any save can run.
 */
#include "SettingsDocument.h"

#include <string_view>

namespace {

constexpr std::string_view Sheet1 = "SHEET1";
constexpr std::string_view Sheet2 = "SHEET2";

// A value the document stores whole: the lookup stops at any of these bytes.
bool StoresWhole(std::string_view value)
{
    // The explicit length 6 puts the NUL into the set; a view built from the bare literal would
    // end before it. For example, "ab;c" contains ';' and so fails.
    return value.find_first_of(std::string_view("\t\r\n;]\0", 6)) == std::string_view::npos;
}

std::string_view WholeOrEmpty(std::string_view value)
{
    return StoresWhole(value) ? value : std::string_view();
}

} // namespace

// Delegates so both constructors set the file mode the same way.
SettingsDocument::SettingsDocument() : SettingsDocument(FileName)
{
}

SettingsDocument::SettingsDocument(const std::string& fileName)
    : fileName_(fileName), document_(fileName)
{
    // Set before any save so that every save writes the file with this mode.
    document_.SetFileMode(FileMode);
}

std::string SettingsDocument::QuickPlayPlayerOneName()
{
    return document_.GetString(Sheet1, "PlayerOneName");
}

std::string SettingsDocument::QuickPlayPlayerTwoName()
{
    return document_.GetString(Sheet1, "PlayerTwoName");
}

int SettingsDocument::QuickPlayGameType()
{
    return document_.GetInt(Sheet1, "Game_Type");
}

int SettingsDocument::QuickPlayGameMode()
{
    return document_.GetInt(Sheet1, "Game_Mode");
}

int SettingsDocument::QuickPlayGameLevel()
{
    return document_.GetInt(Sheet1, "Game_Level");
}

std::string SettingsDocument::NetPlayPlayerOneName()
{
    return document_.GetString(Sheet2, "PlayerOneName");
}

int SettingsDocument::NetPlayGameType()
{
    return document_.GetInt(Sheet2, "Game_Type");
}

std::string SettingsDocument::NetPlayUserId()
{
    return document_.GetString(Sheet2, "UserId");
}

std::string SettingsDocument::NetPlayPassword()
{
    return document_.GetString(Sheet2, "Password");
}

// All five keys go into the document before the single save. When the save fails they stay in
// document_ and are written by the next successful save.
bool SettingsDocument::SaveQuickPlay(const QuickPlaySheet& sheet)
{
    document_.SetString(Sheet1, "PlayerOneName", sheet.playerOneName);
    document_.SetString(Sheet1, "PlayerTwoName", sheet.playerTwoName);
    document_.SetInt(Sheet1, "Game_Type", sheet.gameType);
    document_.SetInt(Sheet1, "Game_Mode", sheet.gameMode);
    document_.SetInt(Sheet1, "Game_Level", sheet.gameLevel);
    return SaveAndReload();
}

bool SettingsDocument::SaveNetPlay(const NetPlaySheet& sheet)
{
    document_.SetString(Sheet2, "PlayerOneName", sheet.playerOneName);
    document_.SetInt(Sheet2, "Game_Type", sheet.gameType);
    // Only the login id and password are filtered; names and numbers are stored as given.
    document_.SetString(Sheet2, "UserId", WholeOrEmpty(sheet.userId));
    document_.SetString(Sheet2, "Password", WholeOrEmpty(sheet.password));
    return SaveAndReload();
}

bool SettingsDocument::SaveAndReload()
{
    // Reading back after a failed save would put the old file's values over the edits.
    if (!document_.Save())
        return false;
    // Reopens by the stored name so the in-memory document matches the file just written.
    document_.Close();
    document_.Open(fileName_);
    return true;
}
