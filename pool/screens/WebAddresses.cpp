/*
 * Resolves the game site, the tournament host and lobby page addresses. Each comes from an
 * environment variable when it is set and passes its check; otherwise a built-in fallback is used.
 * A rejected value is logged along with the fallback that replaced it.
 */
#include "WebAddresses.h"

#include "net/NetLog.h"

#include <cstdlib>

namespace {

// Only printable characters that need no quoting: the address reaches a browser as one argument.
bool PlainAddressText(std::string_view text)
{
    for (const char c : text) {
        // When char is signed, bytes from 0x80 up are negative and fail the first test, so only
        // printable ASCII passes.
        if (c <= ' ' || c >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>')
            return false;
    }
    return !text.empty();
}

bool IsWebAddress(std::string_view text)
{
    // The length tests require at least one character after the scheme.
    const bool http = text.starts_with("http://") && text.size() > 7;
    const bool https = text.starts_with("https://") && text.size() > 8;
    return (http || https) && PlainAddressText(text);
}

bool IsHostName(std::string_view text)
{
    for (const char c : text) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':' ||
                             c == '[' || c == ']';
        if (!allowed)
            return false;
    }
    return !text.empty();
}

std::string FromEnvironment(const char* name, const char* fallback,
                            bool (*isValid)(std::string_view))
{
    const char* value = std::getenv(name);
    // An unset or empty variable falls back silently, with no log line.
    if (value == nullptr || *value == '\0')
        return fallback;
    if (!isValid(value)) {
        NetLog(std::string(name) + " is not usable, taking " + fallback + ": " + value);
        return fallback;
    }
    return value;
}

std::string WithTrailingSlash(std::string address)
{
    // Appends one slash so the page name lands after a path separator.
    if (address.back() != '/')
        address += '/';
    return address;
}

} // namespace

std::string GameSiteAddress()
{
    return FromEnvironment("CORVANTA_SITE_URL", DefaultSiteAddress, IsWebAddress);
}

std::string TournamentHost(const char* fallback)
{
    return FromEnvironment("CORVANTA_TOURNAMENT_HOST", fallback, IsHostName);
}

std::string TournamentPageAddress()
{
    // The scheme here is always http, whatever host the variable gives.
    return "http://" + TournamentHost() + "/";
}

std::string LobbySitePage(std::string_view page)
{
    return WithTrailingSlash(
               FromEnvironment("CORVANTA_LOBBY_WEB_URL", DefaultLobbySiteAddress, IsWebAddress)) +
           std::string(page);
}
