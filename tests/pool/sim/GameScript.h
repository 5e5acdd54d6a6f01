// A game of any rules played from scripted shots through the end-of-shot helper, as the frame
// plays it: each shot's record is applied to the balls, judged, and the cue ball placed back
// from hand after a foul. Shared by the rules tests so each reads as a list of shots.
#pragma once

#include "SimTestSupport.h"

#include "ShotFlow.h"

#include <gtest/gtest.h>

#include <span>

namespace corvanta::test {

// A shot played before the judged one, by the named player.
struct EarlierShot {
    bool byOne;
    ScriptedShot shot;
};

class GameScript {
public:
    explicit GameScript(GameRules& rules, bool network = false) : rules_(rules)
    {
        result.playerOneName = "Ann";
        result.playerTwoName = "Bob";
        StartGame(rules_, balls, count, random, network, result);
    }

    // The shot by whoever is to shoot.
    EndOfShotReport Shoot(const ScriptedShot& shot)
    {
        ApplyShot(rules_, balls, shot);
        const EndOfShotReport report = EndOfShot(rules_, turn, balls, count, result);
        if (report.ballInHand) {
            EXPECT_TRUE(PlaceCueBall(InPlay(), -20.0f, -10.0f));
        }
        return report;
    }

    // The shot by the named player, whoever was to shoot.
    EndOfShotReport ShootAs(bool playerOne, const ScriptedShot& shot)
    {
        turn = playerOne ? TurnFlags{1, 0} : TurnFlags{0, 1};
        return Shoot(shot);
    }

    // Each shot in order, by its named player.
    void Play(std::span<const EarlierShot> shots)
    {
        for (const EarlierShot& s : shots)
            ShootAs(s.byOne, s.shot);
    }

    std::span<Ball> InPlay()
    {
        return std::span<Ball>(balls).first(static_cast<std::size_t>(count));
    }
    bool ShooterIsOne() const { return turn.one != 0; }

    BallArray balls = MakeBalls();
    int count = 0;
    LcgRandom random;
    ShotResult result;
    TurnFlags turn;

private:
    GameRules& rules_;
};

// Whether the list still counts ball `id` as on the table (false when it is not listed).
inline bool StillListed(const BallList& list, int id)
{
    for (int i = 0; i < list.count; ++i) {
        if (list.ids[static_cast<std::size_t>(i)] == id)
            return list.onTable[static_cast<std::size_t>(i)] != 0;
    }
    return false;
}

inline constexpr const char* kGoodShotText = "Good Shot! Shoot again .";
inline constexpr const char* kAnnWinsText = "Game over! Ann is the winner!";
inline constexpr const char* kBobWinsText = "Game over! Bob is the winner!";
inline constexpr const char* kRestartText = "Invalid shot ! Game will restart .";

} // namespace corvanta::test
