/*
 * Turns player names into save file names that stay inside the player data folder, and checks
 * whether such a file exists. SafeSaveName escapes each name with KeptAsIs and AppendEscaped.
 * SaveGameFileName joins one or two escaped names and adds the extension, and SaveGameExists looks
 * the result up by exact name.
 */
#include "SaveGameName.h"

#include "XPaths.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr std::size_t kMaxFileName = 255; // bytes, the usual limit of Linux file systems

// Letters, digits and a few harmless marks stay; '.' stays where it cannot start the name,
// end it (before ".sav") or follow another '.'.
bool KeptAsIs(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    switch (c) {
    case ' ':
    case '-':
    case '\'':
    case '!':
    case '(':
    case ')':
    case ',':
    case '+':
    case '=':
    case '@':
    case '#':
    case '&':
        return true;
    default:
        return false;
    }
}

void AppendEscaped(std::string& out, unsigned char byte)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Writes '%' and the byte's two hex digits, high nibble first: '_' becomes "%5F" and '%'
    // becomes "%25".
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

} // namespace

std::string SafeSaveName(std::string_view playerName)
{
    std::string out;
    for (std::size_t i = 0; i < playerName.size(); ++i) {
        const char c = playerName[i];
        // A dot is kept only after a kept character that is not a dot, and only when more input
        // follows: "a..b." gives "a.%2Eb%2E".
        const bool dotKept =
            c == '.' && !out.empty() && out.back() != '.' && i + 1 < playerName.size();
        if (KeptAsIs(c) || dotKept) {
            out += c;
        } else {
            // Bytes are escaped one at a time, so a multi-byte character gives several escapes.
            AppendEscaped(out, static_cast<unsigned char>(c));
        }
    }
    return out;
}

std::string SaveGameFileName(std::string_view player1Name, bool player1Present,
                             std::string_view player2Name, bool player2Present)
{
    if ((!player1Present && !player2Present) || (player1Present && player1Name.empty()) ||
        (player2Present && player2Name.empty())) {
        return {};
    }
    std::string name;
    if (player1Present) {
        name = SafeSaveName(player1Name);
    }
    if (player2Present) {
        if (!name.empty()) {
            name += '_';
        }
        name += SafeSaveName(player2Name);
    }
    name += kSaveGameExtension;
    // The limit counts the whole name with ".sav"; one byte over gives "" rather than a shortened
    // name.
    return name.size() <= kMaxFileName ? name : std::string();
}

bool SaveGameExists(const std::string& fileName)
{
    if (fileName.empty()) {
        return false;
    }
    std::error_code error;
    std::filesystem::directory_iterator entry(PlayerDataFolder(), error);
    // Error codes replace exceptions, so a missing or unreadable folder ends the walk with false.
    // Names are compared as strings, so case must match even where the file system ignores it.
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (entry->path().filename().string() == fileName && entry->is_regular_file(error)) {
            return true;
        }
    }
    return false;
}
