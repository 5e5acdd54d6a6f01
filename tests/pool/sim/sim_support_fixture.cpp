/*
 * Helpers shared by the sim tests: a ball array parked off the table, a single ball at a point,
 * the bundled table outline loaded with its first log line shown on failure, and a computer break
 * played to rest. Also a scripted shot written into the ball records and the rules, and a listing
 * of a rack column by column.
 */
#include "SimTestSupport.h"

#include "ShotFlow.h"

#include <gtest/gtest.h>

namespace corvanta::test {

// Every record starts off the table, spaced 3 apart along x from 100, so no two records overlap.
BallArray MakeBalls()
{
    BallArray balls{};
    for (int i = 0; i < kBallRecords; ++i) {
        Ball& b = balls[static_cast<std::size_t>(i)];
        b.id = i;
        b.onTable = 0;
        b.position = {100.0f + 3.0f * static_cast<float>(i), kClothHeight, 100.0f};
    }
    return balls;
}

Ball BallAt(float x, float z, int id)
{
    Ball b;
    b.id = id;
    b.position = {x, kClothHeight, z};
    b.restPosition = b.position;
    return b;
}

std::string BundledTablePath()
{
    return std::string(TEST_SOURCE_DIR) + "/../../../data/corvanta/tablerange.txt";
}

TableRange LoadBundledTable()
{
    TableRange table;
    RecordingLog log;
    // On failure the first logged line is printed. The table is returned either way.
    EXPECT_TRUE(table.Load(BundledTablePath(), log)) << (log.lines.empty() ? "" : log.lines[0]);
    return table;
}

PlayedBreak PlayComputerBreak(GameRules& rules, const TableRange& table, std::uint32_t seed)
{
    PlayedBreak played;
    SimHost host;
    host.random.Seed(seed * 2654435761u);
    StartGame(rules, played.balls, played.count, host.random, false, played.result);
    const std::span<Ball> inPlay = played.InPlay();
    const float side = (static_cast<float>(host.random.Next()) / 32767.0f - 0.5f) * 0.1f;
    played.struck = inPlay[0].SetVelocity({12.0f, 0.0f, side});
    // The break is simulated only if SetVelocity accepted the strike; otherwise frames keeps its
    // default.
    if (played.struck)
        played.frames = RunUntilRest(inPlay, rules, table, host.Silent(), 3000);
    return played;
}

} // namespace corvanta::test

#include <algorithm>
#include <cmath>
#include <map>

namespace corvanta::test {

// Writes the scripted first contact into the field the rules read, resets the other first-contact
// field to -1, flags balls 1 to cushionBalls as having touched a cushion, and takes each pocketed
// ball off the table while registering it with the rules. Id 0 is treated like any other id.
void ApplyShot(GameRules& rules, std::span<Ball> balls, const ScriptedShot& shot)
{
    balls[0].firstContactForRules = shot.firstContact;
    balls[0].firstContact = -1;
    balls[0].contactCount = shot.contacts;
    for (int i = 1; i <= shot.cushionBalls; ++i)
        balls[static_cast<std::size_t>(i)].cushion = 1;
    for (const int id : shot.pocketed) {
        balls[static_cast<std::size_t>(id)].onTable = 0;
        EXPECT_TRUE(rules.AddPocketed(id));
    }
}

std::string RackListing(std::span<const Ball> balls, int count)
{
    // Balls are grouped by x rounded to thousandths, so balls in the same column fall together
    // despite float noise. The map gives columns in increasing x, each sorted by z, for example "1
    // / 6, 3 / 4, 9, 2 / 7, 8 / 5".
    std::map<long, std::vector<std::pair<float, int>>> rows;
    // The loop starts at 1, so the cue ball is never listed.
    for (int i = 1; i < count; ++i) {
        const Ball& b = balls[static_cast<std::size_t>(i)];
        rows[std::lround(b.position.x * 1000.0f)].push_back({b.position.z, i});
    }
    std::string out;
    for (auto& [x, row] : rows) {
        std::sort(row.begin(), row.end());
        if (!out.empty())
            out += " / ";
        for (std::size_t k = 0; k < row.size(); ++k)
            out += (k ? ", " : "") + std::to_string(row[k].second);
    }
    return out;
}

} // namespace corvanta::test
