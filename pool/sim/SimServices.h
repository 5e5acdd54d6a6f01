// The services the simulation asks of its host: the program's random generator, a seconds
// clock for its reseeding, sound events, a HUD text canvas and a log sink. All are interfaces
// so that tests and the computer's silent trial shots can replace or drop them.
#pragma once

#include <cstdint>
#include <string>

namespace corvanta {

// Random numbers 0..32767, one generator per program shared by the simulation, the racks
// and the computer player.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Seed(std::uint32_t seed) = 0;
    // Next value, 0..32767.
    virtual int Next() = 0;
};

// The classic C library generator: x = x * 214013 + 2531011, value (x >> 16) & 0x7fff;
// seed 1 at start.
class LcgRandom final : public RandomSource {
public:
    void Seed(std::uint32_t seed) override { state_ = seed; }
    int Next() override
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fffu);
    }

private:
    std::uint32_t state_ = 1;
};

// Whole seconds of calendar time; read only where a ball-ball contact reseeds the generator.
class SecondsClock {
public:
    virtual ~SecondsClock() = default;
    virtual std::int64_t Seconds() const = 0;
};

class SystemSecondsClock final : public SecondsClock {
public:
    std::int64_t Seconds() const override;
};

// Sounds the simulation triggers. Volumes are hundredths of a decibel, 0 = full volume,
// never positive. The host decides whether sound is enabled.
class SimEvents {
public:
    virtual ~SimEvents() = default;
    // Two balls struck each other hard enough to be heard.
    virtual void BallClick(int volume) = 0;
    // A ball was reflected by a cushion.
    virtual void CushionClick(int volume) = 0;
    // A ball finished its fall into a pocket.
    virtual void PocketDrop(int volume) = 0;
};

// The texture font as the rules see it: draws one line of 8-bit text at pixel (x, y), cut
// where it would pass pixel column `right` (names come from the network and may be of any
// width; the line itself is not changed); colour is ARGB; flag 4 asks for filtered drawing, 0 for
// plain. Called while the host draws its overlay.
class HudCanvas {
public:
    virtual ~HudCanvas() = default;
    virtual void text(int x, int y, int right, const std::string& line, std::uint32_t argb,
                      int flag) = 0;
};

// Where the library's few log lines go (standard error unless the host routes them).
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Line(const std::string& text) = 0;
};

class StderrLogSink final : public LogSink {
public:
    void Line(const std::string& text) override;
};

// The default sink: a stateless standard-error writer.
LogSink& DefaultLogSink();

} // namespace corvanta
