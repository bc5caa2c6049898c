/*
 * Small plain values for placing, measuring and colouring things in the plane, with z carried
 * alongside. Affine ties them together: trs() turns a placement into one map, multiplying maps
 * climbs a hierarchy, and inverse() leads back into a parent's space. Equality compares floats
 * exactly, with no tolerance.
 */
#pragma once
// Small value types shared by the scene, renderer and physics.
#include <cmath>

namespace fh {

struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
    Vec2 xy() const { return {x, y}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: the lower left corner
    // The edges count as inside, so two rectangles sharing an edge both contain a point on it.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
    bool operator==(const Rect&) const = default;
};

// 2D affine map: p' = (a*x + b*y + tx, c*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scales first, then turns, then shifts. With t (5, 0), 90 degrees and s (2, 1), the point (1,
    // 0) becomes (2, 0), then (0, 2), then (5, 2).
    static Affine trs(Vec2 t, float rotationDeg, Vec2 s) {
        float r = rotationDeg * 3.14159265358979f / 180.f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, -sn * s.y, sn * s.x, cs * s.y, t.x, t.y};
    }
    Affine operator*(const Affine& o) const {  // this after o
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    Affine inverse() const {
        float det = a * d - b * c;
        // A map flattened by a zero scale has no inverse; the identity comes back instead of a
        // division by zero.
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
    }
    // Lengths of the two mapped axes, so a mirrored axis still reads as positive.
    Vec2 scale() const { return {std::sqrt(a * a + c * c), std::sqrt(b * b + d * d)}; }
    float rotationDeg() const { return std::atan2(c, a) * 180.f / 3.14159265358979f; }
};

}  // namespace fh
