#include "D3DMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using platform::Matrix;
using platform::Vector3;

namespace {

void ExpectMatrixNear(const Matrix& actual, const float (&expected)[4][4])
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.at(r, c), expected[r][c], 1e-5f) << "row " << r << " col " << c;
    }
}

void ExpectVectorNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

} // namespace

TEST(D3DMath, LookAtLHMatchesTheHandComputedMatrix)
{
    // Eye (0, 0, -5) looking at the origin: the axes are the world's, translated by 5 along z.
    ExpectMatrixNear(platform::LookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0}),
                     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 5, 1}});
    // Eye (3, 0, 0) looking at the origin: z = (-1, 0, 0), x = up x z = (0, 0, 1), y = z x x.
    ExpectMatrixNear(platform::LookAtLH({3, 0, 0}, {0, 0, 0}, {0, 1, 0}),
                     {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 3, 1}});
    // A point in front of the eye ends on +z in view space, one to the right on +x.
    const Matrix view = platform::LookAtLH({10, 50, 10.1f}, {0, 0, 0}, {0, 1, 0});
    const Vector3 target = platform::TransformCoord({0, 0, 0}, view);
    EXPECT_NEAR(target.x, 0.0f, 1e-4f);
    EXPECT_NEAR(target.y, 0.0f, 1e-4f);
    EXPECT_NEAR(target.z, std::sqrt(100.0f + 2500.0f + 102.01f), 1e-3f);
}

TEST(D3DMath, LookAtStraightDownIsFiniteNotNaN)
{
    const Matrix view = platform::LookAtLH({0, 50, 0}, {0, 0, 0}, {0, 1, 0});
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(std::isfinite(view.at(r, c))) << r << "," << c;
    }
}

TEST(D3DMath, PerspectiveFovLHMatchesTheHandComputedMatrix)
{
    // fov 90 degrees: y scale = 1/tan(45) = 1; aspect 2: x scale 0.5; near 1, far 11.
    ExpectMatrixNear(platform::PerspectiveFovLH(std::numbers::pi_v<float> / 2, 2.0f, 1.0f, 11.0f),
                     {{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1.1f, 1}, {0, 0, -1.1f, 0}});
    // The near plane maps to depth 0 and the far plane to 1, as on the original device.
    const Matrix p = platform::PerspectiveFovLH(0.8f, 1.3f, 1.0f, 11.0f);
    EXPECT_NEAR(platform::TransformCoord({0, 0, 1}, p).z, 0.0f, 1e-6f);
    EXPECT_NEAR(platform::TransformCoord({0, 0, 11}, p).z, 1.0f, 1e-6f);
}

TEST(D3DMath, RotationsFollowTheLeftHandedRowVectorFormulas)
{
    const float a = 0.3f;
    // (0, 0, -1) about y: (x cos a + z sin a, y, -x sin a + z cos a).
    ExpectVectorNear(platform::TransformNormal({0, 0, -1}, platform::RotationY(a)),
                     {-std::sin(a), 0, -std::cos(a)});
    ExpectVectorNear(platform::TransformNormal({1, 0, 0}, platform::RotationY(a)),
                     {std::cos(a), 0, -std::sin(a)});
    ExpectVectorNear(platform::TransformNormal({0, 1, 0}, platform::RotationX(a)),
                     {0, std::cos(a), std::sin(a)});
    ExpectVectorNear(platform::TransformNormal({1, 0, 0}, platform::RotationZ(a)),
                     {std::cos(a), std::sin(a), 0});
}

TEST(D3DMath, MultiplyAppliesTheLeftMatrixFirst)
{
    const Matrix scaleThenMove =
        platform::Multiply(platform::Scaling(2, 2, 2), platform::Translation(1, 0, 0));
    ExpectVectorNear(platform::TransformCoord({1, 1, 1}, scaleThenMove), {3, 2, 2});
    const Matrix moveThenScale =
        platform::Multiply(platform::Translation(1, 0, 0), platform::Scaling(2, 2, 2));
    ExpectVectorNear(platform::TransformCoord({1, 1, 1}, moveThenScale), {4, 2, 2});
    // Directions ignore the translation row.
    ExpectVectorNear(platform::TransformNormal({1, 1, 1}, scaleThenMove), {2, 2, 2});
}

TEST(D3DMath, InverseUndoesAndRefusesSingularMatrices)
{
    const Matrix m = platform::Multiply(platform::RotationY(0.7f), platform::Translation(1, 2, 3));
    const std::optional<Matrix> inverse = platform::Inverse(m);
    ASSERT_TRUE(inverse.has_value());
    ExpectVectorNear(platform::TransformCoord(platform::TransformCoord({4, 5, 6}, m), *inverse),
                     {4, 5, 6});
    EXPECT_FALSE(platform::Inverse(platform::Scaling(1, 0, 1)).has_value());
}

TEST(D3DMath, VectorHelpers)
{
    ExpectVectorNear(platform::Normalize({0, 0, 0}), {0, 0, 0});
    ExpectVectorNear(platform::Normalize({3, 0, 4}), {0.6f, 0, 0.8f});
    EXPECT_FLOAT_EQ(platform::Length({3, 0, 4}), 5.0f);
    EXPECT_FLOAT_EQ(platform::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    ExpectVectorNear(platform::Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    // The matrix memory is row by row, as glLoadMatrixf takes a Direct3D matrix.
    EXPECT_FLOAT_EQ(platform::Translation(7, 8, 9).data()[12], 7.0f);
}
