/*
 * Implements the tournament form of Tarvo Pool. The settings table supplies its name and messages.
 * SetContestRack checks a received rack before keeping it. Rack places the balls at the kept
 * spots, or falls back to the nine-ball rack. The two record texts are built as strings first and
 * then cut into the caller's buffers.
 */
#include "TarvoContestRules.h"

#include "TableRange.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace corvanta {

namespace {
// The contest keeps the nine-ball game's last ball and shot count, but records a cleared table's
// score under kind 2 instead of 0.
constexpr TarvoSettings kContestSettings = {
    .name = "TARVO (9) TM",
    .lastBall = 9,
    .shots = 20,
    .highScoreKind = 2,
    .nothingPocketed = "Failed to pocket .",
    .potted = "Good Shot! ",
    .clearedBeforeScore = "Congratulations!  You scored ",
    .lost = "Game Over! ",
};
constexpr int kRackedBalls = ContestInfo::kSpots;
// Spots computed from a touching rack may sit a rounding error closer than a diameter.
constexpr float kTouchTolerance = 0.01f;

// Copies at most out.size() - 1 bytes and always terminates; an empty span is left untouched. With
// a four-byte span, "AdeBAfB" becomes "Ade".
void CopyBounded(const std::string& text, std::span<char> out)
{
    if (out.empty())
        return;
    const std::size_t n = std::min(text.size(), out.size() - 1);
    std::memcpy(out.data(), text.data(), n);
    out[n] = '\0';
}

bool OnTable(const ContestSpot& s)
{
    // Default-constructed bounds, so spots are checked against x -29..29 and z -16..16, not
    // against any loaded outline; a NaN or infinite coordinate fails.
    const TableBounds bounds;
    return std::isfinite(s.x) && std::isfinite(s.z) && s.x >= static_cast<float>(bounds.xMin) &&
           s.x <= static_cast<float>(bounds.xMax) && s.z >= static_cast<float>(bounds.zMin) &&
           s.z <= static_cast<float>(bounds.zMax);
}
} // namespace

TarvoContestRules::TarvoContestRules() : TarvoPoolRules(kContestSettings)
{
}

bool TarvoContestRules::SetContestRack(const ContestInfo& info)
{
    const float closest = 2.0f * BallRadius - kTouchTolerance;
    for (std::size_t i = 0; i < info.spots.size(); ++i) {
        const ContestSpot& a = info.spots[i];
        if (!OnTable(a))
            return false;
        // Each pair is compared once (j below i). Every spot, the cue's included, is checked
        // before rack_ changes, so a refused rack leaves the previous one in place.
        for (std::size_t j = 0; j < i; ++j) {
            const ContestSpot& b = info.spots[j];
            if (std::hypot(a.x - b.x, a.z - b.z) < closest)
                return false;
        }
    }
    rack_ = info;
    hasRack_ = true;
    return true;
}

void TarvoContestRules::Rack(std::span<Ball> balls, int& ballCount, RandomSource&)
{
    // The count is ten even when balls holds fewer; only the spots that fit are copied.
    ballCount = kRackedBalls;
    if (!hasRack_) {
        PlaceNineBallRack(balls);
        return;
    }
    const std::size_t n = std::min(balls.size(), rack_.spots.size());
    for (std::size_t i = 0; i < n; ++i) {
        balls[i].position.x = rack_.spots[i].x;
        balls[i].position.z = rack_.spots[i].z;
    }
    CopyRestPositions(balls, kRackedBalls);
}

std::string TarvoContestRules::EncodeSequenceText(std::span<const std::int8_t> sequence)
{
    std::string text;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        // A leading separator writes "A", and later ones close the run and open the next. For
        // example, [-1,1,2,-1,3] gives "AdeBAfB".
        if (sequence[i] == kSeparator)
            text += i == 0 ? "A" : "BA";
        else
            text += static_cast<char>(sequence[i] + 99);
    }
    if (!sequence.empty() && sequence.back() != kSeparator)
        text += 'B';
    return text;
}

void TarvoContestRules::EncodeSequence(std::span<char> out) const
{
    CopyBounded(EncodeSequenceText(Sequence()), out);
}

void TarvoContestRules::FormatSequence(std::span<char> out) const
{
    CopyBounded(FormatSequenceText(Sequence()), out);
}

} // namespace corvanta
