// The game messages of a network turn on the application's side: taking at most one record a
// frame from the game-message queue (none while a shot or drop plays out), mending received
// values that are not numbers, lie far off the table or lie past what a local stroke can
// produce with the local ones, and the yaw throttle of the aim messages the local player sends.
// Lobby and peer games take their records through this one path.
#pragma once

#include "net/LobbyInbox.h"
#include "net/LobbyRecords.h"

#include "Ball.h"

#include <cstdint>
#include <span>

// Coordinates farther out than these are not the sender's table: pocketed balls lie past the
// cushions, so the play area itself would be too tight.
inline constexpr float kFarOffX = 40.0f;
inline constexpr float kFarOffY = 40.0f;
inline constexpr float kFarOffZ = 30.0f;
inline constexpr float kAimResendYaw = 0.4f; // radians of yaw change between two aim messages

// What a local stroke can produce. A stroke's speed is its forward pointer moves averaged, each
// at most one frame's move across the tallest screen we draw (4096 pixels, 6 pixels a unit);
// its spin is 2 x speed times the tip's offset from the ball's centre (within 1.1 units).
inline constexpr float kMaxStrokeSpeed = 4096.0f / 6.0f; // per velocity component
inline constexpr float kMaxStrokeSpin = 2.0f * kMaxStrokeSpeed * 1.1f;
inline constexpr float kMaxRemoteElevation = 1.5707964f; // radians: the cue flat to upright
inline constexpr float kMaxRemoteYaw = 6.2831855f;       // radians: one turn either way

// What the remote player's turn has received; the buffers keep the last record of each kind.
struct RemoteRecords {
    std::int32_t lastType = -1; // the type taken this frame, or of the record playing out
    GameShotData shot;
    Vec3f drop;
    CueAimData aim;
};

// The local values a bad received value falls back to.
struct LocalCue {
    float yaw = 0.0f;
    float elevation = 0.0f;
    Vec3f tip;
};

// Each replaces what is not finite, lies far off the table or past the bounds above by the
// local value and returns how many values it replaced. `inPlay` are the balls in play (index 0 the
// cue ball).
int MendGameShot(GameShotData& shot, std::span<const corvanta::Ball> inPlay);
int MendCueBallPlaced(Vec3f& position, std::span<const corvanta::Ball> inPlay);
int MendCueAim(CueAimData& aim, const LocalCue& local);

// One frame of the remote turn's intake. Without a pending shot it pops at most one record:
// a GameShot puts the sender's positions on the balls in play and sets `pending`; a
// CueBallPlaced sets `pending`; a CueAim is only kept; any other type is dropped. An empty
// queue makes the last type -1. Mended values are logged once per record.
void TakeRemoteRecord(LobbyInbox& inbox, bool& pending, RemoteRecords& received,
                      std::span<corvanta::Ball> inPlay, const LocalCue& local);

// The last yaw an aim message carried, for the whole run; sends only past 0.4 radians.
class AimThrottle {
public:
    // True (and the yaw remembered) when `yaw` moved more than kAimResendYaw.
    bool ShouldSend(float yaw);
    float LastSentYaw() const { return lastYaw_; }

private:
    float lastYaw_ = 0.0f;
};
