/*
 * Builds the seeded test layouts and compares the two shot searches. ScatteredLayout scatters a
 * game's balls past its break with ScatterPastBreak, then derives the turn flags, clock reading
 * and generator seed from the seed. AwkwardLayout starts from a scattered layout and re-places
 * balls through GroupPlacer, which fills ball slots in order from the cue ball. ExpectSameChoice
 * runs ChooseShot on one player and ChooseShotReference on the other, each on its own copy of the
 * layout and its own generator seeded alike, under one fixed clock, then compares velocity bits,
 * the next draw, pass counts, the untouched ball records and the rules' trial snapshot.
 */
#include "computer_layouts.h"

#include "ScatteredBalls.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace corvanta::test {

namespace {
bool SameBits(const Vec3& a, const Vec3& b)
{
    // Compares bit patterns, so -0 against +0 or differing NaNs count as different, though ==
    // would judge them otherwise.
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

using Search = Vec3 (ComputerPlayer::*)(std::span<Ball>, int, GameRules&, const TurnFlags&, int,
                                        RandomSource&, const SecondsClock&, TrialStats*) const;

// One search on its own copy of the layout, with a generator seeded as the layout says.
struct SearchRun {
    // A copy of the layout, so the search can move these balls without touching the caller's
    // layout.
    Layout layout;
    LcgRandom random;
    TrialStats stats;
    Vec3 velocity;
};

SearchRun RunSearch(const ComputerPlayer& player, Search search, GameRules& rules,
                    const Layout& layout, int level, const SecondsClock& clock)
{
    SearchRun run{layout, {}, {}, {}};
    run.random.Seed(layout.randomSeed);
    // Calls through the member pointer, so the same harness serves both searches; the count
    // travels separately from the full ball array.
    run.velocity = (player.*search)(run.layout.balls, run.layout.count, rules, run.layout.turn,
                                    level, run.random, clock, &run.stats);
    return run;
}
} // namespace

Layout ScatteredLayout(GameRules& rules, std::uint32_t seed)
{
    Layout layout;
    LcgRandom random;
    random.Seed(seed);
    ScatterPastBreak(rules, layout.balls, layout.count, layout.turn, random);
    // Overwrites the turn flags ScatterPastBreak left: an odd seed gives {0, 1}, an even one {1,
    // 0}.
    layout.turn = (seed & 1u) ? TurnFlags{0, 1} : TurnFlags{1, 0};
    layout.seconds = 1700000000 + seed;
    // Seed 1 gives 7922; the generator seed differs from the scatter seed.
    layout.randomSeed = seed * 7919u + 3u;
    return layout;
}

namespace {

constexpr float kDiameter = 2.0f * BallRadius;

// Places groups of balls at seeded spots: each group is drawn as one spot plus fixed offsets,
// and a spot is taken only when every ball of the group is at least a diameter from the balls
// placed before (after 1000 draws the last one stands).
class GroupPlacer {
public:
    GroupPlacer(Layout& layout, std::uint32_t seed) : layout_(layout) { random_.Seed(seed); }

    float Uniform(float low, float high)
    {
        // Scales a draw onto [low, high]; a draw of 32767 gives exactly high.
        return low + (high - low) * static_cast<float>(random_.Next()) / 32767.0f;
    }

