// The rules by which a lobby match, a tournament game and a lost connection change the game:
// what each start sets up and where each ending leads, as plain values the application applies.
// Kept apart from the application so that every case can be checked without a window.
#pragma once

#include "RoomScreenModel.h"

#include <optional>
#include <string>
#include <string_view>

// Game modes: 0 against the computer, 1 two players at this machine, 2 network.
inline constexpr int NetworkGameMode = 2;
// The game type of the tournament game the lobby's tournament room hands out.
inline constexpr int ContestGameType = 2;
// Control of the player at the table: the local player, the computer or the remote player.
inline constexpr int LocalControl = 0;
inline constexpr int RemoteControl = 2;

// What a start sets before the new game begins.
struct MatchSetup {
    int gameType = 0;
    int gameMode = 0;
    std::optional<std::string> ownName;      // nothing: the name stays
    std::optional<std::string> opponentName; // nothing: the name stays
    bool turnOne = true;                     // turn flags of player one and two
    bool turnTwo = false;
    int control = LocalControl;
};

// A lobby match: the room's game type, both names, and the breaker plays first and locally.
MatchSetup LobbyMatchSetup(const RoomMatchInfo& info);
// The tournament game of the lobby: played alone from the lobby's rack.
MatchSetup ContestGameSetup();

// Network modes as the choosers check them.
struct NetworkChoice {
    bool lobby = true; // "Internet Lobby"; otherwise peer to peer
    bool hosting = false;
    bool joining = false;
};

// Where a lost connection leads once its notice has been shown.
struct DisconnectPlan {
    bool newGameWaiting = false; // a hosting side starts a new game and waits for a peer
    bool toFrontEnd = false;     // the game view ends and the front end opens
};
DisconnectPlan PlanDisconnect(const NetworkChoice& choice);

// The notice shown when the room state ends the match: none when the local player left it.
std::optional<std::string> OpponentLeftNotice(bool leftGame, std::string_view opponentName);

inline constexpr const char* DisconnectedNotice = "Network disconnected!";
inline constexpr const char* UnknownOpponentName = "???";
inline constexpr int NoticeMs = 2000;
