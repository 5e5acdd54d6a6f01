// Where a start and an ending of a network game lead: the setup of a lobby match for either
// side, the tournament game, the plan after a lost connection in every network mode, and the
// notice when the opponent leaves.
#include "LobbyMatch.h"

#include <gtest/gtest.h>

namespace {

TEST(LobbyMatchTest, TheBreakerPlaysFirstAndLocallyTheOtherSideWaitsForTheRemotePlayer)
{
    struct Case {
        bool localBreaks;
        bool turnOne;
        bool turnTwo;
        int control;
    };
    const Case cases[] = {{true, true, false, LocalControl}, {false, false, true, RemoteControl}};
    for (const Case& c : cases) {
        RoomMatchInfo info;
        info.gameType = 9;
        info.localBreaks = c.localBreaks;
        info.localName = "me";
        info.opponentName = "you";
        const MatchSetup setup = LobbyMatchSetup(info);
        EXPECT_EQ(setup.gameType, 9);
        EXPECT_EQ(setup.gameMode, NetworkGameMode);
        EXPECT_EQ(setup.turnOne, c.turnOne);
        EXPECT_EQ(setup.turnTwo, c.turnTwo);
        EXPECT_EQ(setup.control, c.control);
        EXPECT_EQ(setup.ownName, "me");
        EXPECT_EQ(setup.opponentName, "you");
    }
}

TEST(LobbyMatchTest, TheTournamentGameIsPlayedAloneAndKeepsTheNames)
{
    const MatchSetup setup = ContestGameSetup();
    EXPECT_EQ(setup.gameType, ContestGameType);
    EXPECT_EQ(setup.gameMode, 0);
    EXPECT_TRUE(setup.turnOne && !setup.turnTwo);
    EXPECT_EQ(setup.control, LocalControl);
    EXPECT_FALSE(setup.ownName.has_value());
    EXPECT_FALSE(setup.opponentName.has_value());
}

TEST(LobbyMatchTest, ALostConnectionLeadsWhereTheNetworkModeSays)
{
    struct Case {
        NetworkChoice choice;
        bool newGameWaiting;
        bool toFrontEnd;
    };
    const Case cases[] = {
        {{true, false, false}, false, true},
        {{true, true, true}, false, true}, // the lobby ignores the peer-to-peer choices
        {{false, true, false}, true, false},
        {{false, false, true}, false, true},
        {{false, true, true}, true, true},
        {{false, false, false}, false, false}, // stays in the game view
    };
    for (const Case& c : cases) {
        const DisconnectPlan plan = PlanDisconnect(c.choice);
        EXPECT_EQ(plan.newGameWaiting, c.newGameWaiting)
            << c.choice.lobby << c.choice.hosting << c.choice.joining;
        EXPECT_EQ(plan.toFrontEnd, c.toFrontEnd)
            << c.choice.lobby << c.choice.hosting << c.choice.joining;
    }
}

TEST(LobbyMatchTest, OnlyAnOpponentWhoLeftIsAnnounced)
{
    EXPECT_EQ(OpponentLeftNotice(false, "bob"),
              std::optional<std::string>("bob quitted the game!"));
    EXPECT_EQ(OpponentLeftNotice(true, "bob"), std::nullopt);
}

} // namespace
