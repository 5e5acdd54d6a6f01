#include "WebAddresses.h"

#include "net/NetLog.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(WebAddresses, EnvironmentOverridesAndBadValuesFallBack)
{
    struct Case {
        const char* site;       // CORVANTA_SITE_URL, null = unset
        const char* tournament; // CORVANTA_TOURNAMENT_HOST
        const char* lobby;      // CORVANTA_LOBBY_WEB_URL
        const char* siteAddress;
        const char* tournamentPage;
        const char* registerPage;
        int complaints;
    };
    // Both bad-value rows reject every variable, hence three complaints each. An empty variable is
    // treated as unset, not as bad, so it logs nothing.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "https://corvanta.example.org/", "http://127.0.0.1:8080/",
         "http://127.0.0.1:8080/register.jsp", 0},
        {"", "", "", "https://corvanta.example.org/", "http://127.0.0.1:8080/",
         "http://127.0.0.1:8080/register.jsp", 0},
        {"http://pool.test/home", "scores.test:81", "https://lobby.test/site",
         "http://pool.test/home", "http://scores.test:81/", "https://lobby.test/site/register.jsp",
         0},
        {"https://a.test/", "[::1]:8000", "http://lobby.test/", "https://a.test/",
         "http://[::1]:8000/", "http://lobby.test/register.jsp", 0},
        // Not an address, a scheme the browser should not get, spaces, a path in the host.
        {"ftp://x.test/", "a.test/evil", "lobby.test", "https://corvanta.example.org/",
         "http://127.0.0.1:8080/", "http://127.0.0.1:8080/register.jsp", 3},
        {"http://a b.test/", "host name", "http://", "https://corvanta.example.org/",
         "http://127.0.0.1:8080/", "http://127.0.0.1:8080/register.jsp", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.siteAddress + std::string(" ") + c.tournamentPage);
        std::vector<std::string> log;
        // The sink and the ScopedEnv objects are created per case, so the log and the environment
        // are restored before the next row.
        const ScopedNetLogSink sink([&log](std::string_view line) { log.emplace_back(line); });
        const testfiles::ScopedEnv site("CORVANTA_SITE_URL", c.site);
        const testfiles::ScopedEnv tournament("CORVANTA_TOURNAMENT_HOST", c.tournament);
        const testfiles::ScopedEnv lobby("CORVANTA_LOBBY_WEB_URL", c.lobby);
        EXPECT_EQ(GameSiteAddress(), c.siteAddress);
        EXPECT_EQ(TournamentPageAddress(), c.tournamentPage);
        EXPECT_EQ(LobbySitePage("register.jsp"), c.registerPage);
        EXPECT_EQ(static_cast<int>(log.size()), c.complaints);
    }

    // A lobby base without a trailing slash still gets one before the page name, and an empty page
    // name yields just the base with its slash.
    const testfiles::ScopedEnv lobby("CORVANTA_LOBBY_WEB_URL", "http://lobby.test");
    EXPECT_EQ(LobbySitePage(""), "http://lobby.test/");
    EXPECT_EQ(LobbySitePage("login.jsp"), "http://lobby.test/login.jsp");
}
