// The one camera of the pool room: an eye looking at a target with y up, a left-handed look-at
// view, orbit, zoom, raise and pan moves held inside fixed bounds, and straight-line flights
// spread over a number of frames. It knows nothing of the table; the game code reads eye,
// target and flightActive directly, as the turn code and the renderer expect.
#pragma once

#include "D3DMath.h"

class Camera {
public:
    // The first view of the room: eye (10, 50, 10.1) looking at the origin.
    Camera();
    Camera(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ);

    void LookAt(const platform::Vector3& newEye, const platform::Vector3& newTarget);
    // Rebuilt from eye and target on every call, so direct changes to them are always seen.
    platform::Matrix GetViewMatrix();

    // Turns the eye about the vertical through the target (radians); height and distance stay.
    void Orbit(float angle);
    // Moves the eye along the line of sight, away from the target for a positive distance. The
    // distance stays above 0.5 and a positive zoom starts only below 70.
    void Zoom(float distance);
    // Lowers the eye by amount (raises it when negative); starts only above 5 going down and
    // below 70 going up.
    void Raise(float amount);
    // Moves eye and target together horizontally (positive sideways = right, positive
    // backwards = away from the target); all or nothing, every x and z stays inside +-80.
    void Pan(float sideways, float backwards);

    // A flight to the new eye and target over frames frames (fewer than 1 counts as 1).
    void StartFlight(const platform::Vector3& newEye, const platform::Vector3& newTarget,
                     int frames);
    // One frame of a running flight; the call after the last step ends it. Called every frame.
    void StepFlight();

    platform::Vector3 eye;
    platform::Vector3 target;
    platform::Vector3 eyeStep{0.0f};    // per-frame change of the eye during a flight
    platform::Vector3 targetStep{0.0f}; // per-frame change of the target during a flight
    platform::Matrix view;
    int flightStep = 0;   // the next flight frame, from 1
    int flightLength = 0; // frames of the current flight
    bool flightActive = false;

private:
    void BuildView();
};
