// Matrix and vector helpers in the Direct3D layout over GLM: row vectors multiplied on the left,
// a left-handed world, and element (row r, column c) stored at m[r][c]. That memory order is the
// one glLoadMatrixf expects, so matrices go to GL untouched; GLM's own operators see the
// transpose, which is why callers use these helpers rather than glm's operator*.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace platform {

using Vector3 = glm::vec3;

struct Matrix {
    glm::mat4 m{1.0f}; // m[row][column] of the Direct3D matrix

    float& at(int row, int column) { return m[row][column]; }
    float at(int row, int column) const { return m[row][column]; }
    const float* data() const { return &m[0][0]; } // 16 floats, row by row
};

Matrix Identity();
// a then b: v * Multiply(a, b) == (v * a) * b.
Matrix Multiply(const Matrix& a, const Matrix& b);
Matrix Translation(float x, float y, float z);
Matrix Scaling(float x, float y, float z);
Matrix RotationX(float angle); // radians, clockwise looking along +x towards the origin
Matrix RotationY(float angle);
Matrix RotationZ(float angle);
// View matrix of an eye looking at a target; when the line of sight is parallel to up the
// matrix is degenerate but finite (its x and y rows are zero), never NaN.
Matrix LookAtLH(const Vector3& eye, const Vector3& target, const Vector3& up);
// Depth maps to [0, 1] as in Direct3D; the device converts it to GL's [-1, 1] on upload.
Matrix PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
// nullopt when the matrix is singular.
std::optional<Matrix> Inverse(const Matrix& matrix);

// Unit vector; the zero vector stays zero.
Vector3 Normalize(const Vector3& v);
Vector3 Cross(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
float Length(const Vector3& v);
// (x, y, z, 1) * m, divided by the resulting w (w of 0 leaves the vector undivided).
Vector3 TransformCoord(const Vector3& v, const Matrix& m);
// (x, y, z, 0) * m: directions ignore the translation row.
Vector3 TransformNormal(const Vector3& v, const Matrix& m);

} // namespace platform
