// Web addresses the front end opens in the user's browser, from the environment so that an
// installation points them at its own services; a value that is not a plain http(s) address or
// host name is logged and the default is used.
#pragma once

// CORVANTA_SITE_URL        the game's web site            (default https://corvanta.example.org/)
// CORVANTA_TOURNAMENT_HOST host[:port] of the tournament  (default 127.0.0.1:8080)
// CORVANTA_LOBBY_WEB_URL   the lobby service's web site   (default http://127.0.0.1:8080/)

#include <string>
#include <string_view>

inline constexpr const char* DefaultSiteAddress = "https://corvanta.example.org/";
inline constexpr const char* DefaultTournamentHost = "127.0.0.1:8080";
inline constexpr const char* DefaultLobbySiteAddress = "http://127.0.0.1:8080/";

// The game's web site (the help screen's "Website").
std::string GameSiteAddress();

// The tournament service's host, as used in its addresses: CORVANTA_TOURNAMENT_HOST when it is a
// plain host name or address (with an optional port), else `fallback` (a bad value is logged).
std::string TournamentHost(const char* fallback = DefaultTournamentHost);
// The tournament's web page: http://<host>/.
std::string TournamentPageAddress();

// A page of the lobby service's web site ("" for its home page, "register.jsp", "login.jsp"),
// the base always ending in '/'.
std::string LobbySitePage(std::string_view page);
