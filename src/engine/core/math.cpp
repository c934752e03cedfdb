/*
 * Does the arithmetic for easing values, turning and blending rotations, building affine matrices
 * and printing floats. Nothing is stored between calls: smoothDamp keeps its progress in the
 * caller's velocity, which must be handed back on the next step. The angle forms of the scalar
 * helpers rest on angleDifference, which picks the shorter way round. Directions become
 * quaternions through lookRotation and fromToRotation, while rotateTowards measures with angle and
 * moves with slerp. Several functions return a fallback for degenerate input rather than divide by
 * zero.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace eng {

float angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(from.sqrLength() * to.sqrLength());
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp.
    return std::acos(clamp(dot(from, to) / denom, -1.f, 1.f)) * kRad2Deg;
}

Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.length();
    // The zero test matters when maxDelta is negative: the first test then fails even at the
    // target, and the step below would divide by zero.
    if (len <= maxDelta || len == 0.f) return target;
    return current + d / len * maxDelta;
}

Vec3 projectOnPlane(Vec3 v, Vec3 normal) {
    float n2 = normal.sqrLength();
    if (n2 < kEpsilon) return v;
    // Dividing by the squared length means the normal need not be unit length.
    return v - normal * (dot(v, normal) / n2);
}

Vec3 clampLength(Vec3 v, float maxLength) {
    float l2 = v.sqrLength();
    if (l2 > maxLength * maxLength) return v / std::sqrt(l2) * maxLength;
    return v;
}

void orthonormalize(Vec3& normal, Vec3& tangent) {
    normal = normal.normalized();
    // The subtraction removes the part of the tangent along the normal, which is only right once
    // the normal has unit length, so the order matters.
    tangent = (tangent - normal * dot(normal, tangent)).normalized();
}

namespace {
// Critically damped spring step; shared by the scalar and vector forms.
float dampFactor(float smoothTime, float dt) {
    float omega = 2.f / std::max(0.0001f, smoothTime);
    float x = omega * dt;
    // The polynomial approximates e^x, so the factor is close to e^-x: 1 when dt is 0, and falling
    // towards 0 for long steps without ever turning negative.
    return 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float factor = dampFactor(smoothTime, dt);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * factor;
    float out = target + (change + temp) * factor;
    // Never overshoot the target.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = dt > 0.f ? (out - target) / dt : 0.f;
    }
    return out;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
    return {smoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
            smoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
            smoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // The target is restated relative to current, so 350 to 10 eases towards 370. The result can
    // therefore leave 0..360.
    return smoothDamp(current, current + angleDifference(current, target), velocity, smoothTime, dt);
}

float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.f;
    return clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.f, length); }

float angleDifference(float current, float target) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20; from 350 to 10 it is 20.
    float d = repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

float lerpAngle(float a, float b, float t) { return a + angleDifference(a, b) * clamp01(t); }

float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = angleDifference(current, target);
    // Within reach the target is returned as given: 350 towards 10 by 30 gives 10, not 370. A
    // shorter step stays on the unwrapped scale, so by 15 it gives 365.
    if (-maxDelta < d && d < maxDelta) return target;
    return moveTowards(current, current + d, maxDelta);
}

Color lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float x, float y, float z) {
    return angleAxis(y, Vec3::up()) * angleAxis(x, Vec3::right()) * angleAxis(z, Vec3::forward());
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < kEpsilon) return identity();
    return {x / l, y / l, z / l, w / l};
}

namespace {
float wrap360(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 below.
    float r = std::fmod(deg, 360.f);
    if (r < 0.f) r += 360.f;
    // A tiny negative such as -1e-8 rounds to exactly 360 when 360 is added, and this brings it
    // back to 0.
    if (r >= 360.f) r -= 360.f;
    return r;
}

Quat fromBasis(Vec3 xa, Vec3 ya, Vec3 za) {
    // Columns of the rotation matrix are the rotated axes.
    float m00 = xa.x, m01 = ya.x, m02 = za.x;
    float m10 = xa.y, m11 = ya.y, m12 = za.y;
    float m20 = xa.z, m21 = ya.z, m22 = za.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // In each branch s is four times the component set to 0.25 * s. Choosing by the trace or the
    // largest diagonal entry keeps s away from zero. A half turn about Y has diagonal -1, 1, -1,
    // so the third branch runs with s = 4 and y = 1.
    if (trace > 0.f) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}
}  // namespace

Vec3 Quat::eulerAngles() const {
    float m12 = 2.f * (y * z - w * x);
    // The negated entry is the sine of the pitch, clamped because rounding could take it outside
    // asin's range.
    float sx = clamp(-m12, -1.f, 1.f);
    float ex = std::asin(sx);
    float ey, ez;
    // asin only yields -90..90, so other angles may come back than went into euler(): (100, 0, 0)
    // reads as (80, 180, 180), the same rotation.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
    } else {
        // Looking straight up or down: yaw and roll are the same axis, roll is 0.
        ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
        ez = 0.f;
    }
    return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 z = forward.normalized();
    if (z.sqrLength() == 0.f) return identity();
    Vec3 xa = cross(up, z);
    // When up is parallel to forward, or zero, the cross product gives no right axis, so the roll
    // is left to fromToRotation.
    if (xa.sqrLength() < 1e-10f) return fromToRotation(Vec3::forward(), z);
    xa = xa.normalized();
    // Recomputing up from the other two axes makes the basis perpendicular even when the given up
    // was tilted.
    Vec3 ya = cross(z, xa);
    return fromBasis(xa, ya, z);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = dot(a, b);
    if (d > 0.999999f) return identity();
    if (d < -0.999999f) {
        // Opposite directions have no usable cross product, and a half turn about any
        // perpendicular axis will do. X is tried first, then Y in case a lies along X.
        Vec3 axis = cross(Vec3::right(), a);
        if (axis.sqrLength() < 1e-6f) axis = cross(Vec3::up(), a);
        return angleAxis(180.f, axis);
    }
    Vec3 c = cross(a, b);
    // This is the half-angle quaternion before scaling. For a 90 degree turn the cross product has
    // length 1 and w is 1, so both normalize to 0.707, the sine and cosine of 45.
    return Quat{c.x, c.y, c.z, 1.f + d}.normalized();
}

float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::min(std::fabs(dot(a, b)), 1.f);
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = dot(a, b);
    if (d < 0.f) {
        // Negating b keeps its rotation but makes the blend take the shorter arc.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Near d = 1 the sine below approaches zero, so the division would lose precision; a
    // normalized lerp is nearly identical there.
    if (d > 0.9995f) return lerp(a, b, t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quat lerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (dot(a, b) < 0.f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float total = angle(from, to);
    // angle() reports 0 for differences under about 0.16 degrees, so this snaps to the target and
    // also avoids dividing by zero.
    if (total == 0.f) return to;
    return slerp(from, to, std::min(1.f, maxDegrees / total));
}

Mat4 Mat4::translationRotationScale(Vec3 t, Quat r, Vec3 s) {
    // The scaled and rotated axes become the matrix columns; the bottom row keeps its identity
    // default.
    const Vec3 x = r * Vec3(s.x, 0, 0), y = r * Vec3(0, s.y, 0), z = r * Vec3(0, 0, s.z);
    Mat4 out;
    out.m[0][0] = x.x, out.m[0][1] = y.x, out.m[0][2] = z.x, out.m[0][3] = t.x;
    out.m[1][0] = x.y, out.m[1][1] = y.y, out.m[1][2] = z.y, out.m[1][3] = t.y;
    out.m[2][0] = x.z, out.m[2][1] = y.z, out.m[2][2] = z.z, out.m[2][3] = t.z;
    return out;
}

Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[i][k] * b.m[k][j];
            // With column vectors the product applies b first, then this matrix.
            out.m[i][j] = sum;
        }
    return out;
}

Vec3 Mat4::applyToPoint(Vec3 p) const { return applyToDirection(p) + Vec3(m[0][3], m[1][3], m[2][3]); }

Vec3 Mat4::applyToDirection(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

float Mat4::determinant3() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Mat4 Mat4::inverseAffine() const {
    const float det = determinant3();
    Mat4 out;
    if (det == 0.f) {
        // A new Mat4 starts as identity, so clearing the diagonal leaves all zeros.
        out.m[0][0] = out.m[1][1] = out.m[2][2] = out.m[3][3] = 0;
        return out;
    }
    const float k = 1.f / det;
    // The adjugate of the 3 x 3 part over its determinant.
    out.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * k;
    out.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
    out.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
    out.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * k;
    out.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
    out.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
    out.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * k;
    out.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
    out.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
    // Undoing p' = Mp + t gives a translation of minus the inverted part times t: scale 2 with
    // move 4 on X inverts to scale 0.5 with move -2.
    const Vec3 t = out.applyToDirection({m[0][3], m[1][3], m[2][3]});
    out.m[0][3] = -t.x, out.m[1][3] = -t.y, out.m[2][3] = -t.z;
    return out;
}

std::string formatFloat(float v) {
    if (v == 0.f) return "0";  // also folds -0
    // At most seven significant digits, as players and designers read numbers.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    std::string s(buf, res.ptr);
    auto e = s.find('e');
    std::string mantissa = s.substr(0, e), exponent = e == std::string::npos ? "" : s.substr(e);
    // Zeros are stripped only after a decimal point, so "1000" keeps its own.
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    }
    if (!exponent.empty()) {
        // "e+08" -> "E+08"
        exponent[0] = 'E';
    }
    return mantissa + exponent;
}

std::string formatFixed(float v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, decimals), static_cast<double>(v));
    std::string s = buf;
    // A small negative can round to zero: -0.001 at two decimals prints "-0.00" and loses its sign
    // here, while "-0.01" keeps it.
    if (s == "-0" || (s.rfind("-0.", 0) == 0 && s.find_first_not_of("-0.") == std::string::npos)) s.erase(0, 1);
    return s;
}

}  // namespace eng
