/*
 * A camera kept as an eye point and a target point, turned into a left-handed view matrix with +y
 * up. Orbit, Zoom, Raise and Pan move the points without rebuilding the matrix, so GetViewMatrix
 * rebuilds it on each call. A flight moves both points in equal steps, one step per StepFlight.
 */
#include "Camera.h"

#include <cmath>

namespace {

constexpr float MinZoomDistance = 0.5f;
constexpr float MaxZoomDistance = 70.0f;
constexpr float MinEyeHeight = 5.0f;
constexpr float MaxEyeHeight = 70.0f;
constexpr float PanBound = 80.0f;

bool InsidePanBounds(float value)
{
    return value > -PanBound && value < PanBound;
}

} // namespace

Camera::Camera() : Camera(10.0f, 50.0f, 10.1f, 0.0f, 0.0f, 0.0f)
{
}

Camera::Camera(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ)
    : eye(eyeX, eyeY, eyeZ), target(targetX, targetY, targetZ)
{
    BuildView();
}

void Camera::LookAt(const platform::Vector3& newEye, const platform::Vector3& newTarget)
{
    eye = newEye;
    target = newTarget;
    BuildView();
}

platform::Matrix Camera::GetViewMatrix()
{
    BuildView();
    return view;
}

// Turns the eye about the vertical axis through the target; non-finite angles are ignored.
void Camera::Orbit(float angle)
{
    if (!std::isfinite(angle))
        return;
    const platform::Matrix rotation = platform::RotationY(angle);
    eye = target + platform::TransformNormal(eye - target, rotation);
}

// Moves the eye along its line to the target. With the eye 10 away, distance 2 scales the offset
// by 1.2, to 12. Distance -9.6 would leave 0.4, below 0.5, and is refused. Moving away is also
// refused once the eye is 70 or farther out.
void Camera::Zoom(float distance)
{
    const platform::Vector3 offset = eye - target;
    const float length = platform::Length(offset);
    // With the eye on the target there is no line of sight to move along.
    if (!(length + distance > MinZoomDistance) || distance == 0.0f || length == 0.0f)
        return;
    if (distance > 0.0f && !(length < MaxZoomDistance))
        return;
    eye = target + offset * (1.0f + distance / length);
}

void Camera::Raise(float amount)
{
    // A positive amount lowers the eye, but only while it is above 5; a negative one raises it,
    // but only while it is below 70.
    if ((amount > 0.0f && eye.y > MinEyeHeight) || (amount < 0.0f && eye.y < MaxEyeHeight))
        eye.y -= amount;
}

void Camera::Pan(float sideways, float backwards)
{
    // Sideways is perpendicular to the view direction in the ground plane, and backwards points
    // against it. The whole move is refused if it would take the eye or the target to 80 or beyond
    // on x or z.
    const platform::Vector3 n = platform::Normalize(target - eye);
    const platform::Vector3 move = sideways * platform::Vector3(n.z, 0.0f, -n.x) +
                                   backwards * platform::Vector3(-n.x, 0.0f, -n.z);
    if (!InsidePanBounds(eye.x + move.x) || !InsidePanBounds(eye.z + move.z) ||
        !InsidePanBounds(target.x + move.x) || !InsidePanBounds(target.z + move.z))
        return;
    eye += move;
    target += move;
}

void Camera::StartFlight(const platform::Vector3& newEye, const platform::Vector3& newTarget,
                         int frames)
{
    // Fewer than one frame counts as one. With frames = 3, each step covers a third of the way;
    // StepFlight moves on its first three calls and clears flightActive on the fourth.
    flightLength = frames < 1 ? 1 : frames;
    const float fraction = 1.0f / static_cast<float>(flightLength);
    eyeStep = (newEye - eye) * fraction;
    targetStep = (newTarget - target) * fraction;
    flightStep = 1;
    flightActive = true;
}

void Camera::StepFlight()
{
    if (flightStep > flightLength) {
        flightActive = false;
    } else {
        eye += eyeStep;
        target += targetStep;
        ++flightStep;
    }
    BuildView();
}

void Camera::BuildView()
{
    view = platform::LookAtLH(eye, target, platform::Vector3(0.0f, 1.0f, 0.0f));
}
