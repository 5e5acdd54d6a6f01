// The tournament form of nine-ball Tarvo Pool: it racks the positions the lobby server sent and
// writes the pot sequence in two bounded texts for the record. A received rack is checked first,
// so no ball starts off the table, on another ball or at a non-finite position.
#pragma once

#include "TarvoPoolRules.h"

#include <array>
#include <span>

namespace corvanta {

struct ContestSpot {
    float x = 0.0f;
    float z = 0.0f;
};

// The tournament rack as received: the cue ball at spot 0, ball i at spot i.
struct ContestInfo {
    static constexpr int kSpots = 10;
    std::array<ContestSpot, kSpots> spots{};
};

class TarvoContestRules final : public TarvoPoolRules {
public:
    static constexpr std::size_t kTextCapacity = 100; // bytes of each record text, NUL included

    TarvoContestRules();

    // The running score, also after the game was lost.
    int Score() const override { return RunningScore(); }
    // The received rack when one was accepted, else the nine-ball Tarvo Pool rack; the count
    // is 10 either way and heights are left as the caller set them.
    void Rack(std::span<Ball> balls, int& ballCount, RandomSource& random) override;

    // Keeps a copy of `info` for the next racks. Refused (false, the previous rack kept) when
    // a spot is not finite, lies outside the table bounds (x -29..29, z -16..16) or overlaps
    // another spot.
    bool SetContestRack(const ContestInfo& info);
    bool HasContestRack() const { return hasRack_; }

    // Letter form: "A" opens, "BA" separates runs, ball b is the character b + 99, and "B"
    // closes unless the sequence ends with a separator. Cut to `out`, always terminated.
    void EncodeSequence(std::span<char> out) const;
    // Display form of the HUD without its prefix. Cut to `out`, always terminated.
    void FormatSequence(std::span<char> out) const;

    static std::string EncodeSequenceText(std::span<const std::int8_t> sequence);

private:
    ContestInfo rack_;
    bool hasRack_ = false;
};

} // namespace corvanta