    // `spot` draws the group's anchor; `offsets` are added for its balls, in order from `next`.
    template <typename Spot> void Place(std::span<const Vec3> offsets, Spot spot)
    {
        Vec3 anchor;
        for (int attempt = 0; attempt < 1000; ++attempt) {
            anchor = spot();
            // If all 1000 draws fail, the last anchor is used even though it overlaps.
            if (Clear(anchor, offsets))
                break;
        }
        for (const Vec3& offset : offsets) {
            // A group can be cut short: a pair placed when one slot remains places only its first
            // ball.
            if (next_ >= layout_.count)
                return;
            Ball& b = layout_.balls[static_cast<std::size_t>(next_++)];
            // The height is always the cloth height, whatever the offset's y.
            b.position = {anchor.x + offset.x, kClothHeight, anchor.z + offset.z};
            b.restPosition = b.position;
        }
    }
    bool Done() const { return next_ >= layout_.count; }

private:
    bool Clear(const Vec3& anchor, std::span<const Vec3> offsets) const
    {
        for (const Vec3& offset : offsets) {
            const Vec3 p = anchor + offset;
            // Only balls placed so far count; slots not yet reached keep their scattered positions
            // but are ignored.
            for (int j = 0; j < next_; ++j) {
                const Vec3& q = layout_.balls[static_cast<std::size_t>(j)].position;
                const float dx = p.x - q.x;
                const float dz = p.z - q.z;
                // Distance is measured on the cloth plane only.
                if (std::sqrt(dx * dx + dz * dz) < kDiameter)
                    return false;
            }
        }
        return true;
    }

