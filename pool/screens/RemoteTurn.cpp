/*
 * Checks the values carried by received game messages, and takes at most one record a frame from
 * the game-message queue. Each Mend helper keeps a value that is finite and within its bound, and
 * otherwise overwrites it with a local fallback and returns 1. Callers add these returns into a
 * count of replaced values, which LogMended reports once per record. TakeRemoteRecord reads a
 * record's type from its first word, parses and mends it, and stores it in RemoteRecords. For
 * shots and drops it also sets the caller's pending flag, which stops further intake until the
 * caller clears it. AimThrottle decides when an outgoing aim message is sent, going only by the
 * change in yaw.
 */
#include "RemoteTurn.h"

#include "net/NetLog.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// NaN fails isfinite, so NaN and both infinities are rejected along with values past ±limit.
bool Usable(float value, float limit)
{
    return std::isfinite(value) && std::fabs(value) <= limit;
}

// Returns 1 only when it replaced `value` with `local`, so a sum of calls counts the replacements.
int Mend(float& value, float local, float limit)
{
    if (Usable(value, limit))
        return 0;
    value = local;
    return 1;
}

// Like Mend, but with an uneven range; for elevation that range is 0 to kMaxRemoteElevation, so a
// negative angle is replaced.
int MendRange(float& value, float local, float low, float high)
{
    if (std::isfinite(value) && value >= low && value <= high)
        return 0;
    value = local;
    return 1;
}

// Each axis has its own far-off bound: z = 35 is past kFarOffZ (30) and takes local.z, adding 1 to
// a total between 0 and 3.
int MendPoint(Vec3f& p, const Vec3f& local)
{
    return Mend(p.x, local.x, kFarOffX) + Mend(p.y, local.y, kFarOffY) +
           Mend(p.z, local.z, kFarOffZ);
}

int MendVector(Vec3f& v, const corvanta::Vec3& local, float limit)
{
    return Mend(v.x, local.x, limit) + Mend(v.y, local.y, limit) + Mend(v.z, local.z, limit);
}

Vec3f ToVec3f(const corvanta::Vec3& v)
{
    return {v.x, v.y, v.z};
}

void LogMended(std::uint32_t type, int count)
{
    if (count > 0)
        NetLog("game message " + std::to_string(type) + ": " + std::to_string(count) +
               " value(s) not a number, off the table or past any stroke; the local ones are used");
}

} // namespace

int MendGameShot(GameShotData& shot, std::span<const corvanta::Ball> inPlay)
{
    // With no balls in play, a default-constructed ball provides every fallback.
    const corvanta::Ball still{};
    const corvanta::Ball& cue = inPlay.empty() ? still : inPlay[0];
    // The local cue ball's own motion stands in; a ball at rest gives no stroke at all.
    int mended = MendVector(shot.velocity, cue.velocity, kMaxStrokeSpeed) +
                 MendVector(shot.spin, cue.spin, kMaxStrokeSpin);
    // A bad tip falls back to the cue ball's position.
    mended += MendPoint(shot.tip, ToVec3f(cue.position));
    // Elevation falls back to 0, the cue lying flat, and not to the local aim.
    mended += MendRange(shot.elevation, 0.0f, 0.0f, kMaxRemoteElevation);
    // Only the balls present on both sides are checked, and only their x and z.
    const std::size_t count = std::min(shot.balls.size(), inPlay.size());
    for (std::size_t i = 0; i < count; ++i) {
        mended += Mend(shot.balls[i].x, inPlay[i].position.x, kFarOffX);
        mended += Mend(shot.balls[i].z, inPlay[i].position.z, kFarOffZ);
    }
    return mended;
}

int MendCueBallPlaced(Vec3f& position, std::span<const corvanta::Ball> inPlay)
{
    // With no balls in play, the fallback is a default Vec3f.
    const Vec3f local = inPlay.empty() ? Vec3f{} : ToVec3f(inPlay[0].position);
    return MendPoint(position, local);
}

int MendCueAim(CueAimData& aim, const LocalCue& local)
{
    return Mend(aim.yaw, local.yaw, kMaxRemoteYaw) +
           MendRange(aim.elevation, local.elevation, 0.0f, kMaxRemoteElevation) +
           MendPoint(aim.tip, local.tip);
}

void TakeRemoteRecord(LobbyInbox& inbox, bool& pending, RemoteRecords& received,
                      std::span<corvanta::Ball> inPlay, const LocalCue& local)
{
    // While a shot or drop plays out, nothing is popped, and lastType keeps that record's type.
    if (pending)
        return;
    std::vector<std::uint8_t> record;
    if (!inbox.PopGameMessage(record)) {
        // An empty queue marks the frame as having taken nothing.
        received.lastType = -1;
        return;
    }
    const RecordReader reader(record);
    const std::uint32_t type = reader.U32(0);
    // This is set before parsing; a parse failure below resets it to -1.
    received.lastType = static_cast<std::int32_t>(type);
    switch (type) {
    case MsgGameShot:
        if (auto shot = ParseGameShot(record)) {
            LogMended(type, MendGameShot(*shot, inPlay));
            received.shot = std::move(*shot);
            // The mended x and z are copied onto the local balls; y stays local.
            const std::size_t count = std::min(received.shot.balls.size(), inPlay.size());
            for (std::size_t i = 0; i < count; ++i) {
                inPlay[i].position.x = received.shot.balls[i].x;
                inPlay[i].position.z = received.shot.balls[i].z;
            }
            pending = true;
        } else {
            received.lastType = -1;
        }
        break;
    case MsgCueBallPlaced:
        if (auto drop = ParseCueBallPlaced(record)) {
            LogMended(type, MendCueBallPlaced(*drop, inPlay));
            received.drop = *drop;
            pending = true;
        } else {
            received.lastType = -1;
        }
        break;
    case MsgCueAim:
        if (auto aim = ParseCueAim(record)) {
            LogMended(type, MendCueAim(*aim, local));
            // An aim never sets pending, so aim updates keep arriving while the remote player
            // lines up.
            received.aim = *aim;
        } else {
            received.lastType = -1;
        }
        break;
    // An unknown type is dropped, but lastType keeps its number for this frame.
    default:
        break;
    }
}

bool AimThrottle::ShouldSend(float yaw)
{
    // The negated test means a NaN yaw, whose comparisons are all false, never sends. With
    // lastYaw_ at 0, a yaw of 0.3 is not sent; a yaw of 0.5 is sent and becomes the new lastYaw_.
    if (!(std::fabs(yaw - lastYaw_) > kAimResendYaw))
        return false;
    lastYaw_ = yaw;
    return true;
}
