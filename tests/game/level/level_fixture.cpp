#include "level/level_fixture.h"

#include "GameClock.h"
#include "XXMLNode.h"

namespace objtest {

void LevelTest::SetUp()
{
    GameClock::Reset(1000, 0, true);
    root_ = std::make_unique<DataRoot>();
    root_->WritePicture("wall.tga", 32, 32);
    RegisterStandInKinds();
    game_ = std::make_unique<Game>(nullptr);
    MakeLevel(18, 14);
}

void LevelTest::TearDown()
{
    // Released in reverse order of creation, so the session and its level go before the data root.
    game_.reset();
    root_.reset();
}

void LevelTest::MakeLevel(int mapWidth, int mapHeight)
{
    auto level = std::make_unique<Level>(game_.get());
    level->SetViewSize({640, 480});
    ASSERT_TRUE(level->CreateGrids(mapWidth, mapHeight));
    game_->SetLevel(std::move(level));
}

Wall* LevelTest::PlaceWall(const XPoint& point, const std::string& extra)
{
    auto* wall = new Wall();
    EXPECT_TRUE(wall->LoadFromNode(XXMLNode(WallXml(extra))));
    EXPECT_TRUE(L().PlaceAt(point, wall, true));
    return wall;
}

StandIn* LevelTest::PlaceStandIn(int typeId, const XPoint& point, int w, int h, int kind)
{
    auto* object = new StandIn(typeId, w, h, kind);
    EXPECT_TRUE(L().PlaceAt(point, object, true));
    return object;
}

StandIn* LevelTest::NewMover(int w, int h)
{
    auto* mover = new StandIn(ObjectType::kCreature, w, h, CreatureKind::kEnemy);
    mover->SetCollisionMask(0x1 | 0x2 | 0x4 | 0x8);
    return mover;
}

} // namespace objtest
