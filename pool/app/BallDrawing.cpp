// Ball records on the sphere.
#include "BallDrawing.h"

using namespace platform;

Matrix BallWorld(const corvanta::Ball& ball)
{
    Matrix orientation;
    // All sixteen entries are copied, translation row included, from the ball's orientation.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            orientation.at(r, c) = ball.orientation.m[r][c];
    // The device uses row vectors, so orientation first turns the ball about its own centre and
    // the translation then moves it into place.
    return Multiply(orientation, Translation(ball.position.x, ball.position.y, ball.position.z));
}

void RenderBall(Device* device, BallMesh& sphere, const corvanta::Ball& ball,
                const Material& material, const TextureRef& texture)
{
    // With no device or a ball off the table, nothing is drawn and no device state changes.
    if (device == nullptr || !ball.onTable)
        return;
    device->SetTransform(TS_WORLD, BallWorld(ball));
    device->SetMaterial(material);
    device->SetTexture(0, texture);
    device->SetVertexShader(SceneVertexFvf);
    sphere.Draw(device);
}

void RenderBallUnrotated(Device* device, BallMesh& sphere, const corvanta::Ball& ball,
                         const Material& material, const TextureRef& texture)
{
    if (device == nullptr)
        return;
    // The vertex format is not set here; the one last set on the device is used.
    device->SetTransform(TS_WORLD, Translation(ball.position.x, ball.position.y, ball.position.z));
    device->SetMaterial(material);
    device->SetTexture(0, texture);
    sphere.Draw(device);
}
