// The per-frame ball pass: friction, then whole BallStep steps for each ball in index order,
// each step tested against the other balls and then the cushions. Balls move one after
// another, not simultaneously, which is the design's behaviour and keeps it deterministic; a
// step into a ball that is moving away faster, or into a second ball beside the one it touched,
// is taken back and ends the ball's frame, so no ball walks into another.
#pragma once

#include "Ball.h"

#include <cstdint>
#include <span>

namespace corvanta {

class GameRules;
class RandomSource;
class SecondsClock;
class SimEvents;
class TableRange;

// What a pass needs from its host. `events` is null for silent passes.
struct SimContext {
    RandomSource& random;
    const SecondsClock& clock;
    SimEvents* events = nullptr;
};

// Machine-independent work counters, summed over the passes they are handed to.
struct PassStats {
    std::int64_t frames = 0;
    std::int64_t steps = 0;
    std::int64_t collideCalls = 0;
};

inline constexpr float kContactThreshold = 0.00001f; // relative speed that counts as a contact
inline constexpr float kClickThreshold = 0.1f;       // relative speed that is heard

// After ball `i`'s step from `before` ended in a contact with ball `contact`: whether the step
// took it deeper into a ball it already overlapped, or into another ball than the one it
// touched. The pass then takes the step back (the contact stands), so a ball pressed against
// one that cannot give way, or squeezed between two, never works its way into them.
bool StepEntersAnother(std::span<const Ball> inPlay, std::size_t i, std::size_t contact,
                       const Vec3& before);

// One frame over the balls in play (index 0 = cue ball). Balls that finish their fall are
// handed to `rules` (GameRules::AddPocketed).
void RunBallPass(std::span<Ball> inPlay, GameRules& rules, const TableRange& table,
                 const SimContext& context, PassStats* stats = nullptr);

// The frame's rest test: asks the balls in index order and stops at the first still moving.
bool AllBallsAtRest(std::span<Ball> inPlay);

// Frames until every ball rests, at most `maxFrames`; returns the frames run, or -1 when the
// balls were still moving after `maxFrames`.
int RunUntilRest(std::span<Ball> inPlay, GameRules& rules, const TableRange& table,
                 const SimContext& context, int maxFrames, PassStats* stats = nullptr);

// The computer's trial frame: as RunBallPass with the coarse motion (a tenth of the steps, ten
// times as long), no sound and no pocket wall. Ball index l finishing its fall is handed to
// `rules` as l.
void RunCoarsePass(std::span<Ball> inPlay, GameRules& rules, const TableRange& table,
                   RandomSource& random, const SecondsClock& clock, PassStats* stats = nullptr);

// Coarse frames until every ball rests, at most `maxPasses`; returns the passes run, or -1
// when the balls were still moving after `maxPasses`.
int RunCoarseUntilRest(std::span<Ball> inPlay, GameRules& rules, const TableRange& table,
                       RandomSource& random, const SecondsClock& clock, int maxPasses,
                       PassStats* stats = nullptr);

// Click volume in hundredths of a decibel for a contact of relative speed `speed`.
int BallClickVolume(float speed);

} // namespace corvanta
