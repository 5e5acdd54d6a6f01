// Float vector and matrix types of the pool simulation, float32 throughout so that two
// machines compute the same shot bit for bit. Normalising a zero vector gives zero rather
// than NaN, which is what lets a still ball keep a zero direction.
#pragma once

#include <cmath>

namespace corvanta {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(const Vec3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
};

inline constexpr Vec3 operator*(float s, const Vec3& v)
{
    return v * s;
}

inline constexpr float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float Length(const Vec3& v)
{
    return std::sqrt(Dot(v, v));
}
// Length in the table plane (x and z only).
inline float HorizontalLength(const Vec3& v)
{
    return std::sqrt(v.x * v.x + v.z * v.z);
}
inline constexpr Vec3 Horizontal(const Vec3& v)
{
    return {v.x, 0.0f, v.z};
}
inline bool IsZero(const Vec3& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}
inline bool IsFinite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// v divided by `len`, its Length already known; the zero vector when len is not positive.
inline Vec3 NormalizeByLength(const Vec3& v, float len)
{
    if (!(len > 0.0f))
        return {};
    return {v.x / len, v.y / len, v.z / len};
}

// Unit vector along v; the zero vector for a zero (or vanishing) v.
inline Vec3 SafeNormalize(const Vec3& v)
{
    return NormalizeByLength(v, Length(v));
}

// 4 x 4 matrix in the row-vector layout (v' = v * M) that the renderer loads as it is.
struct Matrix4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4 Identity() { return {}; }
    // Rotation by `angle` radians about the unit `axis`, in the left-handed row-vector convention.
    static Matrix4 RotationAxis(const Vec3& axis, float angle);
    Matrix4 operator*(const Matrix4& o) const;
    // The direction v turned by the upper 3 x 3 part (no translation).
    Vec3 TransformNormal(const Vec3& v) const;
};

} // namespace corvanta
