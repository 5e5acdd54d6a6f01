// Save-game file names made from player names. A name is escaped byte by byte so that the file
// name holds no path separator, "..", wildcard, control character or "_" of its own: "_" only
// ever joins two players' names, so a one-player save and a two-player save never share a file.
// Escapes are "%XX" (upper-case hex) and '%' itself is escaped, so different names give
// different files; case is kept and compared exactly.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kSaveGameExtension = ".sav";

// The escaped form of one player's name (without the extension).
std::string SafeSaveName(std::string_view playerName);

// Player 1's escaped name, "_" when both are present, player 2's escaped name, then ".sav".
// "" when no player is present, a present player's name is empty, or the result would be
// longer than a file name may be.
std::string SaveGameFileName(std::string_view player1Name, bool player1Present,
                             std::string_view player2Name, bool player2Present);

// Whether the player data folder holds a file of exactly this name (case counts).
bool SaveGameExists(const std::string& fileName);
