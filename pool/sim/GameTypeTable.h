// The eleven game types: their codes, display names and balls in play, and the table that
// owns one rules object per type. Types whose own rules are not written yet are played by
// PlaceholderRules under the type's display name.
#pragma once

#include "GameRules.h"

#include <array>
#include <memory>

namespace corvanta {

struct GameTypeInfo {
    int code;
    const char* displayName;
    int ballsInPlay; // cue ball included
};

inline constexpr int kGameTypeCount = 11;
inline constexpr std::array<GameTypeInfo, kGameTypeCount> kGameTypes = {{
    {0, "TARVO (9)", 10},
    {1, "TARVO (15)", 16},
    {2, "TARVO (9) TM", 10},
    {3, "THREE BALL", 4},
    {4, "STRAIGHT", 16},
    {5, "EIGHT BALL", 16},
    {6, "FIFTEEN BALL", 16},
    {7, "NINE BALL", 10},
    {8, "ROTATION", 16},
    {9, "TEN BALL", 11},
    {10, "BLACKJACK", 16},
}};

// Stand-in for the game types whose rules are still to come: fifteen balls, pots must be
// listed, a scratch or foul re-spots, clearing the table wins for the shooter.
class PlaceholderRules final : public GameRules {
public:
    explicit PlaceholderRules(const char* name);

    void DrawHud(HudCanvas& font, const TurnFlags& turn, const ShotResult& result,
                 int width) const override;
    void DrawHudFixed(HudCanvas& font, const TurnFlags& turn,
                      const ShotResult& result) const override;
    void EvaluateShot(TurnFlags& turn, std::span<Ball> balls, ShotResult& result) override;
    void Reset() override;
    void Rack(std::span<Ball> balls, int& ballCount, RandomSource& random) override;
    void RackForNetwork(std::span<Ball> balls, int& ballCount) override;
};

class GameTypeTable {
public:
    GameTypeTable();

    // The rules of game type `type`, clamped to 0..10.
    GameRules& rulesFor(int type);
    static int ClampType(int type);

private:
    std::array<std::unique_ptr<GameRules>, kGameTypeCount> rules_;
};

} // namespace corvanta
