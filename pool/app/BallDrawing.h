// Drawing a ball record of the simulation: its rolling orientation (row-vector, as the device
// takes it) followed by the move to its position, with its material and picture, on the one
// sphere every ball shares.
#pragma once

#include "AppTextureSlots.h"
#include "BallMesh.h"

#include "Ball.h"

#include "D3DMath.h"
#include "Device.h"

// world = orientation x translation.
platform::Matrix BallWorld(const corvanta::Ball& ball);

// Only a ball on the table is drawn; sets the vertex format too.
void RenderBall(platform::Device* device, BallMesh& sphere, const corvanta::Ball& ball,
                const platform::Material& material, const TextureRef& texture);
// At the ball's position without its rotation and without the on-table test.
void RenderBallUnrotated(platform::Device* device, BallMesh& sphere, const corvanta::Ball& ball,
                         const platform::Material& material, const TextureRef& texture);
