// The end of a shot as the frame step carries it out once every ball rests: the judgement,
// the game-over sound, the restart notice, the tournament and top-player entries, the end of
// a game, the foul's re-spot drop shown frame by frame, then whose turn it is and where the
// camera flies. What needs the window, the sound or the front end goes through ShotEndServices,
// so the whole sequence runs headless in tests.
#pragma once

#include "TurnFlow.h"

#include "Ball.h"
#include "GameRules.h"
#include "ShotResult.h"

#include <cstdint>
#include <optional>
#include <span>

class ShotEndServices {
public:
    virtual ~ShotEndServices() = default;
    // The game-over sound (volume -1250); called only with sound on.
    virtual void PlayGameOverSound() = 0;
    // The landing click of a re-spotted ball (volume 0); called only with sound on.
    virtual void PlayDropClick() = 0;
    // Draws the void-break notice, presents it and waits 3 s.
    virtual void ShowRestartNotice() = 0;
    // Draws one frame and presents it at once.
    virtual void RenderAndPresent() = 0;
    // Blocks for `milliseconds`, keeping the window alive without dispatching its messages.
    virtual void Wait(std::uint32_t milliseconds) = 0;
    // Racks the next game of the current type.
    virtual void NewGame() = 0;
    // A tournament game's score to the tournament record.
    virtual void SaveContestScore(std::int32_t score) = 0;
    // Enters a Tarvo Pool score in list `kind` (0 or 1); true when it has a place.
    virtual bool InsertTopPlayer(std::int32_t score, std::int32_t kind) = 0;
    // A placed score: leaves the game view for the top-player list of `kind`.
    virtual void ShowTopPlayers(std::int32_t kind) = 0;
    // The end of a lobby match (network game through the lobby) with the game-over outcome.
    virtual void LobbyGameOver(std::int32_t outcome) = 0;
};

// What the game around the shot is.
struct ShotEndSetup {
    int mode = 0;                        // 0 computer, 1 same machine, 2 network
    bool lobby = false;                  // a network game through the lobby
    bool sound = false;                  // sounds play
    std::int32_t control = ControlLocal; // whose turn it was
};

struct ShotEndReport {
    std::int32_t judged = corvanta::kOutcomeNone; // the rules' outcome
    std::int32_t outcome =
        corvanta::kOutcomeNone; // left after the end of shot (0 after a new game)
    bool ballInHand = false;    // the local player or the computer places
    ControlDecision next;
    std::optional<CameraFlight> flight; // starts with the re-based drag
};

// `balls` is the whole array, `ballCount` read after the end of shot as a new game may change
// it. `eye` is read after the end of shot, as a new game moves the camera.
ShotEndReport FinishShot(corvanta::GameRules& rules, corvanta::TurnFlags& turn,
                         std::span<corvanta::Ball> balls, const int& ballCount,
                         corvanta::ShotResult& result, const ShotEndSetup& setup,
                         ShotEndServices& services, const platform::Vector3& eye,
                         corvanta::RandomSource& random);
