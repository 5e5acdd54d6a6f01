// Test doubles and small builders shared by the pool simulation tests: a fixed clock,
// recorders for sounds, log lines and HUD text, and ball and table set-ups.
#pragma once

#include "Ball.h"
#include "BallPass.h"
#include "GameRules.h"
#include "SimServices.h"
#include "TableRange.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace corvanta::test {

class FixedClock final : public SecondsClock {
public:
    explicit FixedClock(std::int64_t s = 1000) : seconds(s) {}
    std::int64_t Seconds() const override { return seconds; }
    std::int64_t seconds;
};

struct Sound {
    char kind; // 'b' ball click, 'c' cushion click, 'p' pocket
    int volume;
};

class RecordingEvents final : public SimEvents {
public:
    void BallClick(int volume) override { sounds.push_back({'b', volume}); }
    void CushionClick(int volume) override { sounds.push_back({'c', volume}); }
    void PocketDrop(int volume) override { sounds.push_back({'p', volume}); }
    std::vector<Sound> sounds;
};

class RecordingLog final : public LogSink {
public:
    void Line(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

struct HudText {
    int x;
    int y;
    int right; // the column the text is cut at
    std::string text;
    std::uint32_t argb;
    int flag;
    bool operator==(const HudText&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const HudText& t)
    {
        return out << "\"" << t.text << "\" at " << t.x << "," << t.y << " up to " << t.right
                   << " colour " << std::hex << t.argb << std::dec << " flag " << t.flag;
    }
};

class RecordingCanvas final : public HudCanvas {
public:
    void text(int x, int y, int right, const std::string& line, std::uint32_t argb,
              int flag) override
    {
        lines.push_back({x, y, right, line, argb, flag});
    }
    std::vector<HudText> lines;
};

using BallArray = std::array<Ball, kBallRecords>;

// Every record numbered by its index and parked out of play far from the table.
BallArray MakeBalls();
// A ball on the cloth at (x, z), still.
Ball BallAt(float x, float z, int id = 0);

// Path of the committed table outline.
std::string BundledTablePath();
TableRange LoadBundledTable();

// Rules that only collect pocketed balls, for motion tests.
class CollectingRules final : public GameRules {
public:
    CollectingRules() : GameRules("TEST") {}
    void DrawHudFixed(HudCanvas&, const TurnFlags&, const ShotResult&) const override {}
    void EvaluateShot(TurnFlags&, std::span<Ball>, ShotResult&) override {}
    void Reset() override { ClearPocketed(); }
    void Rack(std::span<Ball>, int&, RandomSource&) override {}
};

// A simulation host with a fixed clock and a fresh generator.
struct SimHost {
    LcgRandom random;
    FixedClock clock;
    RecordingEvents events;
    SimContext Silent() { return {random, clock, nullptr}; }
    SimContext Heard() { return {random, clock, &events}; }
};

// A game started and its break played to rest, as PlayComputerBreak left it.
struct PlayedBreak {
    BallArray balls = MakeBalls();
    int count = 0;
    ShotResult result;
    bool struck = false; // the cue ball took the break's velocity
    int frames = -1;     // RunUntilRest's answer; -1 also when not struck

    std::span<Ball> InPlay()
    {
        return std::span<Ball>(balls).first(static_cast<std::size_t>(count));
    }
};

// Starts a game of `rules` with a silent host whose generator is seeded with `seed` times
// 2654435761 (spread, so the first draws of nearby seeds differ widely), then plays the
// computer's break, straight along +x at speed 12 with a small random sideways part, until
// every ball rests on `table` (3000 frames at most).
PlayedBreak PlayComputerBreak(GameRules& rules, const TableRange& table, std::uint32_t seed);

} // namespace corvanta::test

namespace corvanta::test {

// A short list of ball numbers written inline in test tables (no heap, so tables of them stay
// plain constants).
class Ids {
public:
    Ids() = default;
    Ids(std::initializer_list<int> ids)
    {
        for (const int id : ids)
            ids_[count_++] = id;
    }
    const int* begin() const { return ids_.data(); }
    const int* end() const { return ids_.data() + count_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    int operator[](std::size_t i) const { return ids_[i]; }

private:
    std::array<int, 16> ids_{};
    std::size_t count_ = 0;
};

// What a finished shot left on the balls, as the rules read it.
struct ScriptedShot {
    int firstContact = -1; // the cue ball's first contact
    int contacts = 0;      // the cue ball's contact count
    int cushionBalls = 0;  // balls 1.. that touched a cushion
    Ids pocketed{};        // in the order they dropped
};

// Applies a scripted shot's record to the balls and the rules' pocketed list.
void ApplyShot(GameRules& rules, std::span<Ball> balls, const ScriptedShot& shot);

// "r1 / r2 / ..." rows of the rack from the cue ball's side, each row from -z to +z.
std::string RackListing(std::span<const Ball> balls, int count);

} // namespace corvanta::test
