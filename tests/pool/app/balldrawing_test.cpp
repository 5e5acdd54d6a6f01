// A ball record on the shared sphere: its rolling orientation first, then the move to its
// position; a ball off the table is not drawn, the close-up ignores both rotation and table.
#include "BallDrawing.h"

#include "../screens/Recording2D.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Each test starts from this fixture. It holds a recording device, a sphere mesh of ball radius, a
// 2 x 2 texture, and a ball at (3, 1.2, -4) turned 0.5 about the z axis. The tests then read what
// the draw left in the device state.
struct BallDraw : public testing::Test {
    BallDraw() : device(MakeRecordingDevice(&recorder))
    {
        sphere.Create(device.get(), corvanta::BallRadius, 8);
        device->CreateTexture(2, 2, 1, FMT_A8R8G8B8, &texture);
        ball.position = {3.0f, 1.2f, -4.0f};
        ball.orientation = corvanta::Matrix4::RotationAxis({0.0f, 0.0f, 1.0f}, 0.5f);
        material.Power = 80.0f;
    }

    // This member must be declared before device. Its nullptr initializer runs first, and then
    // MakeRecordingDevice writes the recorder through its address. Declared after device, it would
    // be reset to nullptr.
    Recording2DBackend* recorder = nullptr;
    std::unique_ptr<Device> device;
    BallMesh sphere;
    TextureRef texture;
    corvanta::Ball ball;
    Material material;
};

} // namespace

TEST_F(BallDraw, WorldIsTheOrientationThenTheTranslation)
{
    RenderBall(device.get(), sphere, ball, material, texture);
    EXPECT_EQ(recorder->sceneDraws, 1);
    // The upper 3 x 3 block must equal the orientation and row 3 must hold the position, so the
    // orientation is applied before the move.
    const Matrix& world = device->State().world;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(world.m[r][c], ball.orientation.m[r][c]) << r << "," << c;
    EXPECT_FLOAT_EQ(world.m[3][0], 3.0f);
    EXPECT_FLOAT_EQ(world.m[3][1], 1.2f);
    EXPECT_FLOAT_EQ(world.m[3][2], -4.0f);
    EXPECT_EQ(device->State().textures[0], texture);
    EXPECT_EQ(device->State().material.Power, 80.0f);
    EXPECT_EQ(device->State().vertexFormat, SceneVertexFvf);
}

TEST_F(BallDraw, OffTheTableNothingIsDrawnButTheCloseUpStillIs)
{
    ball.onTable = 0;
    RenderBall(device.get(), sphere, ball, material, texture);
    EXPECT_EQ(recorder->sceneDraws, 0);
    device->SetVertexShader(SceneVertexFvf);
    RenderBallUnrotated(device.get(), sphere, ball, material, texture);
    EXPECT_EQ(recorder->sceneDraws, 1);
    const Matrix& world = device->State().world;
    // With the 0.5 turn about z, m[0][0] would be about 0.88 and m[0][1] would not be zero.
    // Getting 1 and 0 shows the close-up drops the rotation but keeps the x of 3.
    EXPECT_FLOAT_EQ(world.m[0][0], 1.0f) << "no rotation";
    EXPECT_FLOAT_EQ(world.m[0][1], 0.0f);
    EXPECT_FLOAT_EQ(world.m[3][0], 3.0f);
}
