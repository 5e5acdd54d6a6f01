/*
 * Provides Direct3D-style matrix and vector helpers on top of GLM. Points are row vectors,
 * translation sits in row 3, and at(row, column) addresses that layout while GLM holds the
 * transpose. Builders set single entries, Multiply and Inverse work through GLM on the stored
 * form, and the Transform functions multiply a row vector by the matrix.
 */
#include "D3DMath.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace platform {

Matrix Identity()
{
    return Matrix{};
}

Matrix Multiply(const Matrix& a, const Matrix& b)
{
    // Stored transposed for GLM: (A B)^T = B^T A^T.
    return Matrix{b.m * a.m};
}

Matrix Translation(float x, float y, float z)
{
    Matrix result;
    // Row 3 carries the offset because points are row vectors multiplied from the left.
    result.at(3, 0) = x;
    result.at(3, 1) = y;
    result.at(3, 2) = z;
    return result;
}

Matrix Scaling(float x, float y, float z)
{
    Matrix result;
    result.at(0, 0) = x;
    result.at(1, 1) = y;
    result.at(2, 2) = z;
    return result;
}

Matrix RotationX(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix result;
    result.at(1, 1) = c;
    result.at(1, 2) = s;
    result.at(2, 1) = -s;
    result.at(2, 2) = c;
    return result;
}

Matrix RotationY(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix result;
    result.at(0, 0) = c;
    result.at(0, 2) = -s;
    result.at(2, 0) = s;
    result.at(2, 2) = c;
    return result;
}

Matrix RotationZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix result;
    result.at(0, 0) = c;
    result.at(0, 1) = s;
    result.at(1, 0) = -s;
    result.at(1, 1) = c;
    return result;
}

Matrix LookAtLH(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    // The axes go into columns and minus each axis's dot with the eye into row 3, so the eye maps
    // to the origin looking along +z. An up parallel to the view direction gives a zero cross
    // product, which Normalize keeps at zero.
    const Vector3 zAxis = Normalize(target - eye);
    const Vector3 xAxis = Normalize(Cross(up, zAxis));
    const Vector3 yAxis = Cross(zAxis, xAxis);
    Matrix result;
    for (int row = 0; row < 3; ++row) {
        result.at(row, 0) = xAxis[row];
        result.at(row, 1) = yAxis[row];
        result.at(row, 2) = zAxis[row];
        result.at(row, 3) = 0.0f;
    }
    result.at(3, 0) = -Dot(xAxis, eye);
    result.at(3, 1) = -Dot(yAxis, eye);
    result.at(3, 2) = -Dot(zAxis, eye);
    result.at(3, 3) = 1.0f;
    return result;
}

Matrix PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    const float xScale = yScale / aspect;
    // Starts from zeros, so (3,3) stays 0 and (2,3) = 1 copies view z into w for the divide.
    Matrix result{glm::mat4(0.0f)};
    result.at(0, 0) = xScale;
    result.at(1, 1) = yScale;
    // After the divide, near maps to 0 and far to 1: with near 1 and far 100, z = 1 gives (100/99
    // - 100/99)/1 = 0 and z = 100 gives (10000/99 - 100/99)/100 = 1.
    result.at(2, 2) = zFar / (zFar - zNear);
    result.at(2, 3) = 1.0f;
    result.at(3, 2) = -zNear * zFar / (zFar - zNear);
    return result;
}

std::optional<Matrix> Inverse(const Matrix& matrix)
{
    const float determinant = glm::determinant(matrix.m);
    // A zero or non-finite determinant gives no inverse instead of GLM's result.
    if (determinant == 0.0f || !std::isfinite(determinant))
        return std::nullopt;
    // The inverse of the transpose is the transpose of the inverse.
    return Matrix{glm::inverse(matrix.m)};
}

Vector3 Normalize(const Vector3& v)
{
    const float length = Length(v);
    // A zero vector stays zero instead of dividing by zero.
    if (length == 0.0f)
        return Vector3(0.0f);
    return v / length;
}

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return glm::cross(a, b);
}

float Dot(const Vector3& a, const Vector3& b)
{
    return glm::dot(a, b);
}

float Length(const Vector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vector3 TransformCoord(const Vector3& v, const Matrix& m)
{
    Vector3 result;
    for (int column = 0; column < 3; ++column)
        result[column] =
            v.x * m.at(0, column) + v.y * m.at(1, column) + v.z * m.at(2, column) + m.at(3, column);
    // The point is taken with w = 1. When the resulting w is 0 the divide is skipped and the
    // undivided result returned.
    const float w = v.x * m.at(0, 3) + v.y * m.at(1, 3) + v.z * m.at(2, 3) + m.at(3, 3);
    if (w != 0.0f)
        result /= w;
    return result;
}

Vector3 TransformNormal(const Vector3& v, const Matrix& m)
{
    Vector3 result;
    // Only the upper 3 x 3 is used, so translation and the w column have no effect.
    for (int column = 0; column < 3; ++column)
        result[column] = v.x * m.at(0, column) + v.y * m.at(1, column) + v.z * m.at(2, column);
    return result;
}

} // namespace platform
