// The bundled character walked through a level of the bundled campaign with her own moves, the
// way a player would: keys before the doors and containers they open, teleporters where the way
// needs them, then the exit. The world runs at the game's own pace, one level update and one
// drawn frame per default frame period, since creatures move once per update and animations
// step once per drawn frame: a coarser step makes every level look easier than it plays.
#pragma once

#include "Game.h"
#include "level/Level.h"
#include "objects/Creature.h"
#include "objects/Player.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace campaigntest {

// ms of game time between two frames at the default frame rate.
inline constexpr std::uint32_t kFramePeriod = 1000 / Game::kDefaultFramesPerSecond;

// One frame of a session at the default frame rate: the game clock moves on by one frame
// period, the level is updated once and drawn once (which steps the animations and dissolves).
void PlayOneFrame(Level& level);

// In a fight she keeps her wounds and shoots at every enemy that comes in line with her on the
// way, as a player holding the fire-without-turning key would, strikes what blocks her step and,
// when her exit stays sealed until nothing hostile is left, goes after what is left. Without a
// fight her health is kept full: the walk checks the way.
class LevelWalker {
public:
    LevelWalker(Level& level, Player& player, bool fight = false);

    int LowestHealth() const { return lowestHealth_; }

    // Every creature but hers and every generator leaves the level.
    void RemoveEnemies();
    // Whether she walked into the exit on that grid cell and it took her.
    bool EnterExitAt(const XPoint& cell, std::string& stopped);
    // Whether she left through an exit; what stopped her otherwise.
    bool Complete(std::string& stopped);

private:
    struct Less {
        bool operator()(const XPoint& a, const XPoint& b) const
        {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        }
    };
    using Paths = std::map<XPoint, XPoint, Less>; // cell -> the cell she comes from
    static constexpr XPoint kNowhere{-1, -1};

    XPoint Centre();
    XPoint Cell();
    bool IsGrid(const XPoint& cell, int type) const;
    GameObject* Find(const XPoint& cell, int type);
    bool Has(const XPoint& cell, int type) { return Find(cell, type) != nullptr; }
    bool Passable(const XPoint& cell);
    // Every cell she can walk to; exits and teleporters end a path (stepping on them acts).
    Paths Reachable();
    void WalkTo(const Paths& from, XPoint target);
    // Her own moves towards the middle of the cell, a frame after each.
    void StepTo(const XPoint& cell);
    void Bump(const XPoint& stand, const XPoint& target);
    // The cell of the nearest living enemy or generator she can walk to, or kNowhere.
    XPoint NearestEnemyCell(const Paths& from);
    static bool IsLivingEnemy(const GameObject& object);
    static int DirectionOf(int dx, int dy);
    // Fires at the nearest living enemy or generator in one of her eight directions within her
    // shots' reach.
    void Engage();
    void Tick();

    Level& level_;
    Player& player_;
    Creature& tess_;
    const int tile_;
    const bool fight_;
    int lowestHealth_ = 1 << 30;
    std::string trace_; // what she went for, in order, with where she ended up
};

} // namespace campaigntest