    Layout& layout_;
    LcgRandom random_;
    int next_ = 0;
};

Vec3 Around(float angle, float distance)
{
    return {distance * std::cos(angle), 0.0f, distance * std::sin(angle)};
}

} // namespace

const char* AwkwardName(Awkward kind)
{
    switch (kind) {
    case Awkward::Frozen:
        return "frozen";
    case Awkward::Cushions:
        return "cushions";
    case Awkward::PocketMouths:
        return "pocket mouths";
    case Awkward::Touching:
        return "touching";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

Layout AwkwardLayout(GameRules& rules, std::uint32_t seed, Awkward kind)
{
    Layout layout = ScatteredLayout(rules, seed);
    // Mixing the kind into the seed gives each kind its own draws for the same layout seed.
    GroupPlacer placer(layout, seed * 2654435761u + static_cast<std::uint32_t>(kind));
    const auto anywhere = [&] {
        return Vec3(placer.Uniform(-25.0f, 25.0f), 0.0f, placer.Uniform(-12.0f, 12.0f));
    };
    // Against the cushions: the long rails (clear of the side pockets) and the short ones.
    constexpr float kRailZ = 16.4f - BallRadius;
    constexpr float kRailX = 29.4f - BallRadius;
    const auto onRail = [&] {
        // Truncating [0, 3.999) picks one of four rails, each about a quarter of the time.
        const int side = static_cast<int>(placer.Uniform(0.0f, 3.999f));
        // The 2.9 lower bound keeps balls on the long rails away from x = 0, where the side mouths
        // lie.
        const float along = placer.Uniform(2.9f, 25.5f) * (placer.Uniform(0, 1) < 0.5f ? -1 : 1);
        switch (side) {
        case 0:
            return Vec3(along, 0.0f, kRailZ);
        case 1:
            return Vec3(along, 0.0f, -kRailZ);
        case 2:
            // The short rails keep z within ±11.5.
            return Vec3(kRailX, 0.0f, placer.Uniform(-11.5f, 11.5f));
        default:
            return Vec3(-kRailX, 0.0f, placer.Uniform(-11.5f, 11.5f));
        }
    };
    const Vec3 single[] = {{}};
    switch (kind) {
    case Awkward::Frozen: {
        // The cue ball frozen to ball 1, then frozen pairs.
        while (!placer.Done()) {
            // The second ball sits exactly one diameter away, touching the first. Clear checks
            // only against earlier balls, so the pair is never tested against itself.
            const Vec3 pair[] = {{}, Around(placer.Uniform(0.0f, 6.2831853f), kDiameter)};
            placer.Place(pair, anywhere);
        }
        break;
    }
    case Awkward::Cushions:
        while (!placer.Done())
            placer.Place(single, onRail);
        break;
    case Awkward::PocketMouths: {
        // One ball in each pocket mouth, just outside the capture circle, the cue ball first.
        for (const PocketCentre& c : kPocketCentres) {
            placer.Place(single, [&] {
                const Vec3 inward = SafeNormalize(Vec3(-c.x, 0.0f, -c.z));
                const Vec3 across(-inward.z, 0.0f, inward.x);
                // Each ball sits 1.55 to 2.4 toward the table from the pocket centre, shifted up
                // to 0.4 sideways.
                return Vec3(c.x, 0.0f, c.z) + placer.Uniform(1.55f, 2.4f) * inward +
                       placer.Uniform(-0.4f, 0.4f) * across;
            });
        }
        while (!placer.Done())
            placer.Place(single, anywhere);
        break;
    }
    case Awkward::Touching: {
        // The object balls in one tight triangle of touching balls, the cue ball a little off.
        placer.Place(single, anywhere);
        std::vector<Vec3> rack;
        // Rows of touching balls are a diameter times sqrt(3)/2 apart.
        const float rowStep = kDiameter * 0.8660254f;
        // Whole rows are added until there are enough offsets, and Place drops the surplus: 9
        // object balls build rows of 1+2+3+4 = 10 offsets, and one goes unused.
        for (int row = 0; static_cast<int>(rack.size()) < layout.count - 1; ++row) {
            for (int k = 0; k <= row; ++k)
                rack.emplace_back(rowStep * static_cast<float>(row), 0.0f,
                                  kDiameter * (static_cast<float>(k) - 0.5f * row));
        }
        placer.Place(rack, [&] {
            return Vec3(placer.Uniform(-22.0f, 14.0f), 0.0f, placer.Uniform(-7.0f, 7.0f));
        });
        break;
    }
    }
    return layout;
}

void ExpectSameChoice(const ComputerPlayer& fast, const ComputerPlayer& plain, GameRules& rules,
                      const Layout& layout, int level)
{
    const FixedClock clock(layout.seconds);
    // The same rules object serves both searches, so its trial state is snapshotted to show that
    // neither search leaves it changed.
    const GameRules::TrialSnapshot before = rules.SnapshotForTrials();

    SearchRun a = RunSearch(fast, &ComputerPlayer::ChooseShot, rules, layout, level, clock);
    SearchRun b =
        RunSearch(plain, &ComputerPlayer::ChooseShotReference, rules, layout, level, clock);
    const Vec3 va = a.velocity;
    const Vec3 vb = b.velocity;

    EXPECT_TRUE(SameBits(va, vb)) << rules.Name() << " fast (" << va.x << ", " << va.z
                                  << ") plain (" << vb.x << ", " << vb.z << ")";
    // Equal next draws show both searches consumed the generator alike.
    EXPECT_EQ(a.random.Next(), b.random.Next()) << rules.Name();
    EXPECT_EQ(a.stats.passes, b.stats.passes) << rules.Name();
    // With a break pending no trials run; otherwise exactly kTrialCount.
    EXPECT_EQ(a.stats.trials, rules.BreakPending() ? 0 : ComputerPlayer::kTrialCount);
    // Each search must leave its ball copy byte-identical to the layout it was given.
    EXPECT_EQ(0, std::memcmp(a.layout.balls.data(), layout.balls.data(), sizeof(a.layout.balls)));
    EXPECT_EQ(0, std::memcmp(b.layout.balls.data(), layout.balls.data(), sizeof(b.layout.balls)));
    const GameRules::TrialSnapshot after = rules.SnapshotForTrials();
    EXPECT_EQ(after.outcome, before.outcome);
    EXPECT_EQ(after.savedOutcome, before.savedOutcome);
    EXPECT_EQ(after.lastLegalPot, before.lastLegalPot);
    EXPECT_EQ(after.balls, before.balls);
    EXPECT_EQ(after.savedBalls, before.savedBalls);
    EXPECT_EQ(after.pocketedCount, before.pocketedCount);
}

} // namespace corvanta::test
