// A 20 x 16 tile level (map 18 x 14, tiles of 32 pixels, regions of 4 tiles) in a session,
// with helpers that make walls and stand-ins and place them.
#pragma once

#include "Game.h"
#include "level/Level.h"
#include "objects/Wall.h"
#include "objects/object_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace objtest {

class LevelTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Level& L() { return *game_->GetLevel(); }
    // A new level of another size in place of the current one.
    void MakeLevel(int mapWidth, int mapHeight);
    // A wall copy of 32 x 32 (or the given collision box) placed forced at point.
    Wall* PlaceWall(const XPoint& point, const std::string& extra = "");
    // A stand-in placed forced at point.
    StandIn* PlaceStandIn(int typeId, const XPoint& point, int w, int h,
                          int kind = CreatureKind::kNone);
    // A mover that collides with players, enemies, generators and walls.
    static StandIn* NewMover(int w, int h);

    std::unique_ptr<DataRoot> root_;
    std::unique_ptr<Game> game_;
};

} // namespace objtest
