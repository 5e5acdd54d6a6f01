// Where the cue lies while the local player aims: from the camera's side through the cue ball,
// tip at the spin point, raised just enough to clear the other balls and the rails (or to the
// player's own elevation when that is higher). Pure functions of the balls and the camera.
#pragma once

#include "Ball.h"

#include <span>

struct CuePose {
    corvanta::Vec3 position;     // the cue model's origin
    float elevation = 0.0f;      // effective elevation, radians
    float yaw = 0.0f;            // radians about y
    corvanta::Vec3 tip;          // the point the tip touches on the cue ball
    corvanta::Vec3 towardCamera; // horizontal unit vector from the cue ball's side to the eye
};

// The tip's point on the cue ball for a yaw and a spin point (sx, sy).
corvanta::Vec3 CueTipPoint(const corvanta::Vec3& cueBall, float yaw, float spinX, float spinY);

// Elevation that clears the nearest rail ahead of the tip along the horizontal d; 0 when the
// rail lies 25 units or more away.
float RailClearanceElevation(const corvanta::Vec3& tip, const corvanta::Vec3& d);

struct CueAimInputs {
    corvanta::Vec3 eye;
    corvanta::Vec3 target;
    float spinX = 0.0f;
    float spinY = 0.0f;
    float cueElevation = 0.0f; // the player's own choice
    float cuePull = 1.2f;      // tip distance behind the contact point
};

// The cue's pose for the balls in play (index 0 is the cue ball).
CuePose PlaceCueFromCamera(std::span<const corvanta::Ball> inPlay, const CueAimInputs& in);
