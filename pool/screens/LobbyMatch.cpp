/*
 * Turns room, network-mode and room-state facts into plain values for the application to apply,
 * with no side effects.
 */
#include "LobbyMatch.h"

MatchSetup LobbyMatchSetup(const RoomMatchInfo& info)
{
    MatchSetup setup;
    setup.gameType = info.gameType;
    setup.gameMode = NetworkGameMode;
    setup.ownName = info.localName;
    setup.opponentName = info.opponentName;
    // When the local player breaks, the turns are (true, false) and control is local; otherwise
    // they are (false, true) and control is remote.
    setup.turnOne = info.localBreaks;
    setup.turnTwo = !info.localBreaks;
    setup.control = info.localBreaks ? LocalControl : RemoteControl;
    return setup;
}

MatchSetup ContestGameSetup()
{
    MatchSetup setup;
    setup.gameType = ContestGameType;
    setup.gameMode = 0;
    return setup;
}

// The lobby always leads to the front end; peer to peer, a host waits in a new game and a joiner
// returns to the front end.
DisconnectPlan PlanDisconnect(const NetworkChoice& choice)
{
    DisconnectPlan plan;
    if (choice.lobby) {
        plan.toFrontEnd = true;
        return plan;
    }
    plan.newGameWaiting = choice.hosting;
    // A side that is neither hosting nor joining has nowhere to return to and stays.
    plan.toFrontEnd = choice.joining;
    return plan;
}

std::optional<std::string> OpponentLeftNotice(bool leftGame, std::string_view opponentName)
{
    if (leftGame) {
        return std::nullopt;
    }
    return std::string(opponentName) + " quitted the game!";
}
